#include "client/bills/extras/BillNavigation.h"

#include "client/bills/form/BillQueries.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/TfrmMain.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kNavProc = QStringLiteral("PX_Get_JYLC");
const QString kCopyRedProc = QStringLiteral("P_JXC_DJ_CopyRed");

billnav::BusinessHistoryOpener& Opener() {
  static billnav::BusinessHistoryOpener f;
  return f;
}
std::function<void(int, qint64)>& Reopen() {
  static std::function<void(int, qint64)> f;
  return f;
}

// The least page: a page of the main window that runs its query with the
// date dialog; closed when the dialog is cancelled.
bool OpenLeastHistory(const QString& partnerFilter) {
  auto* page = new TfrmQJYLC;
  page->SetModuleCode(QStringLiteral("2002"));
  page->SetPartnerFilter(partnerFilter);
  if (TfrmMain* main = TfrmMain::instance()) main->AddPage(page, 2002, page->PageTitle());
  else page->show();
  if (!page->RunQuery(true)) {
    page->close();
    return false;
  }
  return true;
}
}  // namespace

namespace billnav {

void NavigationParams(ParamList& p, Step step, qint64 billId, int billType, const QString& op) {
  p.clear();
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  p.setValue(QStringLiteral("QueryType"), step == Step::Last   ? QStringLiteral("LastBill")
                                          : step == Step::Next ? QStringLiteral("NextBill")
                                                               : QStringLiteral("PriorBill"));
  const qint64 from = step == Step::Prior && billId <= 0 ? 99999999 : billId;
  p.setValue(QStringLiteral("filter"), QStringLiteral(";billid=") + SqlNum(from));
  bills::SetOperatorScopes(p, op);
  p.setValue(QStringLiteral("djStr"), QStringLiteral("(") + SqlNum(billType) + QLatin1Char(')'));
  p.setValue(QStringLiteral("BeginDate"), QStringLiteral("1999-01-01"));
  p.setValue(QStringLiteral("EndDate"), QStringLiteral("9999-01-01"));
}

bool Navigate(IBillHost& host, Step step) {
  TfrmXAbstract& page = host.BillPage();
  NavigationParams(page.Params(), step, host.BillId(), host.BillType(), TfrmBase::GetOperatorId());
  DataSet& ds = page.cdsx();
  dmMain().ExecProcQuery(kNavProc, page.Params(), ds);
  if (ds.recordCount() != 1) return false;
  const qint64 id = ds.fieldByName(QStringLiteral("id")).asInteger();
  // the found document replaces the open one: unsaved edits are asked for first
  if (host.Modified() && !host.ConfirmDiscardEdits()) return false;
  host.EnableSaveButtons();
  host.NewBill();
  host.SetBillId(id);
  host.LoadShownBill();
  host.SetupToolButtons();
  return true;
}

void NewBillOfSameType(IBillHost& host) {
  if (host.BillType() > 0) OpenBill(host.BillType(), 0);
}

void SetBusinessHistoryOpener(BusinessHistoryOpener opener) { Opener() = std::move(opener); }

bool OpenBusinessHistory(IBillHost& host) {
  qint64 partner = 0;
  QString caption;
  if (host.PartnerPicker(partner, caption) && partner <= 0) {
    ShowInfo(kTip, QStringLiteral("请选择") + caption, &host.BillPage());
    return false;
  }
  const QString filter = QStringLiteral(";id=") + SqlNum(qMax<qint64>(partner, 0));
  return Opener() ? Opener()(filter) : OpenLeastHistory(filter);
}

void SetReopenBill(std::function<void(int, qint64)> reopen) { Reopen() = std::move(reopen); }

bool RedReverse(IBillHost& host) {
  TfrmXAbstract& page = host.BillPage();
  const qint64 id = host.BillId();
  const int type = host.BillType();
  if (id == 0 || type == 0 || !page.IsReadOnly()) return false;
  DataSet& ds = page.cdsBaseTemp();
  dmMain().ExecQuery(bills::BillHeadSql(id), ds);
  auto number = [&ds](const char* field) {
    const Field* f = ds.findField(QString::fromUtf8(field));
    return f && ds.recordCount() > 0 ? f->asFloat() : 0.0;
  };
  const QString caption = BillTypes().caption(type);
  if (type == 62 && number("isOver") != 0) {
    ShowInfo(kTip, caption + QStringLiteral(" 已经完成验收不能红冲！"), &page);
    return false;
  }
  if (number("isred") == 1) {
    ShowInfo(kTip, kRedAgainText, &page);
    return false;
  }
  if (type == 4 && number("sfktotal") == 0) {
    ShowInfo(kTip, caption + QStringLiteral("不能不能红冲，请在销售订单查询中直接删除单据！"), &page);
    return false;
  }
  if (type == 8 && number("sfktotal") == 0) {
    ShowInfo(kTip, caption + QStringLiteral("不能不能红冲，请在进货订单查询中直接删除单据！"), &page);
    return false;
  }
  dmMain().ExecQuery(bills::SettlingPaymentsSql(id), ds);
  if (ds.recordCount() > 0 &&
      AskChoice(kTip, kRedSettledText, {QStringLiteral("我知道了(&O)"), QStringLiteral("取消(&C)")}, 1, &page) != 1)
    return false;
  if (AskChoice(kTip, kRedConfirmText, {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, &page) != 1)
    return false;
  ParamList& p = page.Params();
  p.clear();
  p.setValue(QStringLiteral("isRed"), QStringLiteral("-1"));
  p.setValue(QStringLiteral("billid"), id);
  p.setValue(QStringLiteral("czy_id"), TfrmBase::GetOperatorId());
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  try {
    dmMain().ExecProc(kCopyRedProc, p, true);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return false;
  }
  ++Sys().SavedBillCount;
  ShowInfo(kTip, kRedDoneText, &page);
  // this form goes first, so that the reopened document is the only page of
  // its title (and keeps it without a number)
  host.CloseBill();
  if (Reopen()) Reopen()(type, id);
  else OpenBill(type, id);
  return true;
}

}  // namespace billnav

// ---------------------------------------------------------------- TfrmQJYLC

TfrmQJYLC::TfrmQJYLC(QWidget* parent) : TfrmXAbstract(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  Create();
}

PageFeatureSet TfrmQJYLC::GetPageFeatures() const { return MakeFeatures({3, 11, 17}); }

void TfrmQJYLC::FormCreate() {
  TfrmXAbstract::FormCreate();
  SetGridMode(0);
  AddBand(QString(), 500, true);
  AddColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  AddColumn(QStringLiteral("djType"), QStringLiteral("djType"), false, 0, 0);
  AddColumn(QStringLiteral("日期"), QStringLiteral("date"), false, 80, 0);
  AddColumn(QStringLiteral("单据编号"), QStringLiteral("code"), false, 160, 0);
  AddColumn(QStringLiteral("单据类型"), QStringLiteral("djname"), false, 90, 0);
  AddColumn(QStringLiteral("摘要"), QStringLiteral("summery"), false, 160, 0);
  AddColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), false, 90, 0);
  connect(dbX(), &BandedGrid::cellDoubleClicked, this, [this](int row, const QString&) {
    if (row < 0 || row >= cdsx().recordCount()) return;
    OpenBill(int(cdsx().cell(row, cdsx().fieldIndex(QStringLiteral("djType"))).toInt()),
             cdsx().cell(row, cdsx().fieldIndex(QStringLiteral("id"))).toInt());
  });
}

bool TfrmQJYLC::RunQuery(bool showDialog) {
  if (begin_.isEmpty()) begin_ = Sys().DefaultBeginDate;
  if (end_.isEmpty()) end_ = Sys().DefaultEndDate;
  if (showDialog && !SelectDateRange(begin_, end_, kJylcTitle, kJylcTitle, this)) return false;
  ParamList& p = Params();
  p.clear();
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  bills::ScopeFilters scopes;
  scopes.partner = partnerFilter_;
  bills::SetOperatorScopes(p, GetOperatorId(), scopes);
  p.setValue(QStringLiteral("BeginDate"), begin_);
  p.setValue(QStringLiteral("EndDate"), end_);
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_JYLC"), p, cdsx());
  dbX()->refresh();
  return true;
}

}  // namespace tovrin
