#pragma once
// The stock report procedures that share a procedure name with another
// page's request and are dispatched there by QueryType.
namespace tovrin::server {
class ProcContext;
}

namespace tovrin::server::report {

// PX_Get_KCZKB with QueryType KCZKB: the stock status per goods class or
// goods at a warehouse (or all), summed over the stock ledger.
void StockStatus(ProcContext& c);

}  // namespace tovrin::server::report
