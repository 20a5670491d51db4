// The borrowing, lending and outsourced-processing report pages.
#include "client/queries/loans/LoanPages.h"

namespace tovrin::queries {

namespace {

constexpr int kBorrowIn = 35, kBorrowReturn = 36, kBorrowToPurchase = 37;
constexpr int kLendOut = 38, kLendReturn = 39, kLendToSale = 40;
constexpr PageFeatureSet kHeldFeatures = FeaturesFromHalves(0x01023A0F, 0);
constexpr PageFeatureSet kFinishedFeatures = FeaturesFromHalves(0x0602320F, 0);

const QStringList kRedCombo = {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")};

// The document of a ledger row: hidden keys, day, number and type.
std::vector<LedgerItem> DocumentHead(const char* codeCaption = "编号") {
  return {HiddenItem("isred"), HiddenItem("id"), HiddenItem("djType"), ColumnItem("日期", "date", 100, 0),
          ColumnItem(codeCaption, "code", 140, 0), ColumnItem("单据类型", "dj_Caption", 70, 0)};
}

// The labels a ledger of these pages shows, filled by its opener.
std::vector<std::pair<QString, QString>> LedgerLabels(bool department) {
  std::vector<std::pair<QString, QString>> l = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")},
                                                {QStringLiteral("lbsp"), QStringLiteral("商    品：")},
                                                {QStringLiteral("lbwldw"), QStringLiteral("单位全名：")}};
  if (department) l.emplace_back(QStringLiteral("lbbm"), QStringLiteral("部门："));
  return l;
}

// A goods ledger of the loan lines: what a loan added and what its returns
// and conversions took back. Opened from a holdings page it lists the
// half's three types; from a statistics page it keeps the page's one type.
LedgerDecl LoanLedger(const char* title, const char* proc, const QString& ownTypes) {
  LedgerDecl l = LedgerHead(QString::fromUtf8(title), kLedgerFeatures, QLatin1String(proc), QString());
  l.grid = DocumentHead();
  l.grid.push_back(SetItem(ColumnSet::Goods));
  l.grid.push_back(SetItem(ColumnSet::Partner));
  l.grid.push_back(ColumnItem("[%SUM%Q%]增加数量", "Qty", 100));
  l.grid.push_back(ColumnItem("[%SUM%Q%]减少数量", "Qty_", 100));
  l.grid.push_back(ColumnItem("摘要", "summery", 100));
  l.labels = LedgerLabels(true);
  // every department until a statistics page hands over its own
  l.labelStarts = {{QStringLiteral("lbbm"), Info(Dim::Department).allText}};
  l.asksDates = true;
  l.docList = ownTypes;
  l.prices.clear();
  l.derivePrices = false;
  return l;
}

const LedgerDecl& BorrowLedger(bool ownTypes) {
  static const LedgerDecl fromHeld = LoanLedger("商品借进明细账本", "PX_Get_SPJJMX", QStringLiteral("(35,36,37)")),
                          fromStats = LoanLedger("商品借进明细账本", "PX_Get_SPJJMX", QString());
  return ownTypes ? fromHeld : fromStats;
}
const LedgerDecl& LendLedger(bool ownTypes) {
  static const LedgerDecl fromHeld = LoanLedger("商品借出明细账本", "PX_Get_SPJCMX", QStringLiteral("(38,39,40)")),
                          fromStats = LoanLedger("商品借出明细账本", "PX_Get_SPJCMX", QString());
  return ownTypes ? fromHeld : fromStats;
}

// A page of what partners hold now per goods class or goods: the partner,
// the quantity filter and the quick find on the page, no dialog.
StatsDecl HeldPage(const char* title, int module, const char* proc, const char* queryType, std::vector<ColumnDecl> columns,
                   const LedgerDecl* ledger, bool classChoice) {
  StatsDecl s = StatsHead(QString::fromUtf8(title), module, kHeldFeatures, QLatin1String(proc), QLatin1String(queryType),
                          Dim::Goods);
  s.dimPrefix = QStringLiteral(";sptype=0");
  s.pageConditions = true;
  s.exit = ExitRule::FocusedRow;
  s.filter.blankKeys = true;
  s.stripPicker = {QStringLiteral("eddw"), QStringLiteral("单位全名"), Dim::Partner, classChoice};
  s.comboItems = QtyAboveZeroItems();
  s.columns = std::move(columns);
  s.ledger = ledger;
  // the ledger takes the strip's partner (the empty id for none) and every department
  s.ledgerKeys = {{Dim::Partner, QStringLiteral(";isSub=1;id=%key")}, {Dim::Department, QStringLiteral(";Other=1")}};
  s.printRight = QStringLiteral("02");
  s.ledgerRight = QStringLiteral("01");
  return s;
}

std::vector<ColumnDecl> HeldColumns(const char* noun, int width) {
  const QString n = QString::fromUtf8(noun);
  return {{"[]辅助数量", "fzqty", 80},
          {"[%SUM%Q%]" + n + "数量", "qty", 80},
          {"[%P%Cost%]单价", "Price", width},
          {"[%SUM%M%Cost%]" + n + "金额", "Total", width}};
}

// The statistics page of one loan document type; the dialog's page 2 (the
// conversions) has no warehouse.
StatsDecl LoanDocPage(const char* title, int module, const char* proc, const char* queryType, int type, int dialogPage,
                      const char* noun, const LedgerDecl* ledger) {
  StatsDecl s = StatsHead(QString::fromUtf8(title), module, kStatsFeatures, QLatin1String(proc), QLatin1String(queryType),
                          Dim::Goods);
  s.dimPrefix = QStringLiteral(";sptype=0");
  s.comboItems = QtyAboveZeroItems();
  s.filter.blankKeys = true;
  std::vector<PickerDecl> pickers = FourPickers(QString::number(dialogPage));
  if (dialogPage == 2) pickers.erase(pickers.begin() + 2);
  s.filter.pickers = pickers;
  s.filter.size = QSize(355, dialogPage == 2 ? 314 : 331);
  s.filter.fixedDocList = DocTypeList({type});
  const QString n = QString::fromUtf8(noun);
  s.columns = {{"[]辅助" + n + "数量", "fzqty", 70},
               {"[%SUM%Q%]" + n + "数量", "Qty", 70},
               {"[%P%Cost%]单价", "price", 70},
               {"[%SUM%M%Cost%]" + n + "金额", "total", 70}};
  s.ledger = ledger;
  // the ledger keeps the page's conditions with the dialog's partner as ";isSub=1;id=" + its key
  s.ledgerKeys = {{Dim::Partner, QStringLiteral(";isSub=1;id=%key")}};
  return s;
}

// ---------------------------------------------------------------- outsourced processing

const LedgerDecl& ProcessorLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l = LedgerHead(QStringLiteral("委外库存明细账本"), kLedgerFeatures, QStringLiteral("P_JXC_Get_WWJG"),
                              QStringLiteral("WWKCMX"));
    l.grid = DocumentHead();
    l.grid.push_back(HiddenItem("sp_id"));
    l.grid.push_back(SetItem(ColumnSet::Goods));
    l.grid.push_back(ColumnItem("[%SUM%Q%]入库数量", "rkqty", 100));
    l.grid.push_back(ColumnItem("[%SUM%Q%]出库数量", "ckqty", 100));
    l.grid.push_back(ColumnItem("[%SUM%Q%]委外库存余量", "Qty", 100));
    l.grid.push_back(ColumnItem("[%P%Cost%]成本单价", "costprice", 100));
    l.grid.push_back(ColumnItem("[%SUM%M%Cost%]当前余额", "total", 100));
    l.grid.push_back(ColumnItem("摘要", "summery", 100));
    l.grid.push_back(HiddenItem("costtotal"));  // the move's signed value
    l.labels = LedgerLabels(false);
    l.asksDates = true;
    l.docList = QStringLiteral("(53,54,55)");
    l.derivePrices = false;
    l.balance.openingKeys = {QStringLiteral("wwqty"), QStringLiteral("wwtotal")};
    l.balance.scope = Dim::Partner;
    l.balance.qtyFields = {QStringLiteral("rkqty")};
    l.balance.outQtyFields = {QStringLiteral("ckqty")};
    l.balance.amountField = QStringLiteral("costtotal");
    l.balance.stockQty = QStringLiteral("Qty");
    l.balance.stockTotal = QStringLiteral("total");
    l.balance.amountCaption = QStringLiteral("此前余额：");
    return l;
  }();
  return d;
}

const LedgerDecl& IssueLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l = LedgerHead(QStringLiteral("委外领料明细账本"), kLedgerFeatures, QStringLiteral("P_JXC_Get_WWJG"),
                              QStringLiteral("WWLLMXZB"));
    l.grid = DocumentHead();
    for (LedgerItem item : {HiddenItem("sp_id"), SetItem(ColumnSet::Goods), HiddenItem("dw_id"), SetItem(ColumnSet::Partner),
                            ColumnItem("[%SUM%Q%]领料数量", "Qty", 100), ColumnItem("[%SUM%Q%]退料数量", "Qty_", 100),
                            ColumnItem("[%P%Cost%]单价", "price", 100), ColumnItem("[%SUM%M%Cost%]金额", "total", 100),
                            ColumnItem("摘要", "summery", 100)})
      l.grid.push_back(item);
    l.labels = LedgerLabels(false);
    l.asksDates = true;
    l.docList = QStringLiteral("(53,54)");
    l.prices.clear();
    l.derivePrices = false;  // the lines as sent
    return l;
  }();
  return d;
}

}  // namespace

const StatsDecl& LentGoodsPage() {
  static const StatsDecl d = HeldPage("借出商品查询", 300901, "PX_Get_JCSPCX", "", HeldColumns("", 100), &LendLedger(true), true);
  return d;
}

const StatsDecl& BorrowedGoodsPage() {
  static const StatsDecl d =
      HeldPage("借进商品查询", 300902, "PX_Get_JJSPCX", "JJSPCX", HeldColumns("", 100), &BorrowLedger(true), true);
  return d;
}

const std::vector<const StatsDecl*>& LoanDocumentPages() {
  static const std::vector<StatsDecl> pages = {
      LoanDocPage("借出单统计", 300903, "PX_Get_JCDTJ", "JCDTJ", kLendOut, 0, "借出", &LendLedger(false)),
      LoanDocPage("借出还回单统计", 300904, "PX_Get_JCHHDTJ", "JCHHDTJ", kLendReturn, 1, "还回", &LendLedger(false)),
      LoanDocPage("借转销售单统计", 300905, "PX_Get_JZXSDTJ", "JZXSDTJ", kLendToSale, 2, "销售", &LendLedger(false)),
      LoanDocPage("借进单统计", 300906, "PX_Get_JJDTJ", "", kBorrowIn, 0, "借进", &BorrowLedger(false)),
      LoanDocPage("借进还出单统计", 300907, "PX_Get_JJHCDTJ", "", kBorrowReturn, 1, "还出", &BorrowLedger(false)),
      LoanDocPage("借转进货单统计", 300908, "PX_Get_JZJHDTJ", "JZJHDTJ", kBorrowToPurchase, 2, "进货", &BorrowLedger(false)),
  };
  static const std::vector<const StatsDecl*> all = [] {
    std::vector<const StatsDecl*> v;
    for (const StatsDecl& s : pages) v.push_back(&s);
    return v;
  }();
  return all;
}

const StatsDecl& ProcessorStockPage() {
  static const StatsDecl d = [] {
    StatsDecl s = HeldPage("委外库存查询", 301001, "P_JXC_Get_WWJG", "WWKCCX", HeldColumns("委外库存", 80), &ProcessorLedger(), false);
    s.quickFindCaption = QStringLiteral("快速查找商品");
    s.pageKeysOnly = true;  // the goods and the processor, nothing else
    s.rowFigures.figures = {UnitPrice(QStringLiteral("Price"), QStringLiteral("Total"), {QStringLiteral("qty")})};
    s.rowFigures.fixedPoint = true;
    s.ledgerKeys = {{Dim::Partner, QStringLiteral(";isSub=1;id=%key")}};
    return s;
  }();
  return d;
}

const StatsDecl& MaterialIssuePage() {
  static const StatsDecl d = [] {
    StatsDecl s = StatsHead(QStringLiteral("委外领料查询"), 301002, kStatsFeatures, QStringLiteral("P_JXC_Get_WWJG"),
                            QStringLiteral("WWLLCX"), Dim::Goods);
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.exit = ExitRule::FocusedRow;
    s.comboItems = QtyAboveZeroItems();
    s.filter.blankKeys = true;
    s.filter.size = QSize(313, 285);
    s.filter.pickers = {{QStringLiteral("eddw0"), QStringLiteral("单位全名"), Dim::Partner, {}, QStringLiteral("lbwldw"),
                         QStringLiteral("单位全名：")}};
    s.filter.fixedFragments = {{Dim::Department, QStringLiteral(";Other=1")}};
    s.filter.fixedDocList = DocTypeList({53, 54});
    s.columns = {{"[]辅助数量", "fzqty", 80},
                 {"[%SUM%Q%]数量", "qty", 80},
                 {"[%P%Cost%]成本均价", "Price", 80},
                 {"[%SUM%M%Cost%]金额", "Total", 80}};
    s.rowFigures.figures = {UnitPrice(QStringLiteral("Price"), QStringLiteral("Total"), {QStringLiteral("qty")})};
    s.rowFigures.fixedPoint = true;
    s.ledger = &IssueLedger();
    s.ledgerKeys = {{Dim::Partner, QStringLiteral(";isSub=1;id=%key")}};
    s.printRight = QStringLiteral("02");
    s.ledgerRight = QStringLiteral("01");
    return s;
  }();
  return d;
}

const ListDecl& FinishedGoodsPage() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("委外完工商品查询");
    l.module = 301003;
    l.features = kFinishedFeatures;
    l.proc = QStringLiteral("P_JXC_Get_WWJG");
    l.queryType = QStringLiteral("WWWGCX");
    l.filter.pageCaption = l.title;
    l.filter.size = QSize(290, 302);
    l.filter.pickers = {{QStringLiteral("edsp1"), QStringLiteral("商品全名"), Dim::Goods, {}, QStringLiteral("lbsp"),
                         QStringLiteral("商品全名：")},
                        {QStringLiteral("eddw1"), QStringLiteral("单位全名"), Dim::Partner, {}, QStringLiteral("lbwldw"),
                         QStringLiteral("单位全名：")}};
    l.filter.fixedFragments = {{Dim::Department, QStringLiteral(";Other=1")}};
    l.filter.blankKeys = true;
    l.filter.fixedDocList = DocTypeList({55});
    l.combo = {QStringLiteral("cbred"), QStringLiteral("过滤红冲"), kRedCombo, QStringLiteral(";isred="), 0,
               QStringLiteral("cbredItemIndex")};
    l.grid = DocumentHead("单据编号");
    for (LedgerItem item : {HiddenItem("sp_id"), SetItem(ColumnSet::Goods), HiddenItem("dw_id"), SetItem(ColumnSet::Partner),
                            ColumnItem("[]辅助数量", "fzqty", 80), ColumnItem("[%SUM%Q%]完工数量", "qty", 80),
                            ColumnItem("[%P%Cost%]单价", "Price", 100), ColumnItem("[%SUM%M%Cost%]金额", "Total", 100),
                            ColumnItem("[%SUM%M%]加工费用", "yfTotal", 80), ColumnItem("[%P%Cost%]入库成本", "costPrice", 100),
                            ColumnItem("[%SUM%M%Cost%]入库金额", "costTotal", 100)})
      l.grid.push_back(item);
    l.prices = {{QStringLiteral("Price"), QStringLiteral("Total"), {QStringLiteral("qty")}, true, true}};
    l.redRows = true;
    l.printRight = QStringLiteral("02");
    return l;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(LentGoodsPage());
  AddStatsPage(BorrowedGoodsPage());
  for (const StatsDecl* s : LoanDocumentPages()) AddStatsPage(*s);
  AddStatsPage(ProcessorStockPage());
  AddStatsPage(MaterialIssuePage());
  AddListPage(FinishedGoodsPage());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
