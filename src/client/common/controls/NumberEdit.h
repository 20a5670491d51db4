#pragma once
// The number editor of the currency editors and the value dialog: C-locale
// text, no spin buttons, a fixed number of decimals, a wide range.
#include <QDoubleSpinBox>

namespace tovrin {

class NumberEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit NumberEdit(QWidget* parent = nullptr);
  void setPlaces(int places);  // decimals shown and kept (0..10)
  // Sets the value rounded half away from zero to the decimals (the spin
  // box itself would round the binary value: 7.805 -> 7.80).
  void setNumber(double value);
  // Shortest C-locale text of the value ("12.5", "3", "-0.25").
  QString valueText() const;
  // A masked edit shows "*" in place of its value, which it keeps.
  void setMasked(bool masked);
  bool masked() const { return masked_; }
  QString textFromValue(double value) const override;

 protected:
  void focusInEvent(QFocusEvent* e) override;

 private:
  bool masked_ = false;
};

}  // namespace tovrin
