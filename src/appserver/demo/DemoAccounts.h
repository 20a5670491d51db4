#pragma once
// The chart of accounts of the demonstration set. The finance pages read
// its classes by their fixed ids: 1 assets, 2 liabilities, 5 equity, 3
// income (25 its income types), 4 expenses (38 its expense types); cash
// is 8 and the bank accounts are below 9. The accounts the ledgers feed
// (stock, partners' receivables and payables and advances, employees'
// own balances, goods held by or for partners) and the profit account are bound to their interface names.
// Sales income and cost have no accounts: the profit pages compute them
// from the sales.
#include <QtGlobal>

struct sqlite3;

namespace tovrin::server::demo {

namespace account {
constexpr qint64 kAssets = 1, kLiabilities = 2, kEquity = 5, kIncome = 3, kExpenses = 4;
constexpr qint64 kCash = 8, kBanks = 9, kBankIcbc = 10, kBankCcb = 11;
constexpr qint64 kStock = 12, kReceivable = 13, kPrepaid = 14, kLent = 15, kConsignedOut = 16, kAtProcessors = 17;
constexpr qint64 kDeferred = 18, kFixedAssets = 19, kOfficeEquipment = 20, kVehicles = 21;
constexpr qint64 kPayable = 22, kAdvanceReceived = 23, kBorrowed = 24, kConsignedIn = 26;
constexpr qint64 kCapital = 27, kProfit = 28, kYearProfit = 29, kUndistributed = 30;
constexpr qint64 kIncomeTypes = 25, kInterest = 31, kOtherIncome = 32;
constexpr qint64 kExpenseTypes = 38, kRent = 39, kUtilities = 40, kTransport = 41, kOffice = 42, kDepreciation = 43,
                 kWages = 44, kOtherExpense = 45;
constexpr qint64 kStaffReceivable = 46, kStaffPayable = 47;
}  // namespace account

// Writes the chart and its interface bindings (no openings: those go in
// through the opening pages' save, see DemoOpenings.h).
void AddChartOfAccounts(sqlite3* db);

}  // namespace tovrin::server::demo
