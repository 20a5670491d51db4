#pragma once
#include <QDateEdit>

namespace tovrin {

// The program's date editor, in forms, dialogs, the login window and grid
// cells alike: Tab goes on to the next control at once instead of walking
// the year, month and day first; a typed separator walks the parts; a
// whole date typed ("2026-10-01", "20261001", "2026/10/01") is the date
// typed; a click selects the part under it, so digits typed next replace
// that part.
class DateEditor : public QDateEdit {
  Q_OBJECT
 public:
  explicit DateEditor(const QDate& date, QWidget* parent = nullptr);
  explicit DateEditor(QWidget* parent = nullptr) : DateEditor(QDate::currentDate(), parent) {}

 protected:
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool typingSeparator_ = false;  // a typed "-" walks the parts, it does not leave
};

}  // namespace tovrin
