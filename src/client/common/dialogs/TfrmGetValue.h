#pragma once
// The single-value input dialog. Kinds:
//   0 a number with the price decimals (any number is accepted);
//   1 a text that may not be empty;  2 a password ("*") that may not be empty;
//   3 a text that may be empty;
//   4 a number with the quantity decimals that must be above 0;
//   5 a number with the quantity decimals that may not be below 0.
// Refusals are shown under "提示": "请输入" + label, or label + "必须大于0".
#include <QString>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QLabel;
class QLineEdit;

namespace tovrin {

class NumberEdit;

// The refusal text for a value the user entered (text as typed, or the
// number editor's value as text); empty when it is accepted.
QString GetValueRefusal(int kind, const QString& text, const QString& label);
// What OK hands back: the text itself, or for the number kinds the number's
// shortest decimal text after rounding to the kind's decimals.
QString GetValueResult(int kind, const QString& text);
// Decimals of the number kinds (0: PriceDot; 4, 5: QtyDot); -1 for text kinds.
int GetValuePlaces(int kind);
inline bool IsNumberKind(int kind) { return kind == 0 || kind == 4 || kind == 5; }

class TfrmGetValue : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmGetValue(int kind, const QString& caption, const QString& label, QWidget* parent = nullptr);

  void SetValue(const QString& value);   // presets the editor (number kinds read it as a number, 0 when none)
  QString Value() const;                 // the result text (GetValueResult)
  QString EnteredText() const;           // the editor's text / number text before rounding
  int Kind() const { return kind_; }

  QLineEdit* edValue() const { return edText_; }      // text kinds
  NumberEdit* edNumber() const { return edNumber_; }  // number kinds

  void btnOKClick() override;

 private:
  int kind_;
  QString label_;
  QLabel* lblValue_ = nullptr;
  QLineEdit* edText_ = nullptr;
  NumberEdit* edNumber_ = nullptr;
};

// Shows the dialog modally. True on OK with `value` set to the result;
// false on cancel with `value` unchanged.
bool InputValue(QString& value, int kind, const QString& caption, const QString& label, QWidget* parent = nullptr);
inline bool AskValue(QString& value, int kind, const QString& caption, const QString& label,
                     QWidget* parent = nullptr) {
  return InputValue(value, kind, caption, label, parent);
}

}  // namespace tovrin
