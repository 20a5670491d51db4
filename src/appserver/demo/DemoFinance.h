#pragma once
// The accounts the finance documents book against in the demonstration
// set, beside the cash, bank, income, expense, advance and fixed-asset
// accounts of the chart: the receivable and payable totals, the deferred
// expenses and the depreciation expense, each bound to its interface name.
struct sqlite3;

namespace tovrin::server::demo {

void AddFinanceAccounts(sqlite3* db);

}  // namespace tovrin::server::demo
