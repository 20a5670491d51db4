// The inventory report procedures, each a declaration for the report
// engine over the stock ledger (baseGoodsFlow): the stock status with its
// reference prices, the goods detail ledger and the auxiliary-unit ledger.
#include "appserver/report/StockReports.h"

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

// The reference prices of the stock status (";ckj=" of the filter) over the
// goods g: the retail price, the three preset prices, the latest and lowest
// sale price and the latest purchase price.
QString ReferencePrice(qint64 code) {
  static const char* const columns[] = {"lsprice", "price1", "price2", "price3", "latestSalePrice", "lowestSalePrice",
                                        "latestBuyPrice"};
  const char* column = code >= 0 && code < 7 ? columns[code] : columns[0];
  return QStringLiteral("ifnull(g.%1, 0)").arg(QLatin1String(column));
}

Measure Quotient(const char* name, const char* num, const char* den) {
  Measure m{QString::fromLatin1(name), QString()};
  m.numerator = QString::fromLatin1(num);
  m.denominator = QString::fromLatin1(den);
  return m;
}

StatsSpec StockStatusSpec(qint64 priceCode) {
  StatsSpec s;
  s.proc = QStringLiteral("PX_Get_KCZKB");
  s.dimension = Dimension::Goods;
  s.source = Source::StockFlow;
  s.lineCondition = QStringLiteral("ifnull(g.sptype, 0) = 0");
  s.rowFields = {QStringLiteral("r.latestBuyPrice AS latestBuyPrice"), QStringLiteral("r.costmode AS costMode")};
  const QString ref = ReferencePrice(priceCode);
  // the reference value of a class row is the sum of its goods' values
  s.measures = {{QStringLiteral("stockqty"), QStringLiteral("f.qty")},
                {QStringLiteral("stockTotal"), QStringLiteral("f.total")},
                {QStringLiteral("fdwqty"), QStringLiteral("f.fdwqty")},
                {QStringLiteral("lstotal"), QStringLiteral("f.qty * ") + ref},
                {QStringLiteral("total_"), QStringLiteral("f.qty * %1 - f.total").arg(ref)},
                Quotient("stockPrice", "stockTotal", "stockqty"),
                Quotient("lsPrice", "lstotal", "stockqty")};
  s.filterMeasure = QStringLiteral("stockqty");
  return s;
}

const StockLedgerSpec& GoodsLedger() {
  static const StockLedgerSpec s{QStringLiteral("PX_Get_SPMXZB")};
  return s;
}
const StockLedgerSpec& SecondUnitLedger() {
  static const StockLedgerSpec s{QStringLiteral("PX_Get_FDWKCSLMX"), QStringLiteral("f.fdwqty")};
  return s;
}

const bool kRegistered = [] {
  for (const StockLedgerSpec* s : {&GoodsLedger(), &SecondUnitLedger()})
    ProcRegistry::instance().add(s->proc, [s](ProcContext& c) {
      c.setPacket(RunStockLedger(c.db(), *s, c.input(), c.operatorId()));
    });
  return true;
}();

}  // namespace

void StockStatus(ProcContext& c) {
  const qint64 code = procs::ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("ckj")));
  c.setPacket(RunStats(c.db(), StockStatusSpec(code), c.input(), c.operatorId()));
}

}  // namespace tovrin::server::report
