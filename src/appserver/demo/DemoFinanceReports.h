#pragma once
// The interface accounts the business status reports read in the
// demonstration set: 全部现金合计 (the cash account) and 全部银行存款合计 (the
// bank account the documents settle through).
struct sqlite3;

namespace tovrin::server::demo {

void AddFinanceReportAccounts(sqlite3* db);

}  // namespace tovrin::server::demo
