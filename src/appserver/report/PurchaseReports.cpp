// The purchase report procedures beyond the purchase statistics, each a
// declaration for the report engine: purchases against returns per goods and
// per partner, the gift receipts with their ledger, the statistics of the
// receipts and of the returns alone, the year by months (purchases and sales) and the purchase
// orders per goods, partner and employee.
#include "appserver/ProcRegistry.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

// The side of a report: what counts as the goods going the page's way
// (received on the purchase side, issued on the sales side); every other
// line of the return procedures is a return. A received line is a receipt,
// a borrowed-goods receipt, a consignment settlement or the incoming set
// (itype <> 0) of an exchange; an issued line a sale, a borrowed-goods sale,
// a consignment settlement or the sold set of an exchange.
enum class Side { Purchase, Sales };

QString Forward(Side side) {
  return side == Side::Purchase ? QStringLiteral("(a.djType IN (5, 37, 46) OR (a.djType = 7 AND l.itype <> 0))")
                                : QStringLiteral("(a.djType IN (1, 40, 44) OR (a.djType = 3 AND l.itype <> 0))");
}

QString OnlyForward(Side side, const char* expr) {
  return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(Forward(side), QLatin1String(expr));
}
// Returns count with the sign -1, so their figures are negated to be shown positive.
QString OnlyReturned(Side side, const char* expr) {
  return QStringLiteral("CASE WHEN %1 THEN 0 ELSE -(%2) END").arg(Forward(side), QLatin1String(expr));
}

Measure Quotient(const char* name, const char* num, const char* den, int decimals, int scale) {
  Measure m{QString::fromLatin1(name), QString()};
  m.numerator = QString::fromLatin1(num);
  m.denominator = QString::fromLatin1(den);
  m.decimals = decimals;
  m.scale = scale;
  return m;
}

// Purchase side: received, stocked-in (received less returned, at cost) and
// returned figures with the return rate in percent of the received amount.
// Sales side: sold (issued less returned), issued and returned figures with
// the return rate in percent of the issued quantity (per goods) or amount
// (per customer).
std::vector<Measure> ReturnMeasures(Side side, bool byAmount = true) {
  if (side == Side::Sales)
    return {{"xsQty", "l.qty"},
            {"xsTotal", "l.discounttotal"},
            {"ckQty", OnlyForward(side, "l.qty")},
            {"ckTotal", OnlyForward(side, "l.discounttotal")},
            {"thQty", OnlyReturned(side, "l.qty")},
            {"thTotal", OnlyReturned(side, "l.discounttotal")},
            byAmount ? Quotient("Tax", "thTotal", "ckTotal", 2, 100) : Quotient("Tax", "thQty", "ckQty", 2, 100)};
  return {{"jhQty", OnlyForward(side, "l.qty")},
          {"jhTotal", OnlyForward(side, "l.discounttotal")},
          {"rkQty", "l.qty"},
          {"rkTotal", "l.costtotal"},
          {"thQty", OnlyReturned(side, "l.qty")},
          {"thTotal", OnlyReturned(side, "l.discounttotal")},
          Quotient("Tax", "thTotal", "jhTotal", 2, 100)};
}

// The year's quantity and amount per month and in all (the signs of the
// purchases against returns: returns and the goods an exchange sent back
// count negative).
std::vector<Measure> MonthMeasures() {
  std::vector<Measure> m = {{"SumQty", "l.qty"}, {"SumTotal", "l.discounttotal"}};
  for (int month = 1; month <= 12; ++month) {
    const QString in = QStringLiteral("CASE WHEN CAST(substr(a.date, 6, 2) AS INTEGER) = %1 THEN %2 ELSE 0 END").arg(month);
    m.push_back({QStringLiteral("Qty%1").arg(month), in.arg(QStringLiteral("l.qty"))});
    m.push_back({QStringLiteral("Total%1").arg(month), in.arg(QStringLiteral("l.discounttotal"))});
  }
  return m;
}

// What the order lines hold: ordered, completed (received), force-completed
// and open quantities and the gifts among them.
std::vector<Measure> OrderMeasures() {
  return {{"dhQty", "l.qty"},
          {"bdQty", "0"},
          {"wcQty", "ifnull(l.toQty, 0)"},
          {"qzwcQty", "CASE WHEN l.isOver = 2 THEN l.qty - ifnull(l.toQty, 0) ELSE 0 END"},
          {"wwcQty", "CASE WHEN ifnull(l.isOver, 0) = 0 THEN l.qty - ifnull(l.toQty, 0) ELSE 0 END"},
          {"zpQty", "CASE WHEN l.RowTypeName <> '' THEN l.qty ELSE 0 END"}};
}

// The purchase statistical analysis: the purchased part (lines that are no
// gifts), the distributed part (the stand-in keeps no distribution lines: 0)
// and the gifts (at their retail value), each with its average price.
const QString kNoGift = QStringLiteral("CASE WHEN ifnull(l.RowTypeName, '') = '' THEN %1 ELSE 0 END");
const QString kIsGift = QStringLiteral("CASE WHEN ifnull(l.RowTypeName, '') <> '' THEN %1 ELSE 0 END");
std::vector<Measure> AnalysisMeasures(bool prices) {
  std::vector<Measure> m = {{"xsQty", kNoGift.arg("l.qty")},  {"xstotal", kNoGift.arg("l.discounttotal")},
                            {"psQty", "0"},                    {"pstotal", "0"},
                            {"zsQty", kIsGift.arg("l.qty")},  {"zstotal", kIsGift.arg("l.lsTotal")}};
  if (prices)
    for (const char* p : {"xs", "ps", "zs"})
      m.push_back(Quotient(QStringLiteral("%1price").arg(QLatin1String(p)).toLatin1().constData(),
                           QStringLiteral("%1total").arg(QLatin1String(p)).toLatin1().constData(),
                           QStringLiteral("%1Qty").arg(QLatin1String(p)).toLatin1().constData(), 4, 1));
  return m;
}

StatsProcDecl Stats(const char* proc, Dimension d, std::vector<TypeSign> types, std::vector<Measure> measures,
                const char* filterMeasure = "Qty") {
  StatsProcDecl s;
  s.proc = QString::fromLatin1(proc);
  s.dimension = d;
  s.types = std::move(types);
  s.measures = std::move(measures);
  s.filterMeasure = QString::fromLatin1(filterMeasure);
  return s;
}

// A page whose combo reads "数量大于0".
StatsProcDecl Positive(StatsProcDecl s) {
  s.positiveFilter = true;
  return s;
}

const std::vector<TypeSign> kReturnTypes = {{5, 1}, {6, -1}, {7, 1}, {37, 1}, {46, 1}};
const std::vector<TypeSign> kSalesReturnTypes = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}};
const std::vector<TypeSign> kGiftTypes = {{59, 1}};

// The orders of a type (purchase 8, sales 4) by ";djIsOver=": 0 all, 1 the
// completed (force-completed included), 2 the open ones.
StatsProcDecl Orders(const char* proc, Dimension d, int orderType = 8) {
  StatsProcDecl s = Stats(proc, d, {{orderType, 1}}, OrderMeasures(), "dhQty");
  s.positiveFilter = true;  // order quantities are never negative: 数量大于0
  s.choices = {{QStringLiteral("djIsOver"), {QString(), QStringLiteral("ifnull(a.isOver, 0) <> 0"), QStringLiteral("ifnull(a.isOver, 0) = 0")}}};
  return s;
}

const std::vector<StatsProcDecl>& StatsProcs() {
  static const std::vector<StatsProcDecl> decls = {
      Stats("PX_Get_SPJHTHTJ", Dimension::Goods, kReturnTypes, ReturnMeasures(Side::Purchase)),
      // the partner pages filter by amount
      Stats("PX_Get_DWJHTHTJ", Dimension::Partner, kReturnTypes, ReturnMeasures(Side::Purchase), "rkTotal"),
      Stats("PX_Get_SPXSTHTJ", Dimension::Goods, kSalesReturnTypes, ReturnMeasures(Side::Sales, false), "ckQty"),
      Stats("PX_Get_KHXSTHTJ", Dimension::Partner, kSalesReturnTypes, ReturnMeasures(Side::Sales), "ckTotal"),
      Stats("PX_Get_HZDTJ", Dimension::Goods, kGiftTypes, {{"Qty", "l.qty"}}),
      Stats("PX_Get_JHDTJ", Dimension::Goods, {{5, 1}}, PurchaseMeasures()),
      // the returns' own page shows them as positive figures
      Stats("PX_Get_JHTHDTJ", Dimension::Goods, {{6, 1}}, PurchaseMeasures()),
      Positive(Stats("PX_Get_SPJHYFX", Dimension::Goods, kReturnTypes, MonthMeasures(), "SumQty")),
      Stats("PX_Get_SPXSYFX", Dimension::Goods, kSalesReturnTypes, MonthMeasures(), "SumQty"),
      Orders("PX_Get_SPJHDDTJ", Dimension::Goods),
      Orders("PX_Get_DWJHDDTJ", Dimension::Partner),
      Orders("PX_Get_ZYJHDDTJ", Dimension::Employee),
      Orders("PX_Get_SPXSDDTJ", Dimension::Goods, 4),
      Orders("PX_Get_DWXSDDTJ", Dimension::Partner, 4),
      Orders("PX_Get_ZYXSDDTJ", Dimension::Employee, 4),
      Positive(Stats("PX_Get_SPJHTJFX", Dimension::Goods, {{5, 1}, {6, -1}}, AnalysisMeasures(true), "xsQty")),
  };
  return decls;
}

const LedgerProcDecl& AnalysisLedger() {
  static const LedgerProcDecl s = [] {
    LedgerProcDecl l;
    l.proc = QStringLiteral("PX_Get_SPJHTJFXMX");
    l.types = {{5, 1}, {6, -1}};
    l.measures = AnalysisMeasures(false);
    // the ledger shows each line's document kind
    l.fields = {QStringLiteral("ifnull(nullif(a.dj_Caption, ''), %1) AS dj_Caption").arg(TypeCaptions(QStringLiteral("a.djType")))};
    return l;
  }();
  return s;
}

const LedgerProcDecl& GiftLedger() {
  static const LedgerProcDecl s = [] {
    LedgerProcDecl l;
    l.proc = QStringLiteral("PX_Get_HZDMXZB");
    l.types = kGiftTypes;
    return l;
  }();
  return s;
}

// The declarations are made at the first request: they use measures of
// other files, whose constants may not exist yet while procedures register.
const bool kRegistered = [] {
  for (const char* name : {"PX_Get_SPJHTHTJ", "PX_Get_DWJHTHTJ", "PX_Get_HZDTJ", "PX_Get_JHDTJ", "PX_Get_JHTHDTJ",
                           "PX_Get_SPJHYFX", "PX_Get_SPJHDDTJ", "PX_Get_DWJHDDTJ", "PX_Get_ZYJHDDTJ", "PX_Get_SPJHTJFX",
                           "PX_Get_SPXSDDTJ", "PX_Get_DWXSDDTJ", "PX_Get_ZYXSDDTJ", "PX_Get_SPXSTHTJ", "PX_Get_KHXSTHTJ",
                           "PX_Get_SPXSYFX"})
    ProcRegistry::instance().add(QLatin1String(name), [proc = QString::fromLatin1(name)](ProcContext& c) {
      for (const StatsProcDecl& s : StatsProcs())
        if (s.proc == proc) c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
    });
  ProcRegistry::instance().add(QStringLiteral("PX_Get_SPJHTJFXMX"), [](ProcContext& c) {
    c.setPacket(RunLedger(c.db(), AnalysisLedger(), c.input(), c.operatorId()));
  });
  ProcRegistry::instance().add(QStringLiteral("PX_Get_HZDMXZB"), [](ProcContext& c) {
    c.setPacket(RunLedger(c.db(), GiftLedger(), c.input(), c.operatorId()));
  });
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
