// The sales statistics pages: the shared declarations of the purchase and
// sales query centres on the sales side.
#include "client/queries/sales/SalesStatsPages.h"

#include "client/queries/purchase/PurchasePages.h"

namespace tovrin::queries {

namespace {
// The dispatcher asks these pages first and shows them on OK.
StatsDecl AskedFirst(StatsDecl s) {
  s.order = ReportOrder::QueryFirst;
  return s;
}
}  // namespace

const StatsDecl& PartnerSalesStats() {
  static const StatsDecl d = AskedFirst(PartnerStatsPage(TradeSide::Sales));
  return d;
}

const StatsDecl& GoodsSalesReturnStats() {
  static const StatsDecl d = AskedFirst(GoodsReturnStatsPage(TradeSide::Sales));
  return d;
}

const StatsDecl& CustomerSalesReturnStats() {
  static const StatsDecl d = AskedFirst(PartnerReturnStatsPage(TradeSide::Sales));
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : {&PartnerSalesStats(), &GoodsSalesReturnStats(), &CustomerSalesReturnStats()}) AddStatsPage(*s);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
