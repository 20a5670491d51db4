#include "platform/grid/DateEditor.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace tovrin {

DateEditor::DateEditor(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
  setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  setCalendarPopup(true);
  lineEdit()->installEventFilter(this);
}

bool DateEditor::eventFilter(QObject* watched, QEvent* e) {
  // a click into a date selects the part under it (year, month or day), so
  // the digits typed next replace that part instead of being refused by a
  // part that is already full
  if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !isReadOnly())
    QTimer::singleShot(0, this, [this] {
      if (currentSection() != NoSection) setSelectedSection(currentSection());
    });
  return QDateEdit::eventFilter(watched, e);
}

bool DateEditor::focusNextPrevChild(bool next) {
  // Tab leaves the date; its parts are reached by typing (a full part moves
  // on, a typed separator too) and by the arrow keys
  if (typingSeparator_) return QDateEdit::focusNextPrevChild(next);
  return QWidget::focusNextPrevChild(next);
}

void DateEditor::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  const bool separator = t.size() == 1 && !t.at(0).isLetterOrNumber() && displayFormat().contains(t.at(0));
  if (separator) {
    // "2026-10-01" typed whole: the year, once full, has moved on to the
    // month already, so the separator after it is spent, not a second step
    const int at = lineEdit()->cursorPosition();
    if (at > 0 && lineEdit()->text().at(at - 1) == t.at(0)) return;
  }
  typingSeparator_ = separator;
  QDateEdit::keyPressEvent(e);
  typingSeparator_ = false;
}

}  // namespace tovrin
