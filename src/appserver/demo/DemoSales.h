#pragma once
// The sales orders of the demonstration set within the default query range
// (the last 30 days), each in another state: shipped in part, shipped whole,
// open with a deposit, force-completed; the sales that shipped them are
// pulled from their lines and posted through the document service.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddSalesDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
