#include "client/common/controls/NumberEdit.h"

#include <QFocusEvent>
#include <algorithm>
#include <QLineEdit>
#include <QTimer>

#include "common/Numbers.h"

namespace tovrin {

NumberEdit::NumberEdit(QWidget* parent) : QDoubleSpinBox(parent) {
  setLocale(QLocale::c());
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setRange(-1e13, 1e13);
  setGroupSeparatorShown(false);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setKeyboardTracking(true);
  setPlaces(2);
}

void NumberEdit::setPlaces(int places) {
  places = std::clamp(places, 0, 10);
  setDecimals(places);
}

void NumberEdit::setNumber(double value) { setValue(RoundTo(value, decimals())); }

QString NumberEdit::valueText() const { return FloatToStr(RoundTo(value(), decimals())); }

void NumberEdit::setMasked(bool masked) {
  if (masked_ == masked) return;
  masked_ = masked;
  lineEdit()->setText(textFromValue(value()));
}

QString NumberEdit::textFromValue(double value) const {
  return masked_ ? QStringLiteral("*") : QDoubleSpinBox::textFromValue(value);
}

void NumberEdit::focusInEvent(QFocusEvent* e) {
  QDoubleSpinBox::focusInEvent(e);
  // Entering by keyboard selects the number so typing replaces it.
  if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
      e->reason() == Qt::OtherFocusReason)
    QTimer::singleShot(0, this, [this] { selectAll(); });
}

}  // namespace tovrin
