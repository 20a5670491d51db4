#include "client/queries/stock/TfrmSelectAlarm.h"

#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

TfrmSelectAlarm::TfrmSelectAlarm(Tab tab, QWidget* parent) : TfrmBaseDialog(parent), tab_(tab) {
  setObjectName(QStringLiteral("frmSelectItems_Other8"));
  if (tab == Tab::DraftType) {
    caption_ = QStringLiteral("草稿单据");
    SetTitle(QStringLiteral("单据类型"));
    auto* box = new QGroupBox(QStringLiteral("单据类型"), clientArea());
    auto* lay = new QHBoxLayout(box);
    order_ = new QRadioButton(QStringLiteral("进货订单"), box);
    order_->setObjectName(QStringLiteral("rbjhdd0"));
    receipt_ = new QRadioButton(QStringLiteral("进货单"), box);
    receipt_->setObjectName(QStringLiteral("rbjhd0"));
    receipt_->setChecked(true);
    lay->addWidget(order_);
    lay->addWidget(receipt_);
    clientLayout()->addWidget(box);
    resize(344, 240);
    return;
  }
  const int n = int(tab);
  caption_ = tab == Tab::LowerAlarm   ? QStringLiteral("库存下限报警")
             : tab == Tab::UpperAlarm ? QStringLiteral("库存上限报警")
                                      : QStringLiteral("库存上下限报警设置");
  SetTitle(QStringLiteral("报警方式"));
  auto* box = new QGroupBox(QStringLiteral("报警方式"), clientArea());
  box->setObjectName(QStringLiteral("rgbjfs%1").arg(n));
  auto* lay = new QHBoxLayout(box);
  whole_ = new QRadioButton(QStringLiteral("总仓报警"), box);
  perWarehouse_ = new QRadioButton(QStringLiteral("分仓报警"), box);
  whole_->setChecked(true);
  lay->addWidget(whole_);
  lay->addWidget(perWarehouse_);
  clientLayout()->addWidget(box);
  edck_ = new ThjLabeledButtonEdit(clientArea());
  edck_->setObjectName(QStringLiteral("edck%1").arg(n));
  edck_->SetCaption(QStringLiteral("报警仓库"));
  edck_->SetUProperties(QStringLiteral("cangku"));
  edck_->SetUbtnOne(true);
  edck_->SetUbtnClass(tab != Tab::Settings);
  edck_->SetUbtnAll(tab != Tab::Settings);
  edck_->setEnabled(false);
  clientLayout()->addWidget(edck_);
  connect(perWarehouse_, &QRadioButton::toggled, this, [this](bool on) {
    edck_->setEnabled(on);
    if (on) edck_->setFocus();
  });
  resize(344, 274);
}

AlarmMode TfrmSelectAlarm::Mode() const {
  return perWarehouse_ && perWarehouse_->isChecked() ? AlarmMode::PerWarehouse : AlarmMode::Whole;
}
QString TfrmSelectAlarm::WarehouseKey() const { return edck_ ? edck_->KeyText() : QString(); }
QString TfrmSelectAlarm::WarehouseName() const { return edck_ ? edck_->DisplayText() : QString(); }
int TfrmSelectAlarm::DraftType() const { return order_ && order_->isChecked() ? 8 : 5; }

void TfrmSelectAlarm::ShowMode(TfrmQPage& page, const QString& title) const {
  const bool per = Mode() == AlarmMode::PerWarehouse;
  page.Label(QStringLiteral("lbck"))->setVisible(per);
  page.SetLabelText(QStringLiteral("lbck"), WarehouseKey().toLongLong() > 0 ? WarehouseName() : QStringLiteral("全部仓库"));
  page.lbltitle()->setText(title + (per ? QStringLiteral("(分仓)") : QStringLiteral("(总仓)")));
}

bool TfrmSelectAlarm::confirm() {
  if (tab_ == Tab::Settings && Mode() == AlarmMode::PerWarehouse && WarehouseKey().toLongLong() == 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请选择") + QStringLiteral("报警仓库"), this);
    edck_->setFocus();
    return false;
  }
  return true;
}

void TfrmSelectAlarm::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectAlarm::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        const QStringList values = tab_ == Tab::DraftType ? QStringList{QString::number(DraftType())}
                                                          : QStringList{QString::number(int(Mode())), WarehouseKey()};
        return AskedDialog{QStringLiteral("alarm"), windowTitle(), caption_, {}, 0, values};
      },
      [this](const DialogAnswer& a) {
        if (tab_ == Tab::DraftType) {
          if (!a.texts.isEmpty()) (a.texts[0] == QLatin1String("8") ? order_ : receipt_)->setChecked(true);
          return;
        }
        if (a.texts.size() > 0) (a.texts[0] == QLatin1String("1") ? perWarehouse_ : whole_)->setChecked(true);
        if (a.texts.size() > 1) edck_->SetKeyText(a.texts[1]);
        if (a.texts.size() > 2) edck_->SetDisplayText(a.texts[2]);
      },
      [this] { return confirm(); });
}

}  // namespace tovrin::queries
