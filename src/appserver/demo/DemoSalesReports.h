#pragma once
// The sales documents and commission schemes of the demonstration set that
// the sales reports show beside the everyday sales: within the default
// query range a sales exchange and a gift issue, and a commission scheme by
// goods and one by employee.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddSalesReportData(sqlite3* db);

}  // namespace tovrin::server::demo
