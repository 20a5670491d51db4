#include "client/queries/finance/CollectionPages.h"

#include "client/queries/arap/Reconcile.h"

namespace tovrin::queries {

namespace {

const QString kSalesTypes = QStringLiteral("(1,2,3,40,44,0)");
const QStringList kMovementCombo = {QStringLiteral("全部显示"), QStringLiteral("无发生额不显示"), QStringLiteral("只显示无发生额")};

// The head of a collection statistics page: the dates, the sales types,
// the movement filter "过滤".
StatsDecl CollectionHead(const char* title, int module, const char* proc, Dim dim, const char* caption,
                         const char* dialogTitle) {
  StatsDecl s = StatsHead(QString::fromUtf8(title), module, kStatsFeatures, QLatin1String(proc), QString(), dim);
  s.dateRange = {QString::fromUtf8(caption), QString::fromUtf8(dialogTitle)};
  s.filter.fixedDocList = kSalesTypes;
  s.comboCaption = QStringLiteral("过滤");
  s.comboItems = kMovementCombo;
  s.order = ReportOrder::QueryFirst;
  return s;
}

ColumnDecl Money70(const char* caption, const char* field) {
  return {QStringLiteral("[%SUM%M%]") + QString::fromUtf8(caption), QLatin1String(field), 70};
}

// The figures of a collection row from 上期应收 to 本期应收.
std::vector<ColumnDecl> CollectionFigures() {
  return {Money70("上期应收", "sqys"),     Money70("销售价税合计", "xsjshj"), Money70("优惠", "youhui"),
          Money70("费用", "feiyongtotal"), Money70("其它收入", "qtsr"),       Money70("现金回款", "xjhk"),
          Money70("银行存款回款", "yhckhk"), Money70("回款总额", "hkze"),     Money70("本期应收", "bqys")};
}

LedgerItem Item(const char* caption, const char* field, int width, int band = 1) {
  return {ColumnSet::None, {QString::fromUtf8(caption), QLatin1String(field), width}, band};
}

}  // namespace

const StatsDecl& HandlerCollections() {
  static const StatsDecl d = [] {
    StatsDecl s = CollectionHead("经手人回款统计", kHandlerCollectionsModule, "PX_Get_JSRHKTJ", Dim::Employee, "查询条件",
                                 "查询条件");
    s.otherAtTop = true;
    s.listTagAppended = true;
    s.noQuickFind = true;
    s.columns = {{QStringLiteral("部门"), QStringLiteral("bmname"), 70}};
    for (const ColumnDecl& c : CollectionFigures()) s.columns.push_back(c);
    s.columns.push_back(Money70("本期应付", "bqyf"));
    s.columns.push_back(Money70("应收余额", "ysye"));
    s.columns.push_back(Money70("预收余额", "yushou"));
    s.columns.push_back({QStringLiteral("[%SUM%F%M%]本期利润"), QStringLiteral("bqlr"), 70});
    // a receivable that rose over the period, or the fall as a payable figure
    const QStringList end{QStringLiteral("ysye")}, start{QStringLiteral("sqys")};
    s.rowFigures.figures = {Difference(QStringLiteral("bqys"), end, start, FigureRound::None, RowFigure::When::ResultPositive),
                            Difference(QStringLiteral("bqyf"), start, end, FigureRound::None,
                                       RowFigure::When::ResultNotNegative)};
    s.ledger = &HandlerCollectionDetail();
    return s;
  }();
  return d;
}

const StatsDecl& MakerCollections() {
  static const StatsDecl d = [] {
    StatsDecl s = CollectionHead("制单人收款统计", kMakerCollectionsModule, "PX_Get_ZDRSKTJ", Dim::Employee, "请选择录单日期",
                                 "录单日期");
    // neither the ledger nor the list display
    s.features = FeaturesFromHalves(0x0402300F, 0);
    s.filter.fixedDocList = QStringLiteral("(1,2,3,40,44,21,0)");
    s.dimPrefix = QStringLiteral(";candel=0");
    s.listTagAppended = true;
    s.load = kQuietKeepingRows;
    s.noCombo = true;
    s.noTree = true;
    s.noQuickFind = true;
    s.columns = {Money70("收款总额", "sumtotal")};
    s.accountColumns.proc = QStringLiteral("PX_Get_KM");
    s.accountColumns.queryType = QStringLiteral("收款账户");
    return s;
  }();
  return d;
}

const StatsDecl& PartnerCollections() {
  static const StatsDecl d = [] {
    StatsDecl s = CollectionHead("往来单位回款统计", kPartnerCollectionsModule, "PX_Get_WLDWHKTJ", Dim::Partner,
                                 "往来单位回款统计", "往来单位回款统计");
    s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
    s.order = ReportOrder::ShowFirst;  // shown first, closed again on a cancel
    s.listTagAppended = true;
    // sheet 1 of the dealings dialog: the dates alone, the employees and
    // departments with the lines of none (";Other=1")
    s.dateRange = {};
    s.filter.pageCaption = QStringLiteral("往来单位回款统计");
    s.filter.size = {359, 219};
    s.filter.fixedFragments = {{Dim::Employee, QStringLiteral(";Other=1")}, {Dim::Department, QStringLiteral(";Other=1")}};
    s.filter.datesUnchecked = true;
    s.columns = CollectionFigures();
    s.columns.push_back(Money70("应收余额", "ysye"));
    s.columns.push_back(Money70("预收余额", "yushou"));
    s.rowFigures.figures = {Difference(QStringLiteral("bqys"), {QStringLiteral("ysye")}, {QStringLiteral("sqys")},
                                       FigureRound::None)};
    // 明细账本: the partner's reconciliation over the same dates
    s.openMemberFiltered = [](qint64 id, const QString& name, const FilterResult& f) {
      OpenReconciliation(id, name, f.begin, f.end);
    };
    return s;
  }();
  return d;
}

const LedgerDecl& HandlerCollectionDetail() {
  static const LedgerDecl d = [] {
    LedgerDecl l = LedgerHead(QStringLiteral("经手人回款详情"), FeaturesFromHalves(0x0102000F, 0), QStringLiteral("PX_Get_JSRHKXQ"), {});
    l.grid = {Item("id", "id", 0, 0), {ColumnSet::Partner, {}, 1}, Item("[%SUM%M%]现金回款", "xjhk", 100),
              Item("[%SUM%M%]银行存款回款", "yhckhk", 100), Item("[%SUM%M%]回款合计", "total", 100)};
    l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")}, {QStringLiteral("lbzy"), QStringLiteral("职员：")}};
    l.keepsFilter = true;
    l.redCombo = false;  // the date and the employee alone on its strip
    l.derivePrices = false;
    l.drill = &EmployeeCollectionLedger();
    l.drillDim = Dim::Partner;
    l.drillId = QStringLiteral("id");
    l.drillName = QStringLiteral("dw_dwqm");
    return l;
  }();
  return d;
}

const LedgerDecl& EmployeeCollectionLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l = LedgerHead(QStringLiteral("职员明细账本"), kLedgerFeatures, QStringLiteral("PX_Get_ZYMXZB"), {});
    l.grid = {Item("isred", "isred", 0, 0),         Item("id", "id", 0, 0),
              Item("djType", "djType", 0, 0),       Item("日期", "date", 100, 0),
              Item("编号", "code", 140, 0),         {ColumnSet::Partner, {}, 1},
              Item("[]收款账户编号", "skzhCode", 100), Item("[]收款账户全名", "skzhName", 100),
              Item("[%SUM%M%]金额", "total", 100),  Item("摘要", "summery", 100)};
    l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")},
                {QStringLiteral("lbwldw"), QStringLiteral("往来单位：")},
                {QStringLiteral("lbzy"), QStringLiteral("内部职员：")}};
    l.derivePrices = false;
    return l;
  }();
  return d;
}

QString ProfitAccountsSql(int root, int typeNode) {
  const QString under = QStringLiteral("(a.par_jl LIKE '%1,%' OR a.par_jl LIKE '0,%1,%')").arg(root);
  const QString inType = QStringLiteral("(a.par_jl LIKE '%1,%2,%' OR a.par_jl LIKE '0,%1,%2,%')").arg(root).arg(typeNode);
  return QStringLiteral("SELECT a.id, a.fullname, a.par_jl FROM baseKM AS a WHERE a.del = 0 AND a.sonnum = 0 AND %1 AND NOT "
                        "%2 UNION ALL SELECT a.id, a.fullname, a.par_jl FROM baseKM AS a WHERE a.del = 0 AND a.par_id = %3 "
                        "ORDER BY a.par_jl")
      .arg(under, inType)
      .arg(typeNode);
}

const std::vector<StatsDecl>& ProfitPages() {
  static const std::vector<StatsDecl> pages = [] {
    const struct {
      const char* title;
      int module;
      Dim dim;
      const char* band;
      const char* proc;
    } members[] = {{"往来单位利润表", 300618, Dim::Partner, "单位信息", "PX_Get_WLDWLRB"},
                   {"职员利润表", 300619, Dim::Employee, "职员信息", "PX_Get_ZYLRB"},
                   {"部门利润表", 300620, Dim::Department, "部门信息", "PX_Get_BMLRB"}};
    std::vector<StatsDecl> out;
    for (const auto& m : members) {
      StatsDecl s = StatsHead(QString::fromUtf8(m.title), m.module, kStatsNoLedgerFeatures, QLatin1String(m.proc), QString(), m.dim);
      s.dateRange = {QStringLiteral("请选择日期"), QStringLiteral("查询日期")};
      s.comboCaption = QStringLiteral("过滤");
      s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("无发生额不显示")};
      s.otherAtTop = true;
      s.listTagAppended = true;
      s.listOther = true;
      if (m.dim == Dim::Partner) s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
      s.ownBand = QString::fromUtf8(m.band);
      BandDecl income{QStringLiteral("收入"), {Money70("小计", "srTotalSum")}};
      income.accounts.sql = ProfitAccountsSql(3, 25);
      BandDecl expense{QStringLiteral("支出"), {Money70("小计", "zcTotalSum")}};
      expense.accounts.sql = ProfitAccountsSql(4, 38);
      s.bands = {income, expense,
                 {QStringLiteral("  "),
                  {Money70("利润", "TotalSum"),
                   {QStringLiteral("[%T%]利润率%"), QStringLiteral("lrl"), 70},
                   {QStringLiteral("[%T%]利润比重%"), QStringLiteral("lrbz"), 70}}}};
      s.rowFigures.figures = {Percent(QStringLiteral("lrl"), QStringLiteral("TotalSum"), QStringLiteral("srTotalSum"),
                                      RowFigure::When::BothNotZero)};
      s.rowFigures.shares = {{QStringLiteral("lrbz"), QStringLiteral("TotalSum"), true}};
      s.order = ReportOrder::QueryFirst;
      out.push_back(s);
    }
    return out;
  }();
  return pages;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(HandlerCollections());
  AddStatsPage(MakerCollections());
  AddStatsPage(PartnerCollections());
  for (const StatsDecl& s : ProfitPages()) AddStatsPage(s);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
