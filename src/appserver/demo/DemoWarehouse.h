#pragma once
// The warehouse documents of the demonstration set within the default query
// range: a cost adjustment, an assembly, an other receipt and an other issue
// of a partner, the warehouse's own opening count, and a saved goods group
// of the other-receipt analysis.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddWarehouseDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
