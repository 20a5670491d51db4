#pragma once
// The guard over the SQL texts clients send (ExecQuery, ExecUpdate). While it
// is installed, SQLite's authorizer sees every table, column and function a
// statement names once it is parsed (quoting or aliases cannot hide one) and
// the write policy decides:
//   - the tables and columns a client may write are those the client's own
//     statements write (the table in ClientSqlGuard.cpp); some of them only
//     when the administrator (operator 1) is logged in: operators, rights,
//     approval settings, the operation log;
//   - operator and print passwords, approvals, stock, balances, the ledgers
//     and the posted lines of documents are written only by the server's own
//     procedures; password hashes read as null;
//   - row rules a column list cannot express are kept by triggers that fire
//     only under the guard: a document with postings cannot be removed or
//     re-stated, goods lines are not deleted or re-priced, a document's print
//     count rises only for an operator with the print right of its type;
//   - only the listed functions may be called; ATTACH, PRAGMA, DDL and
//     transaction control are refused.
// A refusal carries a Chinese text for the client (never SQLite's own).
#include <QString>

struct sqlite3;

namespace tovrin::server {

class ClientSqlGuard {
 public:
  // operatorId: whose rights the row rules check (the print counts need the
  // print right of the document's module); empty: none checked.
  ClientSqlGuard(sqlite3* db, bool administrator, const QString& operatorId = QString());
  ~ClientSqlGuard();
  ClientSqlGuard(const ClientSqlGuard&) = delete;
  ClientSqlGuard& operator=(const ClientSqlGuard&) = delete;

  // The reason of the last refusal of the authorizer ("" when none).
  const QString& refusal() const { return refusal_; }

  // Called by the authorizer.
  int authorize(int action, const char* a, const char* b, const char* database, const char* trigger);

 private:
  int refuse(const QString& why);

  sqlite3* db_;
  bool administrator_;
  QString refusal_;
};

}  // namespace tovrin::server
