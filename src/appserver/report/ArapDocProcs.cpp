// The document lists of the receivables and payables over the stored
// documents and their allocations (receipt and payment lines naming the
// document in s_id; reversed ones and their red copies left out).
//
// PX_Get_CQYSK / PX_Get_CQYFK: the sales (receivable) or purchases (payable)
// of the request's partner scope still open at the cut-off date (EndDate)
// and past their due date (sfkDate before it), one row per document with
// its amount after the discount, what was settled on it (paid with it and
// allocated by receipts and payments later) and what is still owed.
// Reversed documents and their red-word copies are never overdue. With
// filter's day key (";cqysk_day=n") also what falls due within n days.
#include <QDate>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;

struct OverdueProcDecl {
  const char* proc;
  int defaultType;
  const char* dueField;
  const char* settledField;
  const char* dayKey;
};

void Overdue(ProcContext& c, const OverdueProcDecl& s) {
  const QString cut = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  procs::Where w;
  w.add(QStringLiteral("a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0"));
  std::vector<qint64> types = procs::IdList(c.param(QStringLiteral("djStr")));
  if (types.empty()) types = {s.defaultType};
  w.in(QStringLiteral("a.djType"), types);
  w.add(QStringLiteral("a.date < ?"), {Value(cut + u'~')});
  // ";cqysk_day=" / ";cqyfk_day=" n: also what falls due within n days (the advance alarm)
  const qint64 ahead = std::max<qint64>(0, ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QLatin1String(s.dayKey))));
  const QDate cutDay = QDate::fromString(cut, QStringLiteral("yyyy-MM-dd"));
  const QString due = ahead > 0 && cutDay.isValid() ? cutDay.addDays(ahead).toString(QStringLiteral("yyyy-MM-dd")) : cut;
  w.add(QStringLiteral("ifnull(a.sfkDate, '') <> '' AND substr(a.sfkDate, 1, 10) < ?"), {Value(due)});
  const FilterString partner = procs::Sub(c, QStringLiteral("wldwStr"));
  const qint64 id = ToInt(partner.value(QStringLiteral("id")));
  if (id > 0)
    w.add(QStringLiteral("a.wldw_id IN (SELECT sr.id FROM baseWLDW AS sr, baseWLDW AS sc WHERE sc.id = ? AND %1)")
              .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
          {V(id)});
  const QString allowed = procs::AllowedBy(QStringLiteral("baseWLDWPurview"), QStringLiteral("a.wldw_id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  procs::Answer(
      c,
      QStringLiteral(
          "SELECT * FROM (SELECT 0 AS isred, a.djType, a.id, a.code, substr(a.sfkDate, 1, 10) AS %1, substr(a.sfkDate, 1, 10) "
          "AS %4, a.wldw_id AS dw_id, "
          "ifnull(d.code, '') AS dw_dwbh, ifnull(d.fullname, '') AS dw_dwqm, a.jsr_id AS zy_id, ifnull(z.code, '') AS "
          "zy_zybh, ifnull(z.fullname, '') AS zy_zyqm, round(a.total - ifnull(a.youhuiTotal, 0), 4) AS jiashuiheji, "
          "round(ifnull(a.sfkTotal, 0) + ifnull(a.sfkTotalLj, 0), 4) AS %2, round(a.total - ifnull(a.youhuiTotal, 0) - "
          "ifnull(a.sfkTotal, 0) - ifnull(a.sfkTotalLj, 0), 4) AS qiankuanjine FROM djindex AS a LEFT JOIN baseWLDW AS d "
          "ON d.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id%3) WHERE qiankuanjine > 0 ORDER BY %1, id")
          .arg(QLatin1String(s.dueField), QLatin1String(s.settledField), w.sql(),
               // the due date under both names the pages use
               QLatin1String(s.dueField) == QLatin1String("qixianriqi") ? QStringLiteral("sfkdate")
                                                                         : QStringLiteral("qixianriqi")),
      w.binds());
}

// A scope key's member (";id=N", N and its subtree) on a header column.
void ScopeOn(procs::Where& w, const ProcContext& c, const char* key, const char* table, const QString& column) {
  const qint64 id = ToInt(procs::Sub(c, QLatin1String(key)).value(QStringLiteral("id")));
  if (id <= 0) return;
  w.add(QStringLiteral("%1 IN (SELECT sr.id FROM %2 AS sr, %2 AS sc WHERE sc.id = ? AND %3)")
            .arg(column, QLatin1String(table), InSubtree(QStringLiteral("sr"), QStringLiteral("sc"))),
        {V(id)});
}

QString Caption(const QString& type) {
  return QStringLiteral("ifnull((SELECT CASE WHEN t.fullname <> '' THEN t.fullname ELSE t.name END FROM sysdjb AS t WHERE "
                        "t.id = %1), '')")
      .arg(type);
}

// PX_Get_ADJSCX: per document of the types and range (";djFilter=1" only
// settled ones, 2 only open ones; ";djcode=" a part of the number) the
// document row (s_id its own id, Total the amount to settle after the
// discount and what was paid with it, ye what is still open), then one row
// per receipt or payment that settled it (Total the amount allocated).
void SettlementByDocument(ProcContext& c) {
  procs::Where w;
  w.add(QStringLiteral("a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0"));
  w.in(QStringLiteral("a.djType"), procs::IdList(c.param(QStringLiteral("djStr"))));
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("a.date >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("a.date < ?"), {Value(end + u'~')});
  ScopeOn(w, c, "wldwStr", "baseWLDW", QStringLiteral("a.wldw_id"));
  ScopeOn(w, c, "zyStr", "baseZY", QStringLiteral("a.jsr_id"));
  ScopeOn(w, c, "bmStr", "baseBM", QStringLiteral("a.dep_id"));
  const FilterString f = procs::Sub(c, QStringLiteral("filter"));
  const QString code = f.value(QStringLiteral("djcode")).trimmed();
  if (!code.isEmpty()) w.like({QStringLiteral("a.code")}, code);
  const QString allowed = procs::AllowedBy(QStringLiteral("baseWLDWPurview"), QStringLiteral("a.wldw_id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  const qint64 state = ToInt(f.value(QStringLiteral("djFilter")));
  const QString open = QStringLiteral("round(a.total - ifnull(a.youhuiTotal, 0) - ifnull(a.sfkTotal, 0) - "
                                      "ifnull(a.sfkTotalLj, 0), 4)");
  if (state == 1) w.add(open + QStringLiteral(" <= 0"));
  if (state == 2) w.add(open + QStringLiteral(" > 0"));
  const QString people =
      QStringLiteral("%1.wldw_id AS dw_id, ifnull(w.code, '') AS dw_dwbh, ifnull(w.fullname, '') AS dw_dwqm, %1.jsr_id AS "
                     "zy_id, ifnull(z.code, '') AS zy_zybh, ifnull(z.fullname, '') AS zy_zyqm");
  const QString sql =
      QStringLiteral(
          "WITH d AS (SELECT a.*, round(a.total - ifnull(a.youhuiTotal, 0) - ifnull(a.sfkTotal, 0), 4) AS amount, %1 AS "
          "openTotal FROM djindex AS a%2) "
          "SELECT djType, id, s_id, dj_Caption, code, date, sfkdate, summery, dw_id, dw_dwbh, dw_dwqm, zy_id, zy_zybh, "
          "zy_zyqm, Total, ye FROM ("
          "SELECT 0 AS k, d.date AS sortdate, d.djType, d.id, d.id AS s_id, %3 AS dj_Caption, d.code, substr(d.date, 1, 10) "
          "AS date, substr(ifnull(d.sfkDate, ''), 1, 10) AS sfkdate, d.summery, %4, d.amount AS Total, d.openTotal AS ye "
          "FROM d LEFT JOIN baseWLDW AS w ON w.id = d.wldw_id LEFT JOIN baseZY AS z ON z.id = d.jsr_id "
          "UNION ALL "
          "SELECT 1, d.date, s.djType, s.id, d.id, %5, s.code, substr(s.date, 1, 10), '', s.summery, %6, "
          "round(sum(l.total), 4), NULL FROM d JOIN djList AS l ON l.s_id = d.id JOIN djindex AS s ON s.id = l.id AND "
          "s.dj_state = 2 AND s.djType IN (21, 22) AND s.isred = 0 AND s.isredword = 0 LEFT JOIN baseWLDW AS w ON w.id = "
          "s.wldw_id LEFT JOIN baseZY AS z ON z.id = s.jsr_id GROUP BY d.id, s.id) "
          "ORDER BY sortdate, s_id, k, date, id")
          .arg(open, w.sql(), Caption(QStringLiteral("d.djType")), people.arg(QStringLiteral("d")),
               Caption(QStringLiteral("s.djType")), people.arg(QStringLiteral("s")));
  procs::Answer(c, sql, w.binds());
}

const OverdueProcDecl kReceivable{"PX_Get_CQYSK", 1, "sfkdate", "yishoujine", "cqysk_day"};
const OverdueProcDecl kPayable{"PX_Get_CQYFK", 5, "qixianriqi", "yifujine", "cqyfk_day"};

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_CQYSK", [](ProcContext& c) { Overdue(c, kReceivable); });
TOVRIN_REGISTER_PROC("PX_Get_CQYFK", [](ProcContext& c) { Overdue(c, kPayable); });
TOVRIN_REGISTER_PROC("PX_Get_ADJSCX", SettlementByDocument);

}  // namespace tovrin::server::report
