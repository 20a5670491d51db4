// The collection statistics and the profit by partner, employee and
// department, each a statistics declaration of the report engine over a
// flow statement of its own (one row per change a posted document makes,
// with its partner wldw_id and employee zy_id):
//
// Collections (the sales types of djStr, 1, 2, 3, 40 and 44 by default; the
// collection documents 21 always count for the money):
// - the partner ledger: receivable ys and advance yushou changes (openings
//   included), expenses fee (type 18) and other income (type 19) charged to
//   the partner, collections hk (type 21 and 28 as what they took off the
//   receivable), the handling employee zy_id;
// - the sales headers: amount sales and discount youhui in the receivable's
//   direction, hk the money settled with them;
// - the sales lines: the margin (amount after discount less cost);
// - the account rows (booking or settlement) on the accounts under
//   "全部现金合计" (cash) and "全部银行存款合计" (bank), received less paid.
// Per row: sqys the receivable before BeginDate, ysye at EndDate, yushou
// the advance received at EndDate, the period's xsjshj, youhui,
// feiyongtotal, qtsr, xjhk, yhckhk, hkze and bqlr (margin).
//
// PX_Get_JSRHKTJ by handling employee (bmname the employee's department;
// ";Other=1" at the top adds the row 0 of the documents without one),
// PX_Get_WLDWHKTJ by partner (a request naming one partner, ";id=", is the
// reconciliation's summary), PX_Get_JSRHKXQ the cash and bank collected per
// partner of one employee (zyStr ";id=N", or ";Other=1": none),
// PX_Get_ZYMXZB the single account rows of one employee and partner,
// PX_Get_ZDRSKTJ the money received per receiving account by the operator
// who made the documents (sumtotal and Total + account id).
//
// Profit (PX_Get_WLDWLRB, PX_Get_ZYLRB, PX_Get_BMLRB): income accounts
// (kmtype 2) count credit less debit of their account rows, expense
// accounts (kmtype 3) debit less credit; the sales (1 less returns 2) count
// their amount after discount as income on the account bound to the
// interface "销售收入" and their cost as expense on "销售成本" (unbound: in
// the subtotals only). "Total" + id of every income and expense account
// sums its subtree; srTotalSum the income, zcTotalSum the expense,
// TotalSum = srTotalSum - zcTotalSum. ";qty=1" leaves out the rows with
// neither.
#include <QHash>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/CollectionProcs.h"
#include "appserver/report/ReportEngine.h"
#include "common/SqlText.h"

namespace tovrin::server::report {

namespace {

using procs::IdList;
using procs::ToInt;

constexpr int kCollection = 21;
const std::vector<qint64> kSalesTypes = {1, 2, 3, 40, 44};

// The sales types a request names (the default list when it names none).
std::vector<qint64> SalesTypes(const ParamList& input) {
  std::vector<qint64> out;
  for (qint64 t : IdList(input.value(QStringLiteral("djStr"))))
    if (std::find(kSalesTypes.begin(), kSalesTypes.end(), t) != kSalesTypes.end()) out.push_back(t);
  return out.empty() ? kSalesTypes : out;
}

QString List(const std::vector<qint64>& ids) {
  QStringList s;
  for (qint64 id : ids) s << QString::number(id);
  return s.join(u',');
}

// Whether the account expression lies under the interface account `name`.
QString UnderInterface(const QString& km, const char* name) {
  return QStringLiteral("EXISTS (SELECT 1 FROM baseKM AS k, baseKM AS r WHERE k.id = %1 AND r.id = (SELECT km_id FROM "
                        "baseKMInterface WHERE name = '%2') AND %3)")
      .arg(km, QString::fromUtf8(name), InSubtree(QStringLiteral("k"), QStringLiteral("r")));
}

// The flows of the collection figures (see the head of the file).
QString CollectionFlows(const std::vector<qint64>& sales) {
  const QString types = List(sales);
  const QString dir = ReceivableDirection(QStringLiteral("a.djType"));
  const QString cash = UnderInterface(QStringLiteral("d.km_id"), "全部现金合计");
  const QString bank = UnderInterface(QStringLiteral("d.km_id"), "全部银行存款合计");
  return QStringLiteral(
             "SELECT l.billid, l.djType, l.date, l.wldw_id, l.zy_id, l.ystotal AS ys, l.yushoutotal AS yushou, 0 AS sales, "
             "0 AS youhui, CASE WHEN l.djType = 18 THEN l.ystotal ELSE 0 END AS fee, CASE WHEN l.djType = 19 THEN l.ystotal "
             "ELSE 0 END AS other, CASE WHEN l.djType IN (21, 28) THEN -l.ystotal ELSE 0 END AS hk, 0 AS cash, 0 AS bank, "
             "0 AS margin FROM djArapFlow AS l WHERE l.wldw_id > 0 "
             "UNION ALL SELECT a.id, a.djType, a.date, a.wldw_id, a.jsr_id, 0, 0, %2 * ifnull(a.total, 0), %2 * "
             "ifnull(a.youhuiTotal, 0), 0, 0, %2 * ifnull(a.sfkTotal, 0), 0, 0, 0 FROM djindex AS a WHERE a.djType IN (%1) "
             "UNION ALL SELECT a.id, a.djType, a.date, a.wldw_id, a.jsr_id, 0, 0, 0, 0, 0, 0, 0, 0, 0, %2 * "
             "(ifnull(g.discounttotal, 0) - ifnull(g.costtotal, 0)) FROM djList AS g JOIN djindex AS a ON a.id = g.id WHERE "
             "a.djType IN (%1) AND g.goodsid > 0 "
             "UNION ALL SELECT a.id, a.djType, a.date, a.wldw_id, a.jsr_id, 0, 0, 0, 0, 0, 0, 0, CASE WHEN %3 THEN "
             "d.dbTotal - d.LendTotal ELSE 0 END, CASE WHEN %4 THEN d.dbTotal - d.LendTotal ELSE 0 END, 0 FROM djKmDetail "
             "AS d JOIN djindex AS a ON a.id = d.id WHERE a.djType IN (%1,%5) AND a.wldw_id > 0")
      .arg(types, dir, cash, bank)
      .arg(kCollection);
}

// The request the engine reads: the flows carry the types, so no djStr;
// an employee key with ";Other=1" and no id narrows to the rows without one
// (the details of a statistics row without an employee), except where it
// is a dialog's "every employee and none" (otherIsNone false: the partner
// statistics of the dealings dialog's sheet 1).
ParamList EngineRequest(const ParamList& input, bool keepBegin, bool otherIsNone = true) {
  ParamList in = input;
  in.remove(QStringLiteral("djStr"));
  if (!keepBegin) in.remove(QStringLiteral("BeginDate"));
  const FilterString zy(in.value(QStringLiteral("zyStr")));
  if (otherIsNone && ToInt(zy.value(QStringLiteral("id"))) <= 0 && zy.value(QStringLiteral("Other")) == QLatin1String("1") &&
      !zy.contains(QStringLiteral("par_id")) && !zy.contains(QStringLiteral("isList")))
    in.setValue(QStringLiteral("zyStr"), in.value(QStringLiteral("zyStr")) + QStringLiteral(";id=-1"));
  return in;
}

StatsProcDecl CollectionProcDecl(const QString& proc, Dimension d, const ParamList& input) {
  StatsProcDecl s;
  s.proc = proc;
  s.dimension = d;
  s.source = Source::ArapFlow;
  s.flows = CollectionFlows(SalesTypes(input));
  s.rowsWithoutLines = true;
  const QString begin = QuotedStr(input.value(QStringLiteral("BeginDate")).trimmed().left(10));
  auto period = [&](const char* name, const char* expr) {
    return Measure{QLatin1String(name), QStringLiteral("CASE WHEN l.date >= %1 THEN %2 ELSE 0 END").arg(begin, QLatin1String(expr))};
  };
  s.measures = {Measure{QStringLiteral("sqys"), QStringLiteral("CASE WHEN l.date < %1 THEN l.ys ELSE 0 END").arg(begin)},
                period("xsjshj", "l.sales"),
                period("youhui", "l.youhui"),
                period("feiyongtotal", "l.fee"),
                period("qtsr", "l.other"),
                period("xjhk", "l.cash"),
                period("yhckhk", "l.bank"),
                period("hkze", "l.hk"),
                period("bqfs", "l.ys"),
                Measure{QStringLiteral("ysye"), QStringLiteral("l.ys")},
                Measure{QStringLiteral("yushou"), QStringLiteral("l.yushou")},
                period("bqlr", "l.margin")};
  s.filterMeasures = {QStringLiteral("xsjshj"), QStringLiteral("youhui"), QStringLiteral("feiyongtotal"),
                      QStringLiteral("qtsr"), QStringLiteral("xjhk"), QStringLiteral("yhckhk"),
                      QStringLiteral("hkze"), QStringLiteral("bqfs")};
  return s;
}

void ByHandler(ProcContext& c) {
  StatsProcDecl s = CollectionProcDecl(QStringLiteral("PX_Get_JSRHKTJ"), Dimension::Employee, c.input());
  s.otherRow = QStringLiteral("其它职员");
  s.textRowFields = {QStringLiteral("ifnull((SELECT b.fullname FROM baseBM AS b WHERE b.id = r.dep_id), '') AS bmname")};
  c.setPacket(RunStats(c.db(), s, EngineRequest(c.input(), false), c.operatorId()));
}

void HandlerDetail(ProcContext& c) {
  StatsProcDecl s;
  s.proc = QStringLiteral("PX_Get_JSRHKXQ");
  s.dimension = Dimension::Partner;
  s.source = Source::ArapFlow;
  s.flows = CollectionFlows(SalesTypes(c.input()));
  s.leavesOnly = true;
  s.lineCondition = QStringLiteral("(l.cash <> 0 OR l.bank <> 0)");
  s.measures = {Measure{QStringLiteral("xjhk"), QStringLiteral("l.cash")},
                Measure{QStringLiteral("yhckhk"), QStringLiteral("l.bank")},
                Measure{QStringLiteral("total"), QStringLiteral("l.cash + l.bank")}};
  ParamList in = EngineRequest(c.input(), true);
  in.setValue(QStringLiteral("filter"), QString());  // the statistics' ";qty=" is not this page's
  c.setPacket(RunStats(c.db(), s, in, c.operatorId()));
}

void HandlerLedger(ProcContext& c) {
  ParamList in = EngineRequest(c.input(), true);
  std::vector<qint64> types = SalesTypes(c.input());
  types.push_back(kCollection);
  in.setValue(QStringLiteral("djStr"), u'(' + List(types) + u')');
  std::vector<TypeSign> signs;
  for (qint64 t : types) signs.push_back({int(t), 1});
  procs::Where w;
  RequestLineConditions(w, signs, in, c.operatorId());
  w.add(QStringLiteral("(%1 OR %2)")
            .arg(UnderInterface(QStringLiteral("d.km_id"), "全部现金合计"),
                 UnderInterface(QStringLiteral("d.km_id"), "全部银行存款合计")));
  procs::Answer(
      c,
      QStringLiteral("SELECT CASE WHEN a.isred > 0 OR a.isredword > 0 THEN 1 ELSE 0 END AS isred, a.id, a.djType, "
                     "substr(a.date, 1, 10) AS date, a.code, %1, ifnull(m.code, '') AS skzhCode, ifnull(m.fullname, '') AS "
                     "skzhName, round(d.dbTotal - d.LendTotal, 4) AS total, ifnull(a.summery, '') AS summery FROM djKmDetail AS "
                     "d JOIN djindex AS a ON a.id = d.id LEFT JOIN baseKM AS m ON m.id = d.km_id LEFT JOIN baseWLDW AS w ON "
                     "w.id = a.wldw_id")
              .arg(MemberFields(Dimension::Partner, QStringLiteral("w"))) +
          w.sql() + QStringLiteral(" ORDER BY substr(a.date, 1, 10), a.id, d.rid"),
      w.binds());
}

// The receiving accounts: the cash and bank leaf accounts.
std::vector<qint64> ReceivingAccounts(sqlite3* db) {
  std::vector<qint64> ids;
  Statement st(db, QStringLiteral("SELECT id FROM baseKM WHERE del = 0 AND kmtype = 1 AND sonnum = 0 ORDER BY ordercode, code, id"));
  while (st.step()) ids.push_back(st.integer(0));
  return ids;
}

void ByMaker(ProcContext& c) {
  StatsProcDecl s;
  s.proc = QStringLiteral("PX_Get_ZDRSKTJ");
  s.dimension = Dimension::Employee;
  s.source = Source::ArapFlow;
  s.flows = QStringLiteral("SELECT d.id AS billid, a.djType, a.date, a.wldw_id, a.czy_id AS zy_id, d.km_id AS km, "
                           "d.dbTotal - d.LendTotal AS amount FROM djKmDetail AS d JOIN djindex AS a ON a.id = d.id "
                           "JOIN baseKM AS k ON k.id = d.km_id WHERE k.kmtype = 1");
  s.measures = {Measure{QStringLiteral("sumtotal"), QStringLiteral("l.amount")}};
  for (qint64 km : ReceivingAccounts(c.db()))
    s.measures.push_back({QStringLiteral("Total%1").arg(km), QStringLiteral("CASE WHEN l.km = %1 THEN l.amount ELSE 0 END").arg(km)});
  ParamList in = c.input();
  std::vector<qint64> types = SalesTypes(c.input());
  types.push_back(kCollection);
  in.setValue(QStringLiteral("djStr"), u'(' + List(types) + u')');
  c.setPacket(RunStats(c.db(), s, in, c.operatorId()));
}

// ---------------------------------------------------------------- profit

constexpr int kIncome = 2, kExpense = 3;

// The income and expense accounts, each with the ids of its subtree.
std::vector<std::pair<qint64, std::vector<qint64>>> ProfitAccounts(sqlite3* db) {
  struct Row {
    qint64 id;
    QString path;
  };
  std::vector<Row> rows;
  Statement st(db, QStringLiteral("SELECT id, par_jl FROM baseKM WHERE del = 0 AND kmtype IN (%1, %2) ORDER BY id")
                       .arg(kIncome)
                       .arg(kExpense));
  while (st.step()) rows.push_back({st.integer(0), st.text(1)});
  std::vector<std::pair<qint64, std::vector<qint64>>> out;
  for (const Row& r : rows) {
    std::vector<qint64> subtree;
    for (const Row& o : rows)
      if (o.id == r.id || (u',' + o.path).contains(QStringLiteral(",%1,").arg(r.id))) subtree.push_back(o.id);
    out.push_back({r.id, subtree});
  }
  return out;
}

void Profit(ProcContext& c, const char* proc, Dimension d, const char* otherName) {
  StatsProcDecl s;
  s.proc = QLatin1String(proc);
  s.dimension = d;
  s.source = Source::ArapFlow;
  const QString dir = ReceivableDirection(QStringLiteral("a.djType"));
  s.flows = QStringLiteral(
                "SELECT a.id AS billid, a.djType, a.date, d.wldw_id, d.jsr_id AS zy_id, d.km_id AS km, CASE WHEN k.kmtype = "
                "%1 THEN d.LendTotal - d.dbTotal ELSE 0 END AS sr, CASE WHEN k.kmtype = %2 THEN d.dbTotal - d.LendTotal "
                "ELSE 0 END AS zc FROM djKmDetail AS d JOIN djindex AS a ON a.id = d.id JOIN baseKM AS k ON k.id = d.km_id "
                "WHERE d.type = 0 AND k.kmtype IN (%1, %2) "
                "UNION ALL SELECT a.id, a.djType, a.date, a.wldw_id, a.jsr_id, (SELECT km_id FROM baseKMInterface WHERE name "
                "= '销售收入'), %3 * ifnull(g.discounttotal, 0), 0 FROM djList AS g JOIN djindex AS a ON a.id = g.id WHERE "
                "a.djType IN (1, 2) AND g.goodsid > 0 "
                "UNION ALL SELECT a.id, a.djType, a.date, a.wldw_id, a.jsr_id, (SELECT km_id FROM baseKMInterface WHERE name "
                "= '销售成本'), 0, %3 * ifnull(g.costtotal, 0) FROM djList AS g JOIN djindex AS a ON a.id = g.id WHERE "
                "a.djType IN (1, 2) AND g.goodsid > 0")
                .arg(kIncome)
                .arg(kExpense)
                .arg(dir);
  for (const auto& [id, subtree] : ProfitAccounts(c.db()))
    s.measures.push_back({QStringLiteral("Total%1").arg(id),
                          QStringLiteral("CASE WHEN l.km IN (%1) THEN l.sr + l.zc ELSE 0 END").arg(List(subtree))});
  s.measures.push_back({QStringLiteral("srTotalSum"), QStringLiteral("l.sr")});
  s.measures.push_back({QStringLiteral("zcTotalSum"), QStringLiteral("l.zc")});
  s.measures.push_back({QStringLiteral("TotalSum"), QStringLiteral("l.sr - l.zc")});
  s.filterMeasures = {QStringLiteral("srTotalSum"), QStringLiteral("zcTotalSum")};
  s.rowsWithoutLines = true;
  s.otherRow = QString::fromUtf8(otherName);
  ParamList in = c.input();
  in.remove(QStringLiteral("djStr"));
  c.setPacket(RunStats(c.db(), s, in, c.operatorId()));
}

}  // namespace

void CollectionsOfOnePartner(ProcContext& c) {
  const qint64 partner = ToInt(procs::Sub(c, QStringLiteral("wldwStr")).value(QStringLiteral("id")));
  const qint64 employee = ToInt(procs::Sub(c, QStringLiteral("zyStr")).value(QStringLiteral("id")));
  const QString begin = QuotedStr(c.param(QStringLiteral("BeginDate")).trimmed().left(10));
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  const QString before = QStringLiteral("< %1").arg(begin);
  const QString upTo = end.isEmpty() ? QStringLiteral("IS NOT NULL") : QStringLiteral("< %1").arg(QuotedStr(end + u'~'));
  const QString ofPartner = QStringLiteral("IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = %1 AND %2)")
                                .arg(partner)
                                .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc")));
  auto ofEmployee = [employee](const char* alias) {
    return employee > 0 ? QStringLiteral(" AND %1.zy_id = %2").arg(QLatin1String(alias)).arg(employee) : QString();
  };
  // the partner's one balance (receivable less payable with the advances,
  // as the reconciliation's rows run) before the period and at its end; the
  // balance before is the partner's whatever the employee
  const QString balance = QStringLiteral(
      "(SELECT ifnull(sum(o.ystotal - o.yftotal + o.yufutotal - o.yushoutotal), 0) FROM djArapFlow AS o LEFT JOIN djindex "
      "AS b ON b.id = o.billid WHERE (o.billid = 0 OR b.dj_state = 2) AND o.wldw_id %1 AND o.date %2%3)");
  const QString opening = balance.arg(ofPartner, before, QString());
  const QString moved =
      balance.arg(ofPartner, QStringLiteral(">= %1 AND o.date %2").arg(begin, upTo), ofEmployee("o"));
  // the period's sales, discounts, expenses, other income and collections
  // as a partner's row of the statistics counts them
  auto period = [](const char* expr) { return QStringLiteral("round(ifnull(sum(%1), 0), 4)").arg(QLatin1String(expr)); };
  procs::Answer(c, QStringLiteral("SELECT round(%1, 4) AS sqys, %2 AS xsjshj, %3 AS youhui, %4 AS feiyongtotal, %5 AS qtsr, "
                                  "%6 AS hkze, round(%1 + %7, 4) AS ysye FROM (%8) AS l LEFT JOIN djindex AS a ON a.id = "
                                  "l.billid WHERE (l.billid = 0 OR a.dj_state = 2) AND l.wldw_id %9 AND l.date >= %10 AND "
                                  "l.date %11%12")
                       .arg(opening, period("l.sales"), period("l.youhui"), period("l.fee"), period("l.other"), period("l.hk"),
                            moved, CollectionFlows(SalesTypes(c.input())), ofPartner)
                       .arg(begin, upTo, ofEmployee("l")));
}

void CollectionsByPartner(ProcContext& c) {
  c.setPacket(RunStats(c.db(), CollectionProcDecl(QStringLiteral("PX_Get_WLDWHKTJ"), Dimension::Partner, c.input()),
                       EngineRequest(c.input(), false, false), c.operatorId()));
}

TOVRIN_REGISTER_PROC("PX_Get_JSRHKTJ", ByHandler);
TOVRIN_REGISTER_PROC("PX_Get_JSRHKXQ", HandlerDetail);
TOVRIN_REGISTER_PROC("PX_Get_ZYMXZB", HandlerLedger);
TOVRIN_REGISTER_PROC("PX_Get_ZDRSKTJ", ByMaker);
TOVRIN_REGISTER_PROC("PX_Get_WLDWLRB", [](ProcContext& c) { Profit(c, "PX_Get_WLDWLRB", Dimension::Partner, "其它单位"); });
TOVRIN_REGISTER_PROC("PX_Get_ZYLRB", [](ProcContext& c) { Profit(c, "PX_Get_ZYLRB", Dimension::Employee, "其它职员"); });
TOVRIN_REGISTER_PROC("PX_Get_BMLRB", [](ProcContext& c) { Profit(c, "PX_Get_BMLRB", Dimension::Department, "其它部门"); });

}  // namespace tovrin::server::report
