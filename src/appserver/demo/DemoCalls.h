#pragma once
// The procedures and services a client calls, run on the account set the
// demonstration data fills (inside its transaction) as the administrator,
// so that openings, limits and entries go in as the pages store them.
#include <QString>
#include <memory>
#include <vector>

#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "platform/data/Value.h"

struct sqlite3;

namespace tovrin::server {
class Session;
}

namespace tovrin::server::demo {

class DemoCalls {
 public:
  DemoCalls(sqlite3* db, Session& session) : db_(db), session_(session) {}
  sqlite3* db() const { return db_; }

  // Runs the registered procedure or service ("P_JXC_INI_GoodsStock",
  // "THJService.SaveEntries") with the parameter list and the variant
  // arguments; raises tovrin::Error with its refusal. Returns its result.
  int call(const QString& name, const ParamList& params, const std::vector<Value>& data = {});
  // The same for a reading procedure: the rows it answers.
  std::unique_ptr<DataSet> rows(const QString& name, const ParamList& params);
  // Client SQL as a page sends it (ExecQuery, ExecUpdate), under the
  // server's write policy for the session's operator.
  std::unique_ptr<DataSet> query(const QString& sql);
  int update(const QString& sql);

 private:
  sqlite3* db_;
  Session& session_;
};

}  // namespace tovrin::server::demo
