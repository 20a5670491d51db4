// The dealings with customers and suppliers (PX_Get_KHWLCX receivable side,
// PX_Get_GYSWLCX payable side): per partner or partner class of the level
// (or the one partner or class of ";id=N"), from the ledger djArapFlow:
//   qcTotal    the balance before BeginDate (openings included)
//   bqzj/bqjs  the increases and the decreases from BeginDate to EndDate
//   qmTotal    the balance at EndDate
//   ljTotal    the balance with every change up to now
//   qmceTotal / ljceTotal   what qmTotal / ljTotal lie above the partner's
//              credit limit (ys_xyd / yf_xyd; 0 without a limit, and on
//              class rows, which have none)
// Only flows that move the side's balance count; ";qty=" filters on the
// four period figures.
#include <QRegularExpression>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;

struct Side {
  const char* proc;
  const char* flow;   // l.ystotal / l.yftotal
  const char* limit;  // ys_xyd / yf_xyd
};
constexpr Side kCustomers{"PX_Get_KHWLCX", "l.ystotal", "ys_xyd"};
constexpr Side kSuppliers{"PX_Get_GYSWLCX", "l.yftotal", "yf_xyd"};

QString DateOf(const ParamList& in, const char* key) {
  static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  const QString d = in.value(QLatin1String(key)).trimmed().left(10);
  return date.match(d).hasMatch() ? d : QString();
}

Measure Sum(const char* name, const QString& expr) { return Measure{QLatin1String(name), expr}; }

void Dealings(ProcContext& c, const Side& side) {
  ParamList in = c.input();
  const QString begin = DateOf(in, "BeginDate");
  const QString end = DateOf(in, "EndDate");
  // the engine reads every change; the measures split them by the dates
  in.remove(QStringLiteral("BeginDate"));
  in.remove(QStringLiteral("EndDate"));
  const FilterString partner(in.value(QStringLiteral("wldwStr")));
  if (ToInt(partner.value(QStringLiteral("id"))) > 0)
    in.setValue(QStringLiteral("wldwStr"), in.value(QStringLiteral("wldwStr")) + QStringLiteral(";issub=1"));

  const QString x = QLatin1String(side.flow);
  const QString date = QStringLiteral("ifnull(l.date, '')");
  const QString before = date + QStringLiteral(" < ") + QuotedStr(begin);
  const QString upToEnd = end.isEmpty() ? QStringLiteral("1") : date + QStringLiteral(" < ") + QuotedStr(end + u'~');
  const QString within = QStringLiteral("NOT (%1) AND %2").arg(before, upToEnd);
  StatsProcDecl s;
  s.proc = QLatin1String(side.proc);
  s.dimension = Dimension::Partner;
  s.source = Source::ArapFlow;
  s.memberById = true;
  s.lineCondition = x + QStringLiteral(" <> 0");
  s.rowFields = {QStringLiteral("r.%1 AS %1").arg(QLatin1String(side.limit))};
  s.measures = {Sum("qcTotal", QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(before, x)),
                Sum("bqzj", QStringLiteral("CASE WHEN %1 AND %2 > 0 THEN %2 ELSE 0 END").arg(within, x)),
                Sum("bqjs", QStringLiteral("CASE WHEN %1 AND %2 < 0 THEN -%2 ELSE 0 END").arg(within, x)),
                Sum("qmTotal", QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(upToEnd, x)),
                Sum("ljTotal", x),
                Sum("qmceTotal", QStringLiteral("0")),
                Sum("ljceTotal", QStringLiteral("0"))};
  s.filterMeasures = {QStringLiteral("qcTotal"), QStringLiteral("bqzj"), QStringLiteral("bqjs"), QStringLiteral("qmTotal")};

  DataSet rows;
  rows.loadFromPacket(RunStats(c.db(), s, in, c.operatorId()));
  const QString limitField = QLatin1String(side.limit);
  auto above = [](double balance, double limit) {
    return limit > 0 && balance > limit ? std::round((balance - limit) * 10000.0) / 10000.0 : 0.0;
  };
  for (rows.first(); !rows.eof(); rows.next()) {
    const double limit = rows.fieldByName(limitField).asFloat();
    rows.edit();
    rows.fieldByName(QStringLiteral("qmceTotal")).setValue(Value(above(rows.fieldByName(QStringLiteral("qmTotal")).asFloat(), limit)));
    rows.fieldByName(QStringLiteral("ljceTotal")).setValue(Value(above(rows.fieldByName(QStringLiteral("ljTotal")).asFloat(), limit)));
    rows.post();
  }
  c.setPacket(rows.toPacket());
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_KHWLCX", [](ProcContext& c) { Dealings(c, kCustomers); });
TOVRIN_REGISTER_PROC("PX_Get_GYSWLCX", [](ProcContext& c) { Dealings(c, kSuppliers); });

}  // namespace tovrin::server::report
