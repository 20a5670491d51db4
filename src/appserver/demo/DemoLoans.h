#pragma once
// Goods borrowed, lent and at an outside processor in the demonstration set
// within the default query range, posted through the document service: a
// borrow-in partly returned and partly bought, a lend-out partly back and
// partly sold, and a material issue partly returned and partly used by a
// completion.
struct sqlite3;

namespace tovrin::server::demo {

// Raises tovrin::Error when the document service refuses a document.
void AddLoanDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
