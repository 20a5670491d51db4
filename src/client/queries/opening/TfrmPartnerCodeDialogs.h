#pragma once
// The two dialogs of the goods codes per partner: one goods' own code of the
// chosen partner (TfrmBaseSet7, nothing checked), and the partner to which
// all codes are copied (TfrmBaseSet8, a partner is required).
#include "client/common/dialogs/TfrmBaseDialog.h"

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledTextEdit;
}  // namespace tovrin

namespace tovrin::queries::opening {

class TfrmBaseSet7 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet7(QWidget* parent = nullptr);
  ThjLabeledTextEdit *eddw = nullptr, *edspbh = nullptr, *edspqm = nullptr, *edspbhnew = nullptr;

 protected:
  void FormShow() override;
};

class TfrmBaseSet8 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet8(QWidget* parent = nullptr);
  ThjLabeledButtonEdit* eddw0 = nullptr;
  // The refusal of OK, empty when a partner is chosen.
  QString Refusal() const;
  void btnOKClick() override;

 protected:
  void FormShow() override;
};

}  // namespace tovrin::queries::opening
