// The sales report procedures of the document statistics, the rankings, the
// two-period comparisons and the statistical analysis, each a declaration
// for the report engine:
//   PX_Get_XSDTJ, PX_Get_XSTHDTJ, PX_Get_ZSDTJ   one document type per goods
//                     (sales, returns shown positive, gift issues at cost);
//   PX_Get_XSHHDTJ, PX_Get_XSHHMXZB   the sales exchanges, the goods taken
//                     back (set 0, fields with "_") beside those sold (set 1);
//   PX_Get_ZSDMXZB    the gift issues' lines;
//   PX_Get_SPXSPHB .. PX_Get_DQXSPHB   the sales of a period ranked by the
//                     amount after discount, per goods, customer, employee,
//                     department, warehouse and region;
//   PX_Get_SPXSDBFX, PX_Get_KHXSDBFX   a period beside a comparison period;
//   PX_Get_SPXSTJFX, PX_Get_SPXSTJFXMX the sales split into the ordinary
//                     part, distribution (the stand-in keeps no distribution
//                     lines: 0) and gifts, each kind's amount what it was sold
//                     for, with the cost of all three.
#include "appserver/ProcRegistry.h"
#include "appserver/report/ListProcs.h"

namespace tovrin::server::report {

namespace {

const QString kGift = QStringLiteral("CASE WHEN ifnull(l.RowTypeName, '') <> '' THEN %1 ELSE 0 END");
const QString kNoGift = QStringLiteral("CASE WHEN ifnull(l.RowTypeName, '') = '' THEN %1 ELSE 0 END");

Measure Quotient(const char* name, const char* num, const char* den) {
  return QuotientMeasure(QString::fromLatin1(name), QString::fromLatin1(num), QString::fromLatin1(den));
}
Measure Plain(const char* name, const char* expr) {
  return UnsignedMeasure(QString::fromLatin1(name), QString::fromLatin1(expr));
}

// Sales, returns (negative), the exchange's two sets, borrowed-goods sales
// and consignment settlements: the documents of the ranking and comparison
// dialogs.
const std::vector<TypeSign> kRankTypes = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}};

// The figures of one document type per goods.
std::vector<Measure> DocumentMeasures() {
  return {{"Qty", "l.qty"},
          {"discounttotal", "l.discounttotal"},
          {"Taxtotal", "l.taxTotalSum - l.discounttotal"},
          {"taxTotalSum", "l.taxTotalSum"},
          Quotient("price", "discounttotal", "Qty"),
          Quotient("TaxPrice", "taxTotalSum", "Qty")};
}

// A ranking row: quantity, gifts among it, the amounts before and after
// discount, tax, cost and the margin.
std::vector<Measure> RankMeasures() {
  return {{"Qty", "l.qty"},
          {"zpQty", kGift.arg("l.qty")},
          {"total", "l.Total"},
          {"discounttotal", "l.discounttotal"},
          {"Taxtotal", "l.taxTotalSum - l.discounttotal"},
          {"taxTotalSum", "l.taxTotalSum"},
          {"costtotal", "l.costtotal"},
          {"ml", "l.discounttotal - l.costtotal"}};
}

std::vector<Measure> ComparisonMeasures() {
  std::vector<Measure> m;
  for (const auto& [suffix, period] : {std::pair{"", "{period}"}, std::pair{"_", "{comparison}"}}) {
    auto in = [&](const char* expr) { return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(QLatin1String(period), QLatin1String(expr)); };
    const QString s = QLatin1String(suffix);
    m.push_back({"Qty" + s, in("l.qty")});
    m.push_back({"discounttotal" + s, in("l.discounttotal")});
    m.push_back({"costtotal" + s, in("l.costtotal")});
    m.push_back({"ml" + s, in("l.discounttotal - l.costtotal")});
  }
  return m;
}

// The ordinary part (lines that are no gifts), distribution (none) and the
// gifts, each at what it was sold for, and the cost of all.
std::vector<Measure> AnalysisMeasures() {
  return {{"xsQty", kNoGift.arg("l.qty")}, {"xstotal", kNoGift.arg("l.discounttotal")},
          {"psQty", "0"},                  {"pstotal", "0"},
          {"zsQty", kGift.arg("l.qty")},   {"zstotal", kGift.arg("l.discounttotal")},
          {"costtotal", "l.costtotal"}};
}

StatsProcDecl Stats(const char* proc, Dimension d, std::vector<TypeSign> types, std::vector<Measure> measures) {
  StatsProcDecl s;
  s.proc = QString::fromLatin1(proc);
  s.dimension = d;
  s.types = std::move(types);
  s.measures = std::move(measures);
  return s;
}

StatsProcDecl Ranking(const char* proc, Dimension d) {
  StatsProcDecl s = Stats(proc, d, kRankTypes, RankMeasures());
  s.rankBy = QStringLiteral("discounttotal");
  // regions have no classes on the page: every region with sales
  s.leavesOnly = d == Dimension::Region;
  return s;
}

StatsProcDecl Comparison(const char* proc, Dimension d) {
  StatsProcDecl s = Stats(proc, d, kRankTypes, ComparisonMeasures());
  s.comparison = true;
  s.filterMeasures = {QStringLiteral("Qty"), QStringLiteral("Qty_")};
  return s;
}

const std::vector<StatsProcDecl>& StatsProcs() {
  static const std::vector<StatsProcDecl> decls = [] {
    std::vector<StatsProcDecl> v = {
        Stats("PX_Get_XSDTJ", Dimension::Goods, {{1, 1}}, DocumentMeasures()),
        // the returns' own page shows them as positive figures
        Stats("PX_Get_XSTHDTJ", Dimension::Goods, {{2, 1}}, DocumentMeasures()),
        Stats("PX_Get_ZSDTJ", Dimension::Goods, {{60, 1}},
              {{"Qty", "l.qty"}, {"costtotal", "l.costtotal"}, Quotient("costPrice", "costtotal", "Qty")}),
        ExchangeStatsOf(QStringLiteral("PX_Get_XSHHDTJ"), 3, true),
        Ranking("PX_Get_SPXSPHB", Dimension::Goods),
        Ranking("PX_Get_KHXSPHB", Dimension::Partner),
        Ranking("PX_Get_ZYXSPHB", Dimension::Employee),
        Ranking("PX_Get_BMXSPHB", Dimension::Department),
        Ranking("PX_Get_CKXSPHB", Dimension::Warehouse),
        Ranking("PX_Get_DQXSPHB", Dimension::Region),
        Comparison("PX_Get_SPXSDBFX", Dimension::Goods),
        Comparison("PX_Get_KHXSDBFX", Dimension::Partner),
    };
    StatsProcDecl analysis = Stats("PX_Get_SPXSTJFX", Dimension::Goods, {{1, 1}, {2, -1}}, AnalysisMeasures());
    analysis.filterMeasure = QStringLiteral("xsQty");
    analysis.positiveFilter = true;  // 数量大于0: of the ordinary part
    v.push_back(analysis);
    return v;
  }();
  return decls;
}

const std::vector<LedgerProcDecl>& LedgerProcs() {
  static const std::vector<LedgerProcDecl> decls = [] {
    LedgerProcDecl gifts;
    gifts.proc = QStringLiteral("PX_Get_ZSDMXZB");
    gifts.types = {{60, 1}};
    gifts.outQty.clear();
    gifts.measures = {Plain("costPrice", "l.costprice"), {"costtotal", "l.costtotal"}};
    LedgerProcDecl analysis;
    analysis.proc = QStringLiteral("PX_Get_SPXSTJFXMX");
    analysis.types = {{1, 1}, {2, -1}};
    analysis.inQty.clear();
    analysis.outQty.clear();
    analysis.measures = AnalysisMeasures();
    analysis.fields = {QStringLiteral("ifnull(t.name, '') AS dj_caption")};
    return std::vector<LedgerProcDecl>{gifts, analysis, ExchangeLedgerOf(QStringLiteral("PX_Get_XSHHMXZB"), 3, true)};
  }();
  return decls;
}

const bool kRegistered = [] {
  for (const char* name : {"PX_Get_XSDTJ", "PX_Get_XSTHDTJ", "PX_Get_ZSDTJ", "PX_Get_XSHHDTJ", "PX_Get_SPXSPHB",
                           "PX_Get_KHXSPHB", "PX_Get_ZYXSPHB", "PX_Get_BMXSPHB", "PX_Get_CKXSPHB", "PX_Get_DQXSPHB",
                           "PX_Get_SPXSDBFX", "PX_Get_KHXSDBFX", "PX_Get_SPXSTJFX"})
    ProcRegistry::instance().add(QLatin1String(name), [proc = QString::fromLatin1(name)](ProcContext& c) {
      for (const StatsProcDecl& s : StatsProcs())
        if (s.proc == proc) c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
    });
  for (const char* name : {"PX_Get_ZSDMXZB", "PX_Get_SPXSTJFXMX", "PX_Get_XSHHMXZB"})
    ProcRegistry::instance().add(QLatin1String(name), [proc = QString::fromLatin1(name)](ProcContext& c) {
      for (const LedgerProcDecl& s : LedgerProcs())
        if (s.proc == proc) c.setPacket(RunLedger(c.db(), s, c.input(), c.operatorId()));
    });
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
