#pragma once
// The small two-page input dialog of the administration dialogs.
//   mode 0 "密码输入" (page "职员密码设置"): the name shown read-only in
//          `edzy0` and a masked password in `edmm0`; OK takes any password,
//          an empty one too.
//   mode 1 "一键设置": "打印次数：", "设置密码：" and "确认密码："; OK refuses
//          a count below 1, an empty password and a confirmation that
//          differs.
// Under a dialog answerer (kind "input", the caption as title): mode 0 the
// texts {password}, mode 1 {count, password, confirmation}.
#include <QString>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QLineEdit;
class QSpinBox;

namespace tovrin {

class TfrmBaseSet2 : public TfrmBaseDialog {
 public:
  enum Mode { PasswordPage = 0, OneKeyPage = 1 };
  explicit TfrmBaseSet2(int mode, QWidget* parent = nullptr);

  // The refusal of mode 1's input; empty when it is accepted.
  static QString OneKeyRefusal(int count, const QString& password, const QString& confirmation);

  // Shows the dialog; true on OK.
  bool Execute(QWidget* parent = nullptr);
  void btnOKClick() override;

  int Mode() const { return mode_; }
  QLineEdit* edzy0() const { return edzy0_; }
  QLineEdit* edmm0() const { return edmm0_; }
  QSpinBox* edPrintNum() const { return edPrintNum_; }
  QLineEdit* edPassword() const { return edPassword_; }
  QLineEdit* edPassword2() const { return edPassword2_; }

 private:
  bool Accepted();
  int mode_;
  QLineEdit* edzy0_ = nullptr;
  QLineEdit* edmm0_ = nullptr;
  QSpinBox* edPrintNum_ = nullptr;
  QLineEdit* edPassword_ = nullptr;
  QLineEdit* edPassword2_ = nullptr;
};

}  // namespace tovrin
