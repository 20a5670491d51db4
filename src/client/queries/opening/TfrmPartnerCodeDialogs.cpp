#include "client/queries/opening/TfrmPartnerCodeDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/MessageBox.h"

namespace tovrin::queries::opening {

namespace {
// The partner and goods labels read as those fields are configured.
ThjLabeledTextEdit* Field(TfrmBaseDialog* d, const QString& name, const QString& caption, bool readOnly) {
  auto* e = new ThjLabeledTextEdit(d->clientArea());
  e->setObjectName(name);
  e->SetCaption(Sys().ConfiguredCaption(caption));
  e->SetReadOnly(readOnly);
  d->clientLayout()->addWidget(e);
  return e;
}
}  // namespace

TfrmBaseSet7::TfrmBaseSet7(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(QStringLiteral("修改商品的用户编号"));
  eddw = Field(this, QStringLiteral("eddw"), QStringLiteral("单位全名"), true);
  edspbh = Field(this, QStringLiteral("edspbh"), QStringLiteral("商品编号"), true);
  edspqm = Field(this, QStringLiteral("edspqm"), QStringLiteral("商品全名"), true);
  edspbhnew = Field(this, QStringLiteral("edspbhnew"), QStringLiteral("商品新编号"), false);
}

void TfrmBaseSet7::FormShow() {
  TfrmBaseDialog::FormShow();
  edspbhnew->setFocus();
}

TfrmBaseSet8::TfrmBaseSet8(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(QStringLiteral("复制商品编号"));
  auto* text = new QLabel(QStringLiteral("复制商品编号：把当前客户所有的自定义\n商品编号复制到以下客户中。"), clientArea());
  clientLayout()->addWidget(text);
  eddw0 = new ThjLabeledButtonEdit(clientArea());
  eddw0->setObjectName(QStringLiteral("eddw0"));
  eddw0->SetCaption(Sys().ConfiguredCaption(QStringLiteral("单位全名")));
  eddw0->SetUProperties(QStringLiteral("wldw"));
  clientLayout()->addWidget(eddw0);
}

void TfrmBaseSet8::FormShow() {
  TfrmBaseDialog::FormShow();
  eddw0->lineEdit()->setFocus();
}

QString TfrmBaseSet8::Refusal() const {
  return eddw0->KeyText().toLongLong() > 0 ? QString() : QStringLiteral("请选择") + eddw0->Caption();
}

void TfrmBaseSet8::btnOKClick() {
  const QString refusal = Refusal();
  if (!refusal.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), refusal, this);
    return;
  }
  TfrmBaseDialog::btnOKClick();
}

}  // namespace tovrin::queries::opening
