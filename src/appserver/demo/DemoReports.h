#pragma once
// Documents of the demonstration set that the report pages show beside the
// everyday business: within the default query range (the last 30 days) a
// receipt that was reversed in red, a receipt with a gift line and a
// purchase return, all posted through the document service.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddReportDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
