#include "client/queries/arap/Dealings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/arap/TfrmQArapLedger.h"

namespace tovrin::queries {

namespace {

// One side's page: the partner tree with the amount filter; the dialog asks
// a partner (or class) and the dates; the server sends every figure.
StatsDecl DealingsPage(bool supplier) {
  const QString s = supplier ? QStringLiteral("应付") : QStringLiteral("应收");
  StatsDecl d;
  d.title = supplier ? QStringLiteral("供应商往来查询") : QStringLiteral("客户往来查询");
  d.module = supplier ? 300607 : 300606;
  d.features = FeaturesFromHalves(0x05023A0F, 0);
  d.proc = supplier ? QStringLiteral("PX_Get_GYSWLCX") : QStringLiteral("PX_Get_KHWLCX");
  d.stripHeight = 44;
  d.dim = Dim::Partner;
  d.dimPrefix = d.treePrefix = supplier ? QStringLiteral(";type=0") : QStringLiteral(";type=1");
  d.amountCombo = true;
  // the credit limit under the partner field's caption (47 应收款上限, 48 应付款上限)
  d.columns = {{QStringLiteral("[%SUM%M%]"), supplier ? "yf_xyd" : "ys_xyd", 100, 0,
                supplier ? QStringLiteral("1003:48") : QStringLiteral("1003:47"),
                FieldKind::Partner + (supplier ? QStringLiteral("48") : QStringLiteral("47"))},
               {QStringLiteral("[%SUM%M%]上期") + s, "qcTotal", 80},
               {"[%SUM%M%]本期增加", "bqzj", 80},
               {"[%SUM%M%]本期减少", "bqjs", 80},
               {QStringLiteral("[%SUM%M%]期末") + s, "qmTotal", 80},
               {QStringLiteral("[%SUM%M%]期末超额") + s + QStringLiteral("款"), "qmceTotal", 80},
               {QStringLiteral("[%SUM%M%]累计") + s, "ljTotal", 80},
               {QStringLiteral("[%SUM%M%]累计超额") + s + QStringLiteral("款"), "ljceTotal", 80}};
  const QString sheet = supplier ? QStringLiteral("3") : QStringLiteral("2");
  d.filter.pageCaption = d.title;
  d.filter.size = {355, 313};
  d.filter.datesUnchecked = true;
  d.filter.pickers = {{QStringLiteral("eddw") + sheet, QStringLiteral("单位全名"), Dim::Partner,
                       supplier ? QStringLiteral("gys") : QStringLiteral("client")}};
  d.pickedMemberNarrows = true;
  d.noQuickFind = true;
  // the customer side shows its answer as it stands, zeros included; the
  // supplier side fills its rows and leaves zeros blank
  d.zerosShown = !supplier;
  d.levelRows = true;
  d.openMember = [](qint64 id, const QString& name) { OpenPartnerLedger(-1, id, name); };
  d.ledgerRight = QStringLiteral("01");
  d.printRight = QStringLiteral("02");
  d.order = ReportOrder::ShowFirst;
  return d;
}

}  // namespace

const StatsDecl& CustomerDealings() {
  static const StatsDecl d = DealingsPage(false);
  return d;
}

const StatsDecl& SupplierDealings() {
  static const StatsDecl d = DealingsPage(true);
  return d;
}

TfrmQReport* OpenDealings(bool supplier, qint64 partnerId, const QString& partnerName, const QString& begin,
                          const QString& end) {
  const StatsDecl& decl = supplier ? SupplierDealings() : CustomerDealings();
  auto* page = new TfrmQReport(decl);
  page->SetModuleCode(QString::number(decl.module));
  TfrmSelectItems* dialog = page->FilterDialog();
  dialog->Picker(Dim::Partner)->SetKeyText(QString::number(partnerId));
  dialog->Picker(Dim::Partner)->SetDisplayText(partnerName);
  dialog->edBeginDate()->SetDate(ParseDateText(begin));
  dialog->edEndDate()->SetDate(ParseDateText(end));
  // the dates of the choice are the page's, not new shared defaults
  dialog->cbSaveDate()->setChecked(false);
  dialog->btnOKClick();
  TfrmQPage::ShowAsPage(page, page->PageTitle());
  page->RunQueryForMember(partnerId);
  return page;
}

// ---------------------------------------------------------------- the choice

TfrmSelectItems_WL3::TfrmSelectItems_WL3(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_WL3"));
  SetTitle(QStringLiteral("查询条件"));
  auto* side = new QGroupBox(QStringLiteral("往来查询"), clientArea());
  side->setObjectName(QStringLiteral("rg0"));
  auto* sl = new QHBoxLayout(side);
  customer_ = new QRadioButton(QStringLiteral("客户往来查询"), side);
  supplier_ = new QRadioButton(QStringLiteral("供应商往来查询"), side);
  customer_->setChecked(true);
  sl->addWidget(customer_);
  sl->addWidget(supplier_);
  dates_ = AddDateBox(clientArea(), QStringLiteral("0"));
  cbSaveDate_ = new QCheckBox(QStringLiteral("保存时间条件"), clientArea());
  cbSaveDate_->setObjectName(QStringLiteral("cbSaveDate"));
  QVBoxLayout* l = clientLayout();
  l->addWidget(side);
  l->addWidget(dates_.box);
  l->addWidget(cbSaveDate_);
  l->addStretch();
  resize(355, 300);
}

void TfrmSelectItems_WL3::FormShow() {
  TfrmBaseDialog::FormShow();
  dates_.LoadDefaults();
  cbSaveDate_->setChecked(CurrentQueryDateStore().keepDates());
}

bool TfrmSelectItems_WL3::Supplier() const { return supplier_->isChecked(); }
QString TfrmSelectItems_WL3::BeginDate() const { return dates_.Begin(); }
QString TfrmSelectItems_WL3::EndDate() const { return dates_.End(); }

bool TfrmSelectItems_WL3::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] {
        return AskedDialog{QStringLiteral("filter"), windowTitle(), lbltitle()->text(), {}, 0,
                           {Supplier() ? QStringLiteral("1") : QStringLiteral("0"), BeginDate(), EndDate()}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) (a.texts[0] == QLatin1String("1") ? supplier_ : customer_)->setChecked(true);
        dates_.Apply(a.texts, 1);
      },
      [this] { return confirm(); });
}

bool TfrmSelectItems_WL3::confirm() {
  dates_.StoreWhenKept(cbSaveDate_->isChecked());
  return true;
}

void TfrmSelectItems_WL3::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

void AskDealings(QWidget* parent, qint64 partnerId, const QString& partnerName) {
  TfrmSelectItems_WL3 dialog;
  if (!dialog.Execute(parent)) return;
  OpenDealings(dialog.Supplier(), partnerId, partnerName, dialog.BeginDate(), dialog.EndDate());
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(CustomerDealings());
  AddStatsPage(SupplierDealings());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
