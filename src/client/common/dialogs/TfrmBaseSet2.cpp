#include "client/common/dialogs/TfrmBaseSet2.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/common/dialogs/MessageBox.h"

namespace tovrin {

namespace {
QLineEdit* Masked(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setEchoMode(QLineEdit::Password);
  return e;
}
}  // namespace

TfrmBaseSet2::TfrmBaseSet2(int mode, QWidget* parent) : TfrmBaseDialog(parent), mode_(mode) {
  setObjectName(QStringLiteral("frmBaseSet2"));
  auto* page = new QGroupBox(clientArea());
  auto* form = new QFormLayout(page);
  if (mode_ == PasswordPage) {
    SetTitle(QStringLiteral("密码输入"));
    page->setTitle(QStringLiteral("职员密码设置"));
    edzy0_ = new QLineEdit(page);
    edzy0_->setObjectName(QStringLiteral("edzy0"));
    edzy0_->setReadOnly(true);
    edzy0_->setFocusPolicy(Qt::NoFocus);
    edmm0_ = Masked(page, "edmm0");
    form->addRow(QStringLiteral("职员"), edzy0_);
    form->addRow(QStringLiteral("密码"), edmm0_);
    form->addRow(new QLabel(QStringLiteral("注意：密码不要输入汉字！"), page));
  } else {
    SetTitle(QStringLiteral("一键设置"));
    page->setTitle(QStringLiteral("一键设置"));
    edPrintNum_ = new QSpinBox(page);
    edPrintNum_->setObjectName(QStringLiteral("edPrintNum"));
    edPrintNum_->setRange(0, 999999);
    edPrintNum_->setValue(1);
    edPassword_ = Masked(page, "edPassword");
    edPassword2_ = Masked(page, "edPassword2");
    form->addRow(QStringLiteral("打印次数："), edPrintNum_);
    form->addRow(QStringLiteral("设置密码："), edPassword_);
    form->addRow(QStringLiteral("确认密码："), edPassword2_);
  }
  clientLayout()->addWidget(page);
}

QString TfrmBaseSet2::OneKeyRefusal(int count, const QString& password, const QString& confirmation) {
  if (count < 1) return QStringLiteral("打印次数不能小于 1 ");
  if (password.isEmpty()) return QStringLiteral("请输入密码");
  if (confirmation.isEmpty() || confirmation != password) return QStringLiteral("确认密码不正确，请重新输入");
  return {};
}

bool TfrmBaseSet2::Accepted() {
  if (mode_ == PasswordPage) return true;
  const QString refusal = OneKeyRefusal(edPrintNum_->value(), edPassword_->text(), edPassword2_->text());
  if (refusal.isEmpty()) return true;
  ShowInfo(QStringLiteral("提示"), refusal, this);
  return false;
}

void TfrmBaseSet2::btnOKClick() {
  if (Accepted()) TfrmBaseDialog::btnOKClick();
}

bool TfrmBaseSet2::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        QStringList texts;
        if (mode_ == PasswordPage) texts << edmm0_->text();
        else texts << QString::number(edPrintNum_->value()) << edPassword_->text() << edPassword2_->text();
        return AskedDialog{QStringLiteral("input"), windowTitle(), edzy0_ ? edzy0_->text() : QString(), {}, 0, texts};
      },
      [this](const DialogAnswer& a) {
        if (mode_ == PasswordPage) {
          edmm0_->setText(a.texts.value(0));
          return;
        }
        edPrintNum_->setValue(a.texts.value(0).toInt());
        edPassword_->setText(a.texts.value(1));
        edPassword2_->setText(a.texts.value(2));
      },
      [this] { return Accepted(); });
}

}  // namespace tovrin
