#pragma once
// Accounting months and years, and the maintenance of the whole account set.
//
// sysperiod rows of type 0 are the months of the running year (id 1, 2, ...;
// the current one is sysData "JxcPeriodNow", its EndDate empty until it is
// closed); rows of type 1 are the closed years. A document dated before the
// current month's first day lies in a closed month: it is not posted.
#include <QString>

struct sqlite3;

namespace tovrin::server::procs {

// The account rows of a year's profit transfer (djKmDetail.type; their id
// is 0: they belong to no document). The income and expense reports leave
// them out; balances count them.
inline constexpr int kYearTransferRow = 9;

// The first day of the current month ("" when the months were never closed).
QString OpenPeriodBegin(sqlite3* db);
// Refuses a posting dated before the current month.
void CheckPostingDate(sqlite3* db, const QString& date);

// Recomputes the stock totals (baseGoodsStock) and the partners' and
// employees' balances from their ledgers, and the monthly line sums from
// the lines.
void RecomputeTotals(sqlite3* db);

}  // namespace tovrin::server::procs
