#pragma once
// The stock documents of the demonstration set within the default query
// range: a loss, an overflow, an other receipt, an other issue and a
// price-change transfer from the shop back into the main warehouse, posted
// through the document service.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddStockDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
