#pragma once
// The distribution documents and cash rewards of the demonstration set.
struct sqlite3;

namespace tovrin::server::demo {

// A request of the shop warehouse, a note from the main warehouse that
// sends part of it and an acceptance of part of the note; cash-reward
// settings for the customers of the two goods sold most, in the operator's
// default goods group. Raises tovrin::Error when the document service refuses.
void AddDistributionDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
