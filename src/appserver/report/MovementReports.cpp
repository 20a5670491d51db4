// PX_Get_QNJXCBDB, the all-round stock movement table: per goods class or
// goods, over the stock ledger (baseGoodsFlow) of the warehouse scope, the
// stock before the begin date (qc), every kind of receipt and issue in the
// range (31 kinds by document type and direction, figures positive), their
// totals (rkhj, ckhj) and the stock at the end (qm), with average prices.
// ";totalType=1" leaves out the rows without any figure; 0 shows every
// goods of the level. One statement over the moves of the request.
#include <QDate>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

// A movement kind: its fields and the moves it takes (over the move f).
struct Kind {
  const char* qty;
  const char* price;
  const char* total;
  const char* moves;
  bool in;
};

// The field names as the page shows them: the last kind's amount is wwllTotal.
const Kind kKinds[] = {
    {"jhQty", "jhPrice", "jhTotal", "f.djType IN (5, 37, 46, 59)", true},
    {"xsthQty", "xsthPrice", "xsthTotal", "f.djType IN (2, 52)", true},
    {"scrkQty", "scrkPrice", "scrkTotal", "f.djType = 9", true},
    {"byQty", "byPrice", "byTotal", "f.djType = 13", true},
    {"tjdbrkQty", "tjdbrkPrice", "tjdbrkTotal", "f.djType = 15", true},
    {"bjdbrkQty", "bjdbrkPrice", "bjdbrkTotal", "f.djType = 16", true},
    {"xshhrkQty", "xshhrkPrice", "xshhrkTotal", "f.djType = 3", true},
    {"jhhhrkQty", "jhhhrkPrice", "jhhhrkTotal", "f.djType = 7", true},
    {"wtthQty", "wtthPrice", "wtthTotal", "f.djType = 47", true},
    {"stQty", "stPrice", "stTotal", "f.djType = 45", true},
    {"qtrkQty", "qtrkPrice", "qtrkTotal", "f.djType = 11", true},
    {"tjrkQty", "tjrkPrice", "tjrkTotal", "f.djType = 14", true},
    {"jjQty", "jjPrice", "jjTotal", "f.djType = 35", true},
    {"jchhQty", "jchhPrice", "jchhTotal", "f.djType = 39", true},
    {"wwtlQty", "wwtlPrice", "wwtlTotal", "f.djType = 54", true},
    {"wwwgQty", "wwwgPrice", "wwwgTotal", "f.djType = 55", true},
    {"xsQty", "xsPrice", "xsTotal", "f.djType IN (1, 40, 44, 51, 60)", false},
    {"jhthQty", "jhthPrice", "jhthTotal", "f.djType = 6", false},
    {"scckQty", "scckPrice", "scckTotal", "f.djType = 9", false},
    {"bsQty", "bsPrice", "bsTotal", "f.djType = 12", false},
    {"tjdbckQty", "tjdbckPrice", "tjdbckTotal", "f.djType = 15", false},
    {"bjdbckQty", "bjdbckPrice", "bjdbckTotal", "f.djType = 16", false},
    {"xshhckQty", "xshhckPrice", "xshhckTotal", "f.djType = 3", false},
    {"jhhhckQty", "jhhhckPrice", "jhhhckTotal", "f.djType = 7", false},
    {"wtQty", "wtPrice", "wtTotal", "f.djType = 43", false},
    {"stthQty", "stthPrice", "stthTotal", "f.djType = 48", false},
    {"qtckQty", "qtckPrice", "qtckTotal", "f.djType = 10", false},
    {"tjckQty", "tjckPrice", "tjckTotal", "f.djType = 14", false},
    {"jjhcQty", "jjhcPrice", "jjhcTotal", "f.djType = 36", false},
    {"jcQty", "jcPrice", "jcTotal", "f.djType = 38", false},
    {"wtllQty", "wtllPrice", "wwllTotal", "f.djType = 53", false},
};

// A receipt moves stock in or, without quantity, raises its value (a cost
// adjustment up); an issue the other way.
const char* const kIn = "(f.qty > 0 OR (f.qty = 0 AND f.total > 0))";
const char* const kOut = "(f.qty < 0 OR (f.qty = 0 AND f.total < 0))";

Measure Quotient(const char* name, const char* num, const char* den) {
  Measure m{QString::fromLatin1(name), QString()};
  m.numerator = QString::fromLatin1(num);
  m.denominator = QString::fromLatin1(den);
  return m;
}

StatsProcDecl MovementProcDecl(const QString& begin) {
  StatsProcDecl s;
  s.proc = QStringLiteral("PX_Get_QNJXCBDB");
  s.dimension = Dimension::Goods;
  s.source = Source::StockFlow;
  s.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0");
  // the goods fields the page shows besides the common ones
  s.textRowFields = {QStringLiteral("r.unit AS sp_jbdw"), QStringLiteral("r.BarCode AS sp_sptm"),
                     QStringLiteral("nullif(r.lsprice, 0) AS sp_lsj"), QStringLiteral("r.bz AS sp_bz"),
                     QStringLiteral("r.UnitRate AS sp_fzdw")};
  // the date is a checked yyyy-MM-dd text
  const QString before = QStringLiteral("f.date < '%1'").arg(begin), within = QStringLiteral("f.date >= '%1'").arg(begin);
  auto when = [](const QString& cond, const QString& expr) { return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(cond, expr); };
  s.measures = {{QStringLiteral("qcQty"), when(before, QStringLiteral("f.qty"))},
                {QStringLiteral("qcTotal"), when(before, QStringLiteral("f.total"))}};
  for (const Kind& k : kKinds) {
    const QString cond = QStringLiteral("%1 AND %2 AND %3").arg(within, QLatin1String(k.moves), QLatin1String(k.in ? kIn : kOut));
    const QString sign = k.in ? QString() : QStringLiteral("-");
    s.measures.push_back({QLatin1String(k.qty), when(cond, sign + QStringLiteral("f.qty"))});
    s.measures.push_back({QLatin1String(k.total), when(cond, sign + QStringLiteral("f.total"))});
    s.measures.push_back(Quotient(k.price, k.total, k.qty));
  }
  for (const auto& [qty, total, side, sign] : {std::tuple{"rkhjQty", "rkhjTotal", kIn, ""}, std::tuple{"ckhjQty", "ckhjTotal", kOut, "-"}}) {
    const QString cond = within + QStringLiteral(" AND ") + QLatin1String(side);
    s.measures.push_back({QLatin1String(qty), when(cond, QLatin1String(sign) + QStringLiteral("f.qty"))});
    s.measures.push_back({QLatin1String(total), when(cond, QLatin1String(sign) + QStringLiteral("f.total"))});
  }
  s.measures.push_back({QStringLiteral("qmQty"), QStringLiteral("f.qty")});
  s.measures.push_back({QStringLiteral("qmTotal"), QStringLiteral("f.total")});
  s.measures.push_back(Quotient("qcPrice", "qcTotal", "qcQty"));
  s.measures.push_back(Quotient("rkPrice", "rkhjTotal", "rkhjQty"));
  s.measures.push_back(Quotient("ckPrice", "ckhjTotal", "ckhjQty"));
  s.measures.push_back(Quotient("qmPrice", "qmTotal", "qmQty"));
  s.filterMeasures = {QStringLiteral("qcQty"), QStringLiteral("qcTotal"), QStringLiteral("rkhjQty"),
                      QStringLiteral("rkhjTotal"), QStringLiteral("ckhjQty"), QStringLiteral("ckhjTotal")};
  return s;
}

void Movement(ProcContext& c) {
  const QDate begin = QDate::fromString(c.param(QStringLiteral("BeginDate")).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  const QString b = begin.isValid() ? begin.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000-00-00");
  StatsProcDecl s = MovementProcDecl(b);
  // the moves up to the end date, the opening ones included
  ParamList input = c.input();
  input.remove(QStringLiteral("BeginDate"));
  input.remove(QStringLiteral("djStr"));
  const bool hideEmpty = FilterString(input.value(QStringLiteral("filter"))).value(QStringLiteral("totalType")) == QLatin1String("1");
  s.rowsWithoutLines = !hideEmpty;
  input.setValue(QStringLiteral("filter"), hideEmpty ? QStringLiteral(";qty=1") : QStringLiteral(";qty=0"));
  c.setPacket(RunStats(c.db(), s, input, c.operatorId()));
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_QNJXCBDB", Movement);

}  // namespace tovrin::server::report
