#pragma once
// The guard over the SQL texts clients send (ExecQuery, ExecUpdate). While it
// is installed, SQLite's authorizer sees every table, column and function a
// statement names once it is parsed (quoting or aliases cannot hide one) and
// the write policy decides:
//   - a table or column is written by client SQL only where a client
//     statement of a page or form writes it, and only by an operator
//     holding that page's right (the table in ClientSqlGuard.cpp); some
//     only by the administrator: the operation log and the list of backups;
//   - settings (but the numbering editor's), prices, operators, rights,
//     approvals, passwords, stock, balances, the ledgers, the header of
//     posted documents and their lines are written only by the server's
//     own procedures; password hashes and the server's secrets read as null;
//   - row rules a column list cannot express are kept by triggers that fire
//     only under the guard: a document with postings cannot be removed or
//     re-stated, goods lines are not deleted or re-priced, a document's print
//     count only rises, by whole copies, for an operator with the print
//     right of its type, the stop mark only on inquiries and quotations with
//     their list's right, only the numbering editor's rows of sysData
//     change, favourites and saved selection groups are the operator's own
//     (the groups bounded in size and number), and no value client SQL
//     writes is longer than its pages write;
//   - only the listed functions may be called; ATTACH, PRAGMA, DDL and
//     transaction control are refused.
// Reads are open to every operator logged in: the server checks the rights
// of its report procedures, not of ad-hoc reads.
// A refusal carries a Chinese text for the client (never SQLite's own).
#include <QSet>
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
  // Whether the operator may add (INSERT), remove (DELETE) or change the
  // column (UPDATE) of the table; *named: some rule names it at all.
  bool mayWrite(const QString& table, int action, const QString& column, bool* named) const;

  sqlite3* db_;
  bool administrator_;
  QSet<QString> rights_;
  QString refusal_;
  int columnLimit_ = 0;  // the connection's own, given back at the end
};

}  // namespace tovrin::server
