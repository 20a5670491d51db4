#include "appserver/report/HistoryFilter.h"

#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;

// "x op ?" for a comparison index (none for 0 or out of range); equality
// within a ten-thousandth, as the values are stored.
QString Compare(const QString& column, qint64 op) {
  switch (op) {
    case 1: return column + QStringLiteral(" > ?");
    case 2: return QStringLiteral("abs(%1 - ?) < 0.00005").arg(column);
    case 3: return column + QStringLiteral(" < ?");
    case 4: return column + QStringLiteral(" <= ?");
    case 5: return column + QStringLiteral(" >= ?");
    default: return {};
  }
}

}  // namespace

void AdvancedDocumentConditions(const ProcContext& c, procs::Where& w) {
  const FilterString f(c.param(QStringLiteral("filter")));
  w.like({QStringLiteral("a.comment")}, f.value(QStringLiteral("comment")));
  for (const auto& [token, column] : {std::pair{"rowcomment", "rl.comment"}, std::pair{"dd_code", "rl.YuanDingDanHao"}}) {
    const QString text = f.value(QLatin1String(token)).trimmed();
    if (text.isEmpty()) continue;
    w.add(QStringLiteral("EXISTS(SELECT 1 FROM djList AS rl WHERE rl.id = a.id AND instr(lower(ifnull(%1, '')), lower(?)) > 0)")
              .arg(QLatin1String(column)),
          {Value(text)});
  }
  const qint64 discount = ToInt(f.value(QStringLiteral("youhuitotal")));
  if (discount == 1) w.add(QStringLiteral("abs(ifnull(a.youhuiTotal, 0)) >= 0.00005"));
  if (discount == 2) w.add(QStringLiteral("abs(ifnull(a.youhuiTotal, 0)) < 0.00005"));
  for (const auto& [token, column] :
       {std::pair{"spdj", "gl.Price"}, std::pair{"spzk", "gl.discount"}, std::pair{"spsl", "gl.tax"}}) {
    const QString cmp = Compare(QLatin1String(column), ToInt(f.value(QLatin1String(token))));
    if (cmp.isEmpty()) continue;
    const double value = f.value(QLatin1String(token) + QStringLiteral("value")).toDouble();
    w.add(QStringLiteral("EXISTS(SELECT 1 FROM djList AS gl WHERE gl.id = a.id AND gl.goodsid > 0 AND %1)").arg(cmp),
          {Value(value)});
  }
  const FilterString account(c.param(QStringLiteral("kmStr")));
  const qint64 km = ToInt(account.value(QStringLiteral("id")));
  if (km > 0) {
    const QString of = account.value(QStringLiteral("issub")) == QLatin1String("1")
                           ? QStringLiteral("IN (SELECT sr.id FROM baseKM AS sr, baseKM AS sc WHERE sc.id = ? AND %1)")
                                 .arg(InSubtree(QStringLiteral("sr"), QStringLiteral("sc")))
                           : QStringLiteral("= ?");
    w.add(QStringLiteral("(EXISTS(SELECT 1 FROM djKmDetail AS ak WHERE ak.id = a.id AND ak.km_id %1) OR EXISTS(SELECT 1 "
                         "FROM djList AS al WHERE al.id = a.id AND al.km_id %1))")
              .arg(of),
          {V(km), V(km)});
  }
}

}  // namespace tovrin::server::report
