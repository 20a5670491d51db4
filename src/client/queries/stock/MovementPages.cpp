// 全能进销存变动表: per goods class or goods the stock before the range, the
// 31 kinds of receipt and issue within it with their totals, and the stock
// at its end, declared on the report framework in four captioned bands.
#include "client/queries/stock/StockPages.h"

#include <span>

#include "client/common/core/SysSettings.h"

namespace tovrin::queries {

namespace {

// A movement kind: its field prefix, its captions and its amount field
// (the last kind's is wwllTotal, where its other fields read "wtll").
struct MovementKind {
  const char* prefix;
  const char* qty;
  const char* price;
  const char* total;
  const char* totalField = nullptr;  // none: prefix + "Total"
};

const MovementKind kReceipts[] = {
    {"jh", "进货数量", "进货均价", "进货金额"},
    {"xsth", "销售退货数量", "销售退货成本均价", "销售退货成本金额"},
    {"scrk", "生产入库数量", "生产入库均价", "生产入库金额"},
    {"by", "报溢数量", "报溢均价", "报溢金额"},
    {"tjdbrk", "同价调拨入库数量", "同价调拨入库均价", "同价调拨入库金额"},
    {"bjdbrk", "变价调拨入库数量", "变价调拨入库均价", "变价调拨入库金额"},
    {"xshhrk", "销售换货入库数量", "销售换货入库成本均价", "销售换货入库成本金额"},
    {"jhhhrk", "进货换货入库数量", "进货换货入库均价", "进货换货入库金额"},
    {"wtth", "委托退货数量", "委托退货成本均价", "委托退货成本金额"},
    {"st", "受托数量", "受托均价", "受托金额"},
    {"qtrk", "其他入库数量", "其他入库均价", "其他入库金额"},
    {"tjrk", "调价入库数量", "调价入库均价", "调价入库金额"},
    {"jj", "借进数量", "借进均价", "借进金额"},
    {"jchh", "借出还回数量", "借出还回均价", "借出还回金额"},
    {"wwtl", "委外退料数量", "委外退料均价", "委外退料金额"},
    {"wwwg", "委外完工数量", "委外完工均价", "委外完工金额"},
};
const MovementKind kIssues[] = {
    {"xs", "销售数量", "销售成本均价", "销售成本金额"},
    {"jhth", "进货退货数量", "进货退货均价", "进货退货金额"},
    {"scck", "生产出库数量", "生产出库均价", "生产出库金额"},
    {"bs", "报损数量", "报损均价", "报损金额"},
    {"tjdbck", "同价调拨出库数量", "同价调拨出库均价", "同价调拨出库金额"},
    {"bjdbck", "变价调拨出库数量", "变价调拨出库均价", "变价调拨出库金额"},
    {"xshhck", "销售换货出库数量", "销售换货出库成本均价", "销售换货出库成本金额"},
    {"jhhhck", "进货换货出库数量", "进货换货出库均价", "进货换货出库金额"},
    {"wt", "委托数量", "委托成本均价", "委托成本金额"},
    {"stth", "受托退货数量", "受托退货均价", "受托退货金额"},
    {"qtck", "其他出库数量", "其他出库均价", "其他出库金额"},
    {"tjck", "调价出库数量", "调价出库均价", "调价出库金额"},
    {"jjhc", "借进还出数量", "借进还出均价", "借进还出金额"},
    {"jc", "借出数量", "借出均价", "借出金额"},
    {"wtll", "委外领料数量", "委外领料均价", "委外领料金额", "wwllTotal"},
};

template <size_t N>
std::vector<ColumnDecl> KindColumns(const MovementKind (&kinds)[N]) {
  std::vector<ColumnDecl> c;
  for (const MovementKind& k : kinds) {
    const QString p = QLatin1String(k.prefix);
    c.push_back({"[%F%SUM%Q%]" + QString::fromUtf8(k.qty), p + "Qty", 70});
    c.push_back({"[%F%P%Cost%]" + QString::fromUtf8(k.price), p + "Price", 100});
    c.push_back({"[%F%SUM%M%Cost%]" + QString::fromUtf8(k.total), k.totalField ? QLatin1String(k.totalField) : p + "Total", 100});
  }
  return c;
}

// The goods columns of the page, captioned as the administrator named the
// goods fields: all but the full name start hidden, and each of those shows
// only with the operator's right on its goods field (else it is not offered).
std::vector<ColumnDecl> MovementGoodsColumns() {
  struct Field {
    const char* field;
    const char* code;
    int width;
  };
  static const Field fields[] = {{"sp_spbh", "22", 100}, {"sp_spqm", "21", 100}, {"sp_spjm", "23", 100},
                                 {"sp_pym", "24", 80},   {"sp_gg", "25", 80},    {"sp_xh", "26", 80},
                                 {"sp_cd", "27", 80},    {"sp_jbdw", "30", 80},  {"sp_sptm", "31", 80},
                                 {"sp_lsj", "36", 80},   {"sp_bz", "32", 80},    {"sp_fzdw", "33", 80}};
  std::vector<ColumnDecl> c = {{QStringLiteral("sp_id"), QStringLiteral("sp_id"), 0}};
  for (const Field& f : fields) {
    const bool name = QLatin1String(f.field) == QLatin1String("sp_spqm");
    ColumnDecl col{name ? QString() : QStringLiteral("[%F%]"), QLatin1String(f.field), f.width};
    col.baseCaption = FieldKind::Goods + QLatin1String(f.code);
    if (!name) col.shownByRight = FieldKind::Goods + u':' + QLatin1String(f.code);
    c.push_back(col);
  }
  return c;
}

// price := RoundPrice(amount / quantity) where the quantity is not 0.
RowFigure AveragePrice(const QString& price, const QString& amount, const QString& qty) {
  RowFigure f;
  f.target = price;
  f.plus = {amount};
  f.minus = {qty};
  f.round = FigureRound::Price;
  f.when = RowFigure::When::DivisorNotZero;
  return f;
}

}  // namespace

RowFigures StockMovementFigures() {
  using When = RowFigure::When;
  RowFigures r;
  r.figures = {AveragePrice("qcPrice", "qcTotal", "qcQty"), AveragePrice("rkPrice", "rkhjTotal", "rkhjQty"),
               AveragePrice("ckPrice", "ckhjTotal", "ckhjQty")};
  // the closing figures from the opening and the two totals: Q = opening +
  // receipts − issues (the quantity stays in four places), A the same of the
  // amounts; the average A / Q where Q is not 0, the amount where A is not 0
  r.figures.push_back(Difference("qmQty", {"qcQty", "rkhjQty"}, {"ckhjQty"}, FigureRound::None, When::ResultNotZero));
  RowFigure closing = AveragePrice("qmPrice", "qcTotal", "qcQty");
  closing.plus << "rkhjTotal";
  closing.plusLess = {"ckhjTotal"};
  closing.minus << "rkhjQty";
  closing.minusLess = {"ckhjQty"};
  r.figures.push_back(closing);
  r.figures.push_back(Difference("qmTotal", {"qcTotal", "rkhjTotal"}, {"ckhjTotal"}, FigureRound::Money, When::ResultNotZero));
  for (const auto& kinds : {std::span<const MovementKind>(kReceipts), std::span<const MovementKind>(kIssues)})
    for (const MovementKind& k : kinds) {
      const QString p = QLatin1String(k.prefix);
      r.figures.push_back(AveragePrice(p + "Price", k.totalField ? QLatin1String(k.totalField) : p + "Total", p + "Qty"));
    }
  return r;
}

const StatsDecl& StockMovementPage() {
  static const StatsDecl d = [] {
    StatsDecl s;
    s.title = QStringLiteral("全能进销存变动表");
    s.module = 3020;
    s.features = kStatsFeatures;
    s.proc = QStringLiteral("PX_Get_QNJXCBDB");
    s.dim = Dim::Goods;
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";sptype=0;TreeView=1");
    s.filter.pageCaption = s.title;
    s.filter.size = QSize(355, 300);
    s.filter.pickers = {{QStringLiteral("edck0"), QStringLiteral("仓库全名"), Dim::Warehouse}};
    s.filter.fixedDocList = QStringLiteral(" (16,0) ");
    s.comboCaption = QStringLiteral("过滤");
    s.comboItems = {QStringLiteral("显示所有"), QStringLiteral("无数据不显示")};
    s.comboToken = QStringLiteral(";totalType=");
    s.comboStored = false;  // the page keeps no index of it
    s.dimColumns = MovementGoodsColumns();
    s.printShownOnly = true;  // the movement kinds print once the user shows them
    std::vector<ColumnDecl> in = KindColumns(kReceipts), out = KindColumns(kIssues);
    in.insert(in.end(), {{"[%SUM%Q%]入库合计数量", "rkhjQty", 70}, {"[%F%P%]入库均价", "rkPrice", 70},
                         {"[%SUM%M%Cost%]入库合计金额", "rkhjTotal", 100}});
    out.insert(out.end(), {{"[%SUM%Q%]出库合计数量", "ckhjQty", 70}, {"[%F%P%Cost%]出库均价", "ckPrice", 70},
                           {"[%SUM%M%Cost%]出库合计金额", "ckhjTotal", 100}});
    s.bands = {{QStringLiteral("上期存"),
                {{"[%SUM%Q%]上期数量", "qcQty", 70}, {"[%F%P%]上期均价", "qcPrice", 70}, {"[%SUM%M%Cost%]上期金额", "qcTotal", 100}}},
               {QStringLiteral("本期入"), in},
               {QStringLiteral("本期出"), out},
               {QStringLiteral("本期存"),
                {{"[%SUM%Q%]本期数量", "qmQty", 70},
                 {"[%F%P%Cost%]本期均价", "qmPrice", 70},
                 {"[%SUM%M%Cost%]本期金额", "qmTotal", 100}}}};
    s.rowFigures = StockMovementFigures();
    s.ledger = &GoodsLedger();  // of the dialog's warehouse, with dates of its own
    s.order = ReportOrder::ShowFirst;
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(StockMovementPage());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
