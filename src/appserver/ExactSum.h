#pragma once
// sum(), total() and avg() that add amounts exactly: every value that is a
// decimal of up to eight places (all amounts, prices and quantities are) is
// added as that decimal, so sums of stored amounts carry no binary error.
// Integers only still give an integer sum, as SQLite's own do.
struct sqlite3;

namespace tovrin::server {

// Replaces the built-in aggregates on the connection (window use included).
void RegisterExactSums(sqlite3* db);

}  // namespace tovrin::server
