#include "client/queries/arap/ArapPages.h"

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/shell/ShellHooks.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/arap/Dealings.h"
#include "client/queries/arap/Reconcile.h"
#include "client/queries/arap/TfrmQArapLedger.h"

namespace tovrin::queries {

namespace {

// A balance page: one class level of partners or employees with their four
// current balances; the conditions (amount filter, level, quick find) sit on
// the page; a member opens its detail ledger, whose dialog asks the side.
StatsDecl BalancePage(const char* title, int module, const char* proc, const char* queryType, Dim dim) {
  StatsDecl s;
  s.title = QString::fromUtf8(title);
  s.module = module;
  s.features = FeaturesFromHalves(0x01023A0F, 0);
  s.proc = QLatin1String(proc);
  s.queryType = QLatin1String(queryType);
  s.dim = dim;
  s.amountCombo = true;
  s.columns = {{"[%SUM%M%]应收余额", "ystotal", 80},
               {"[%SUM%M%]应付余额", "yftotal", 80},
               {"[%SUM%M%F%]预收余额", "yushouTotal", 80},
               {"[%SUM%M%F%]预付余额", "yufuTotal", 80}};
  s.pageConditions = true;
  s.levelRows = true;
  s.zerosShown = true;  // the balances as they stand, zeros included
  s.load = kQuietKeepingRows;
  s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
  // both pages name partners here, the employee page too
  s.listRefusal = QStringLiteral("只能对一类单位进行列表！");
  s.printRight = QStringLiteral("02");
  s.ledgerRight = QStringLiteral("01");
  s.order = ReportOrder::ShowFirst;
  return s;
}

}  // namespace

const StatsDecl& PartnerBalances() {
  static const StatsDecl d = [] {
    StatsDecl s = BalancePage("单位应收应付", 300601, "PX_Get_DWYSYF", "DWYSYF", Dim::Partner);
    s.openMember = [](qint64 id, const QString& name) { OpenPartnerLedger(-1, id, name); };
    s.rowTools = {{QStringLiteral("btnQuery"), QStringLiteral("往来查询"), QStringLiteral("300606,300607"),
                   [](qint64 id, const QString& name) { AskDealings(nullptr, id, name); }},
                  {QStringLiteral("btnqzwc"), QStringLiteral("往来对账"), QString::number(kReconcileModule),
                   [](qint64 id, const QString& name) { OpenReconciliation(id, name); }}};
    return s;
  }();
  return d;
}

const StatsDecl& EmployeeBalances() {
  static const StatsDecl d = [] {
    StatsDecl s = BalancePage("职员应收应付", 300602, "PX_Get_ZYYSYF", "ZYYSYF", Dim::Employee);
    s.openMember = [](qint64 id, const QString& name) { OpenEmployeeLedger(-1, id, name); };
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(PartnerBalances());
  AddStatsPage(EmployeeBalances());
  // the quick search's 查客户: the partner balances on the text, shown by
  // the main window when rows came back
  ShellHooks().createCustomerPage = [] { return new TfrmQReport(PartnerBalances()); };
  ShellHooks().findCustomers = [](QWidget* p, const QString& text, int& rows) {
    auto* page = static_cast<TfrmQReport*>(p);
    page->QuickFind()->SetText(text);
    page->RunQuery(false, text.trimmed());
    rows = page->RowCount();
    return true;
  };
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
