#pragma once
// The registry of stored procedures and business services of the stand-in
// server. ExecProc, ExecProcQuery, ExecService and ExecCommand look their
// handler up here by name, ignoring case; services are registered as
// "Service.Method" ("THJService.SaveToDB"), commands as "Command.<name>".
//
// Handlers register themselves from static initialisers:
//
//   TOVRIN_REGISTER_PROC("P_JXC_Get_Base", [](ProcContext& c) { ... });
//
// A handler runs inside the request's transaction: throwing tovrin::Error
// (or any exception) rolls everything back and gives the client a negative
// result with the message; setting a negative result with fail() does the
// same.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "appserver/SqlUtil.h"
#include "common/ParamList.h"
#include "platform/data/Value.h"

struct sqlite3;

namespace tovrin {
class DataSet;
}

namespace tovrin::link {
struct Request;
struct Reply;
}  // namespace tovrin::link

namespace tovrin::server {
using link::Request;
using link::Reply;

class Session;

class ProcContext {
 public:
  ProcContext(sqlite3* db, Session& session, const Request& request);

  sqlite3* db() const { return db_; }
  // A statement of the procedure's own fixed text on db(), kept prepared by
  // the connection for the next request (never client SQL: see
  // StatementCache.h). Raises Error on a prepare failure.
  Statement statement(const QString& sql) const;
  Session& session() const { return session_; }
  const Request& request() const { return request_; }
  // The parameter list the client sent (name=value lines).
  const ParamList& input() const { return input_; }
  // Value of an input key ("" when absent); required() raises Error naming
  // the key when it is absent.
  QString param(const QString& name, const QString& def = QString()) const { return input_.value(name, def); }
  QString required(const QString& name) const;
  // The operator id of the session ("" when nobody logged in).
  QString operatorId() const;
  // Variant arguments (data packets of a service call, ...).
  const std::vector<Value>& data() const;

  // ---- results
  void setResult(int result) { result_ = result; }
  int result() const { return result_; }
  // A refusal: negative result with the server's text; the transaction is
  // rolled back.
  void fail(const QString& message, int result = -1);
  // Output parameters: the returned text is the input list with these set.
  void setOutput(const QString& name, const QString& value) { outputs_.setValue(name, value); }
  void setOutput(const QString& name, qint64 value) { outputs_.setValue(name, value); }
  const ParamList& outputs() const { return outputs_; }
  // The result packet (ExecProcQuery, reading procedures).
  void setPacket(const QByteArray& packet) { packet_ = packet; }
  void setDataSet(const DataSet& ds);
  const QByteArray& packet() const { return packet_; }
  const QString& error() const { return error_; }

  // The returned text: input + outputs (only the outputs after
  // setEchoInput(false), for inputs that carry secrets).
  QString returnedText() const;
  void setEchoInput(bool on) { echoInput_ = on; }

  // Work that must not hold the account set's connection nor its
  // transaction (a call to another host): the dispatcher runs it after the
  // transaction has ended (committed when the request wrote) and the
  // connection is back, in the order given. It may set the reply's result
  // and error (a failure then undoes nothing); it must not touch db().
  using AfterTransaction = std::function<void(Reply&)>;
  void runAfterTransaction(AfterTransaction work) { after_.push_back(std::move(work)); }
  std::vector<AfterTransaction> takeAfterTransaction() { return std::move(after_); }

 private:
  sqlite3* db_;
  Session& session_;
  const Request& request_;
  ParamList input_;
  ParamList outputs_;
  int result_ = 0;
  QByteArray packet_;
  QString error_;
  bool echoInput_ = true;
  std::vector<AfterTransaction> after_;
};

using ProcHandler = std::function<void(ProcContext&)>;

class ProcRegistry {
 public:
  static ProcRegistry& instance();
  // A registry of its own (tests); the server uses instance().
  ProcRegistry();
  ~ProcRegistry();

  // Registers a handler; the name is compared ignoring case. A second
  // registration of a name keeps the first handler and is recorded:
  // checkUnique() refuses it when the server starts.
  void add(const QString& name, ProcHandler handler);
  // Puts a handler in place of the one registered under the name (a test's
  // stand-in for a server procedure); no double registration.
  void replace(const QString& name, ProcHandler handler);
  // The names registered more than once.
  QStringList duplicates() const;
  // Raises tovrin::Error naming every name registered more than once.
  void checkUnique() const;
  // An empty function when no handler has the name.
  ProcHandler find(const QString& name) const;
  bool contains(const QString& name) const { return bool(find(name)); }
  QStringList names() const;

 private:
  ProcRegistry(const ProcRegistry&) = delete;
  ProcRegistry& operator=(const ProcRegistry&) = delete;
  struct Impl;
  Impl& impl() const { return *impl_; }
  Impl* impl_;
};

// Static-initialiser helper behind TOVRIN_REGISTER_PROC.
struct ProcRegistration {
  ProcRegistration(const char* name, ProcHandler handler) {
    ProcRegistry::instance().add(QString::fromUtf8(name), std::move(handler));
  }
};

}  // namespace tovrin::server

#define TOVRIN_PROC_CAT2(a, b) a##b
#define TOVRIN_PROC_CAT(a, b) TOVRIN_PROC_CAT2(a, b)
// TOVRIN_REGISTER_PROC("name", handler) at namespace scope in a .cpp file.
#define TOVRIN_REGISTER_PROC(name, ...)                                                           \
  static const ::tovrin::server::ProcRegistration TOVRIN_PROC_CAT(tovrinProcReg_, __COUNTER__)( \
      name, __VA_ARGS__)
