// The consignment report pages as declarations: the two sides (goods
// received on consignment, goods placed with customers) share every page
// shape and differ in their documents, query keys, titles and captions.
#include "client/queries/consign/ConsignPages.h"

#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/RowsDialog.h"
#include "client/queries/TfrmQList.h"
#include "common/Error.h"
#include "common/Money.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::queries {

namespace {

const QString kProc = QStringLiteral("P_JXC_Get_DX");
constexpr PageFeatureSet kStockFeatures = FeaturesFromHalves(0x01023A0F, 0);
constexpr PageFeatureSet kDeliveryLinesFeatures = FeaturesFromHalves(0x0602000F, 0);
constexpr PageFeatureSet kGoodsPartnerLedgerFeatures = FeaturesFromHalves(0x0202080F, 0);
constexpr int kDelivery = 43;

// What differs between the two sides.
struct Side {
  bool out;
  const char* word;             // "受托", "委托"
  int module;                   // the first page's module
  const char* key;              // the QueryType prefix "ST", "WT"
  QString goodsLedgerList;      // djStr of the goods and goods-partner ledgers
  QString partnerLedgerList;    // djStr of the partner ledger
  QString dialogList;           // djStr of the dialog pages
  QStringList openingKeys;      // the balance function's keys of a goods ledger
};

const Side& In() {
  static const Side s{false, "受托", 300801, "ST", "(45,48,46,50)", "(45,48,46,50)", " (45,46,48,50,0) ",
                      {"stqty", "sttotal"}};
  return s;
}
const Side& Out() {
  static const Side s{true, "委托", 300805, "WT", "(43,44,47,49)", "(49,43,44,47)", " (43,44,47,49,0) ",
                      {"wtqty", "wttotal", "wtCosttotal"}};
  return s;
}

QString Word(const Side& s, const char* text) { return QString::fromUtf8(s.word) + QString::fromUtf8(text); }
QString Key(const Side& s, const char* text) { return QLatin1String(s.key) + QLatin1String(text); }

// The document of a ledger row in the first band, the goods and the partner, then the figures.
std::vector<LedgerItem> LedgerRows(const std::vector<ColumnDecl>& figures) {
  std::vector<LedgerItem> g = {HiddenItem("isred"),
                               HiddenItem("id"),
                               HiddenItem("djType"),
                               ColumnItem("日期", "date", 100, 0),
                               ColumnItem("编号", "code", 140, 0),
                               ColumnItem("单据类型", "dj_Caption", 70, 0),
                               ColumnItem("sp_id", "sp_id", 0),
                               SetItem(ColumnSet::Goods),
                               ColumnItem("dw_id", "dw_id", 0),
                               SetItem(ColumnSet::Partner)};
  for (const ColumnDecl& c : figures) g.push_back({ColumnSet::None, c, 1});
  g.push_back(ColumnItem("摘要", "summery", 100));
  return g;
}

LedgerDecl LedgerOf(const QString& title, PageFeatureSet features, const QString& queryType, const QString& docList,
                    std::vector<std::pair<QString, QString>> labels) {
  LedgerDecl l = LedgerHead(title, features, kProc, queryType);
  l.asksDates = true;
  l.docList = docList;
  l.derivePrices = false;
  l.labels = std::move(labels);
  return l;
}

// A goods' lines with its stock before the dates and after each line (and its cost out of house).
LedgerDecl GoodsLedger(const Side& s, const char* title, const char* queryType) {
  LedgerDecl l = LedgerOf(QString::fromUtf8(title), kLedgerFeatures, QLatin1String(queryType), s.goodsLedgerList,
                          {{"lbDate", "查询时间："}, {"lbsp", "商    品："}});
  l.balance.openingKeys = s.openingKeys;
  l.balance.scope = Dim::Partner;
  l.balance.qtyFields = {"Qty"};
  l.balance.amountField = "total";
  l.balance.stockQty = "stockQty";
  // the goods held for every supplier; at a customer, that customer's (0: every customer)
  l.balance.scoped = s.out;
  if (s.out) l.balance.costField = "costTotal";
  // the delivery side's ledger carries no footer sums
  std::vector<ColumnDecl> figures = {{s.out ? "[%Q%]数量" : "[%SUM%Q%]数量", "Qty"},
                                     {s.out ? "[%Q%]结存数量" : "[%SUM%Q%]结存数量", "stockQty"},
                                     {s.out ? "[%M%]结算金额" : "[%SUM%M%]结算金额", "total"},
                                     {s.out ? "[%M%Cost%]结存结算金额" : "[%SUM%M%Cost%]结存结算金额", "stocktotal"}};
  if (s.out) figures.insert(figures.end(), {{"[%M%Cost%]成本金额", "costtotal"}, {"[%M%Cost%]结存成本金额", "StockCostTotal"}});
  l.grid = LedgerRows(figures);
  return l;
}

// A partner's lines with its balance before the dates and after each line,
// each line's amount as an increase or a decrease.
LedgerDecl PartnerLedger(const Side& s, const char* title, const char* queryType) {
  LedgerDecl l = LedgerOf(QString::fromUtf8(title), kLedgerFeatures, QLatin1String(queryType), s.partnerLedgerList,
                          {{"lbDate", "查询时间："}, {"lbwldw", "往来单位："}});
  l.balance.openingKeys = {s.openingKeys[0], s.openingKeys[1]};
  l.balance.perGoods = false;
  l.balance.scope = Dim::Partner;
  l.balance.qtyFields = {"Qty"};
  l.balance.amountField = "total";
  l.balance.stockQty.clear();
  l.balance.stockTotal = "total";
  l.balance.increase = "zjTotal";
  l.balance.decrease = "jsTotal";
  l.balance.openingCaption = QStringLiteral("此前余额：");
  l.balance.openingShowsAmount = true;
  l.grid = LedgerRows({{s.out ? "[%Q%]增加金额" : "[%SUM%Q%Cost%]增加金额", "zjTotal"},
                       {s.out ? "[%M%]减少金额" : "[%SUM%M%Cost%]减少金额", "jsTotal"},
                       {s.out ? "[%M%]余额" : "[%SUM%M%Cost%]余额", "total"}});
  return l;
}

// A goods' lines at one partner, as sent.
LedgerDecl GoodsPartnerLedger(const Side& s, const char* title, const char* queryType) {
  LedgerDecl l = LedgerOf(QString::fromUtf8(title), kGoodsPartnerLedgerFeatures, QLatin1String(queryType),
                          s.out ? QString() : s.goodsLedgerList, {{"lbDate", "查询时间："}, {"lbdw", "往来单位："}});
  l.rowLabel = {"lbdw", "dw_dwqm"};
  l.grid = LedgerRows({{"[%SUM%Q%]数量", "Qty"},
                       {s.out ? "[%SUM%M%]结算金额" : "[%SUM%M%Cost%]结算金额", "total"},
                       {"[%SUM%M%Cost%]成本金额", "costtotal"}});
  return l;
}

// The stock per goods class, scoped by the strip's partner field.
StatsDecl StockPage(const Side& s, const LedgerDecl& ledger) {
  StatsDecl d = StatsHead(Word(s, "库存查询"), s.module, kStockFeatures, kProc, Key(s, "KCCX"), Dim::Goods);
  d.pageConditions = true;
  d.exit = ExitRule::FocusedRow;
  d.dimPrefix = QStringLiteral(";sptype=0");
  d.filter.blankKeys = true;
  d.stripPicker = {"eddw", "单位全名", Dim::Partner, s.out};
  d.comboItems = QtyAboveZeroItems();
  d.columns = {{"[]辅助数量", "fzqty", 80},
               {"[%SUM%Q%]数量", "qty", 80},
               {s.out ? "[%P%]委托均价" : "[%P%Cost%]受托均价", "Price", 80},
               {s.out ? "[%SUM%M%]委托库存金额" : "[%SUM%M%Cost%]受托库存金额", "Total", 80},
               {"[%P%Cost%]成本单价", "costPrice", 100},
               {"[%SUM%M%Cost%]成本金额", "costTotal", 100}};
  d.rowFigures.figures = {UnitPrice("Price", "Total", {"qty"}), UnitPrice("costPrice", "costTotal", {"qty"})};
  d.rowFigures.fixedPoint = true;
  d.ledger = &ledger;
  // the ledger of goods held for suppliers shows every supplier's lines; at customers, the strip's customer's
  d.ledgerKeys = {{Dim::Partner, s.out ? QStringLiteral(";isSub=1;id=%key") : QString()}};
  d.printRight = QStringLiteral("02");
  d.ledgerRight = QStringLiteral("01");
  return d;
}

// The dialog of the period pages: the partner and the dates.
FilterDecl PeriodFilter(const Side& s, const QString& caption, const QString& docList) {
  FilterDecl f;
  f.pageCaption = caption;
  f.size = {313, 285};
  f.pickers = {{"eddw0", "单位全名", Dim::Partner}};
  f.fixedDocList = docList;
  f.fixedFragments = {{Dim::Department, ";Other=1"}};
  f.blankKeys = true;
  if (s.out) f.dayAfterEndToken = QStringLiteral(";Date=");
  return f;
}

// Receipts (deliveries), returns and settlements of a period per goods class.
StatsDecl PeriodPage(const Side& s, const LedgerDecl& ledger) {
  StatsDecl d = StatsHead(Word(s, "结算查询"), s.module + 1, kStatsFeatures, kProc, Key(s, "JSCX"), Dim::Goods);
  d.exit = ExitRule::ClassLevel;
  d.dimPrefix = QStringLiteral(";sptype=0");
  d.noCombo = true;
  d.noQuickFind = true;
  d.filterKey = QStringLiteral("Filter");
  d.filter = PeriodFilter(s, d.title, s.dialogList);
  const QString in = s.out ? QStringLiteral("发货") : QStringLiteral("收货");
  const QString cost = s.out ? QString() : QStringLiteral("Cost%");
  auto col = [](const QString& caption, const char* field) { return ColumnDecl{caption, QLatin1String(field), 70}; };
  d.columns = {col("[%SUM%Q%]上期结余数量", "qcQty"), col("[%SUM%M%" + cost + "]上期结余金额", "qcTotal")};
  if (s.out) d.columns.push_back(col("[%SUM%M%Cost%]上期结余成本", "qccostTotal"));
  d.columns.insert(d.columns.end(), {col("[%SUM%Q%]" + in + "数量", "shQty"), col("[%P%" + cost + "]" + in + "均价", "shPrice"),
                                     col("[%SUM%M%" + cost + "]" + in + "总金额", "shTotal")});
  if (s.out) d.columns.push_back(col("[%SUM%M%Cost%]发货总成本", "shcostTotal"));
  d.columns.insert(d.columns.end(), {col("[%SUM%Q%]退货数量", "thQty"), col("[%SUM%M%" + cost + "]退货金额", "thTotal")});
  // what a customer returned, at its price: a sales figure, not a cost
  d.columns.back().notCost = s.out;
  if (s.out) d.columns.push_back(col("[%SUM%M%Cost%]退货成本", "thcostTotal"));
  // the delivery side's settlement price starts hidden, offered in the column dialog
  d.columns.insert(d.columns.end(), {col("[%SUM%Q%]结算数量", "jsQty"),
                                     col("[%P%" + cost + (s.out ? "F%" : "") + "]结算均价", "jsPrice"),
                                     col("[%SUM%M%" + cost + "]结算总金额", "jsTotal")});
  if (s.out) d.columns.push_back(col("[%SUM%M%Cost%]结算总成本", "jscostTotal"));
  const QString left = s.out ? QStringLiteral("累计未结算") : QStringLiteral("期末结余");
  d.columns.insert(d.columns.end(), {col("[%SUM%Q%]" + left + "数量", "qmQty"), col("[%SUM%M%" + cost + "]" + left + "金额", "QmTotal")});
  if (s.out) d.columns.push_back({"[%SUM%M%Cost%]累计未结算成本金额", "QmCostTotal", 100});
  d.rowFigures.figures = {UnitPrice("shPrice", "shTotal", {"shQty"}), UnitPrice("jsPrice", "jsTotal", {"jsQty"}),
                          Difference("qmQty", {"qcQty", "shQty"}, {"thQty", "jsQty"}, FigureRound::None),
                          Difference("QmTotal", {"qcTotal", "shTotal"}, {"thTotal", "jsTotal"}, FigureRound::None)};
  d.rowFigures.fixedPoint = true;
  d.ledger = &ledger;
  d.ledgerTitle = Word(s, "结算明细账本");
  return d;
}

// What is open per partner class.
StatsDecl PartnerPage(const Side& s, const LedgerDecl& ledger) {
  StatsDecl d = StatsHead(Word(s, s.out ? "客户查询" : "供应商查询"), s.module + 2, kStockFeatures, kProc,
                          Key(s, s.out ? "KHCX" : "GYSCX"), Dim::Partner);
  d.pageConditions = true;
  d.exit = ExitRule::FocusedRow;
  d.noQuickFind = true;
  d.filter.blankKeys = true;
  d.amountCombo = true;
  d.comboItems = {"全部显示", "不显示金额为0的行", "显示金额为0的行"};
  d.comboToken = QStringLiteral(";total=");
  d.columns = {{s.out ? "[%SUM%M%]未结算金额" : "[%SUM%M%Cost%]未结算金额", "Total", 80},
               {"[%SUM%M%Cost%]未结算成本金额", "costTotal", 100}};
  d.ledger = &ledger;
  d.ledgerRowKey = QStringLiteral(";issub=1;id=");
  d.printRight = QStringLiteral("02");
  d.ledgerRight = QStringLiteral("01");
  return d;
}

// The period's movement and the stock at its end per goods and partner.
ListDecl GoodsPartnerPage(const Side& s, const LedgerDecl& ledger) {
  ListDecl l;
  l.title = Word(s, s.out ? "客户商品查询" : "供应商商品查询");
  l.module = s.module + 3;
  l.features = kStatsFeatures;
  l.proc = kProc;
  l.queryType = Key(s, s.out ? "KHSPCX" : "GYSSPCX");
  l.filter.pageCaption = l.title;
  l.filter.size = {290, 302};
  l.filter.pickers = {{"edsp1", "商品全名", Dim::Goods, {}, {}, "商品全名："}, {"eddw1", "单位全名", Dim::Partner}};
  l.filter.fixedDocList = s.dialogList;
  l.filter.fixedFragments = {{Dim::Department, ";Other=1"}};
  l.filter.blankKeys = true;
  if (!s.out) l.goodsPrefix = QStringLiteral(";sptype=0");
  l.grid = {HiddenItem("sp_id"), SetItem(ColumnSet::Goods), HiddenItem("dw_id"), SetItem(ColumnSet::Partner)};
  const QString cost = s.out ? QString() : QStringLiteral("Cost%");
  for (const auto& [caption, field] : {std::pair{"[%SUM%Q%]本期" + Word(s, "库存数量"), "Qty"},
                                       std::pair{"[%SUM%M%" + cost + "]本期" + Word(s, "库存金额"), "Total"},
                                       std::pair{"[%SUM%Q%]期末" + Word(s, "库存数量"), "qmQty"},
                                       std::pair{"[%SUM%M%" + cost + "]期末" + Word(s, "库存金额"), "qmTotal"}})
    l.grid.push_back({ColumnSet::None, {caption, QLatin1String(field), 70}, 1});
  l.opensBill = false;
  l.ledger = &ledger;
  l.ledgerKeys = {{Dim::Goods, "sp_id"}, {Dim::Partner, "dw_id"}};
  return l;
}

// The posted documents of a type drawing on the focused delivery line, to open one.
void ShowDrawingLines(TfrmQList& page, const QString& docName, const QString& caption, const QString& none) {
  DataSet ds;
  try {
    dmMain().ExecQuery(DrawingLinesSql(docName, page.FocusedText(QStringLiteral("orderid")).toLongLong()), ds);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), &page);
    return;
  }
  if (ds.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), none, &page);
    return;
  }
  ShowRowsDialog(QStringLiteral("drawinglines"), caption, QString(), {{"单据编号", "code", 229}, {"[%Q%]数量", "BaseQty", 127}}, ds,
                 {"code", "BaseQty"}, &page, QStringLiteral("查看单据"), [](DataSet& rows, int record) {
                   rows.setRecNo(record + 1);
                   OpenBill(int(rows.fieldByName(QStringLiteral("djType")).asInteger()),
                            rows.fieldByName(QStringLiteral("id")).asInteger(), true);
                 });
}

// One row per delivery line with what came back, what was settled and what is open of it.
ListDecl DeliveryLinesPage() {
  ListDecl l;
  l.title = QStringLiteral("委托商品明细表");
  l.module = 300809;
  l.features = kDeliveryLinesFeatures;
  l.proc = kProc;
  l.queryType = QStringLiteral("WTSPMX");
  l.filter = PeriodFilter(Out(), l.title, QStringLiteral(" (%1,0) ").arg(kDelivery));
  l.filterKey = QStringLiteral("Filter");
  l.grid = {HiddenItem("id"), HiddenItem("orderid"), HiddenItem("djType"), HiddenItem("sp_id"), HiddenItem("dw_id"),
            ColumnItem("[%SUM%M%Cost%]发货成本金额", "fhCostTotal", 0), SetItem(ColumnSet::Partner), SetItem(ColumnSet::Goods),
            ColumnItem("发货单编号", "fhdCode", 159)};
  for (const auto& [caption, field] :
       {std::pair{"发货单日期", "fhdDate"}, {"发货单经手人", "fhdjsrName"}, {"发货单摘要", "fhdZhaiYao"}, {"发货单附加说明", "fhdjssm"},
        // the three prices start hidden, offered in the column dialog
        {"[%SUM%Q%]发货数量", "fhQty"}, {"[%P%F%]发货单价", "fhPrice"}, {"[%SUM%M%]发货金额", "fhTotal"},
        {"[%SUM%Q%]退货数量", "thQty"}, {"[%P%F%]退货单价", "thPrice"}, {"[%SUM%M%]退货金额", "thTotal"},
        {"[%SUM%Q%]结算数量", "ysQty"}, {"[%P%F%]结算单价", "ysPrice"}, {"[%SUM%M%]结算金额", "ysTotal"},
        {"[%SUM%Q%]未结算数量", "wysQty"}, {"[%SUM%M%]未结算金额", "wysTotal"}})
    l.grid.push_back(ColumnItem(caption, field, 70));
  for (LedgerItem& item : l.grid)
    if (item.column.field == QLatin1String("thTotal")) item.column.notCost = true;  // the customer's return, at its price
  l.grid.push_back(ColumnItem("[%SUM%M%Cost%]未结算成本金额", "wysCostTotal", 100));
  l.rowFigures.figures = {UnitPrice("fhPrice", "fhTotal", {"fhQty"}), UnitPrice("thPrice", "thTotal", {"thQty"}),
                          UnitPrice("ysPrice", "ysTotal", {"ysQty"}),
                          Difference("wysQty", {"fhQty"}, {"thQty", "ysQty"}, FigureRound::None),
                          Difference("wysTotal", {"fhTotal"}, {"thTotal", "ysTotal"}, FigureRound::None)};
  l.rowFigures.fixedPoint = true;
  // the delivery's cost shared out in proportion to the quantity still open
  l.rowCells = [](const std::function<double(const QString&)>& cell) -> std::vector<std::pair<QString, double>> {
    const Money delivered = Money::fromDouble(cell("fhQty"));
    const Money open = delivered - Money::fromDouble(cell("thQty")) - Money::fromDouble(cell("ysQty"));
    if (delivered == Money() || open == Money()) return {};
    return {{QStringLiteral("wysCostTotal"), RoundMoney((Money::fromDouble(cell("fhCostTotal")) / delivered * open).toDouble())}};
  };
  l.popupItems = {{QStringLiteral("查看结算明细"), QStringLiteral("orderid"),
                   [](TfrmQList& page) {
                     ShowDrawingLines(page, QStringLiteral("委托结算单"), QStringLiteral("查看结算明细"), QStringLiteral("没有结算明细！"));
                   }},
                  {QStringLiteral("查看退货明细"), QStringLiteral("orderid"), [](TfrmQList& page) {
                     ShowDrawingLines(page, QStringLiteral("委托退货单"), QStringLiteral("查看退货明细"), QStringLiteral("没有退货明细！"));
                   }}};
  return l;
}

}  // namespace

QString DrawingLinesSql(const QString& docName, qint64 sourceLine) {
  return QStringLiteral("SELECT a.id,a.djType,a.code,b.BaseQty    FROM djIndex AS a,djList AS b    WHERE a.id = b.id AND "
                        "a.dj_state = 2 AND a.djname = %1 AND  b.s_orderid = %2")
      .arg(QuotedStr(docName), SqlNum(sourceLine));
}

const LedgerDecl& ConsignInGoodsLedger() {
  static const LedgerDecl d = GoodsLedger(In(), "受托收货仓库明细账本", "STSHCKMXZB");
  return d;
}
const LedgerDecl& ConsignInPartnerLedger() {
  static const LedgerDecl d = PartnerLedger(In(), "受托查询明细账本", "STSHCKMXZB");
  return d;
}
const LedgerDecl& ConsignInGoodsPartnerLedger() {
  static const LedgerDecl d = GoodsPartnerLedger(In(), "受托供应商商品明细账本", "STGYSSPMX");
  return d;
}
const LedgerDecl& ConsignOutGoodsLedger() {
  static const LedgerDecl d = GoodsLedger(Out(), "委托发货库存明细账本", "WTFHKCMX");
  return d;
}
const LedgerDecl& ConsignOutPartnerLedger() {
  static const LedgerDecl d = PartnerLedger(Out(), "委托查询明细账本", "WTCXMXZB");
  return d;
}
const LedgerDecl& ConsignOutGoodsPartnerLedger() {
  static const LedgerDecl d = GoodsPartnerLedger(Out(), "委托客户商品明细账本", "WTKHSPMX");
  return d;
}

const StatsDecl& ConsignInStock() {
  static const StatsDecl d = StockPage(In(), ConsignInGoodsLedger());
  return d;
}
const StatsDecl& ConsignInPeriod() {
  static const StatsDecl d = PeriodPage(In(), ConsignInGoodsLedger());
  return d;
}
const StatsDecl& ConsignInSuppliers() {
  static const StatsDecl d = PartnerPage(In(), ConsignInPartnerLedger());
  return d;
}
const ListDecl& ConsignInGoodsSuppliers() {
  static const ListDecl d = GoodsPartnerPage(In(), ConsignInGoodsPartnerLedger());
  return d;
}
const StatsDecl& ConsignOutStock() {
  static const StatsDecl d = StockPage(Out(), ConsignOutGoodsLedger());
  return d;
}
const StatsDecl& ConsignOutPeriod() {
  static const StatsDecl d = PeriodPage(Out(), ConsignOutGoodsLedger());
  return d;
}
const StatsDecl& ConsignOutCustomers() {
  static const StatsDecl d = PartnerPage(Out(), ConsignOutPartnerLedger());
  return d;
}
const ListDecl& ConsignOutGoodsCustomers() {
  static const ListDecl d = GoodsPartnerPage(Out(), ConsignOutGoodsPartnerLedger());
  return d;
}
const ListDecl& ConsignOutDeliveryLines() {
  static const ListDecl d = DeliveryLinesPage();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : {&ConsignInStock(), &ConsignInPeriod(), &ConsignInSuppliers(), &ConsignOutStock(),
                             &ConsignOutPeriod(), &ConsignOutCustomers()})
    AddStatsPage(*s);
  for (const ListDecl* l : {&ConsignInGoodsSuppliers(), &ConsignOutGoodsCustomers(), &ConsignOutDeliveryLines()}) AddListPage(*l);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
