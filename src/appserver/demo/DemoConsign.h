#pragma once
// The consignments of the demonstration set within the default query range:
// goods received on consignment from a supplier, partly returned and
// settled, then re-priced; goods placed with a customer, partly returned
// and settled, then re-priced. Posted through the document service.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddConsignDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
