#pragma once
// The interface of the application server as the client sees it. Every call
// is one Request and one Reply; the in-process server and the TCP client both
// implement IAppServer, and AppServerApi gives the methods their typed form.
// The client's data module calls nothing else of the server.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "platform/data/Value.h"

namespace tovrin::link {

struct Request {
  QString method;           // "ExecQuery", "ExecProc", "ExecService", "Login", ...
  QString name;             // procedure or service name; SQL text for ExecQuery/ExecUpdate
  QString sub;              // service method ("SaveToDB", "SaveToDraft")
  QString params;           // name=value text
  std::vector<Value> data;  // variant arguments (data packets, ...)
};

struct Reply {
  int result = 0;      // negative = failure
  QString text;        // returned name=value text (output parameters)
  QByteArray packet;   // data packet, empty when none
  QString error;       // server's error text when result < 0
  bool ok() const { return result >= 0; }
};

class IAppServer {
 public:
  virtual ~IAppServer() = default;
  virtual Reply call(const Request& request) = 0;
  // false once the connection is lost (a remote server); in-process is always up
  virtual bool connected() const = 0;
  virtual QString address() const = 0;  // "(内置)" or host:port
};

// Typed methods over an IAppServer (no checks or retries: the data module
// adds those).
class AppServerApi {
 public:
  explicit AppServerApi(IAppServer& s) : s_(s) {}

  Reply connectionVar() { return s_.call({QStringLiteral("ConnectionVar"), {}, {}, {}, {}}); }  // echo
  Reply getServerConf() { return s_.call({QStringLiteral("GetServerConf"), {}, {}, {}, {}}); }
  Reply getProfileList() { return s_.call({QStringLiteral("GetProfileList"), {}, {}, {}, {}}); }
  Reply createProfile(const QString& params) { return s_.call({QStringLiteral("CreateProfile"), {}, {}, params, {}}); }
  Reply deleteProfile(const QString& profile) { return s_.call({QStringLiteral("DeleteProfile"), profile, {}, {}, {}}); }
  Reply getProfileUserInfo(const QString& profile) { return s_.call({QStringLiteral("GetProfileUserInfo"), profile, {}, {}, {}}); }
  Reply initDataBase(const QString& profile) { return s_.call({QStringLiteral("InitDataBase"), profile, {}, {}, {}}); }
  Reply login(const QString& params) { return s_.call({QStringLiteral("Login"), {}, {}, params, {}}); }
  Reply execQuery(const QString& sql) { return s_.call({QStringLiteral("ExecQuery"), sql, {}, {}, {}}); }
  Reply execUpdate(const QString& sql) { return s_.call({QStringLiteral("ExecUpdate"), sql, {}, {}, {}}); }
  Reply execProc(const QString& proc, const QString& params) { return s_.call({QStringLiteral("ExecProc"), proc, {}, params, {}}); }
  Reply execProcQuery(const QString& proc, const QString& params) {
    return s_.call({QStringLiteral("ExecProcQuery"), proc, {}, params, {}});
  }
  Reply execService(const QString& service, const QString& method, const QString& params,
                    std::vector<Value> data) {
    return s_.call({QStringLiteral("ExecService"), service, method, params, std::move(data)});
  }
  Reply execCommand(const QString& command, const QString& params) {
    return s_.call({QStringLiteral("ExecCommand"), command, {}, params, {}});
  }
  Reply backupProfile(const QString& profile) { return s_.call({QStringLiteral("BackupProfile"), profile, {}, {}, {}}); }
  Reply getProfileBackups(const QString& profile) { return s_.call({QStringLiteral("GetProfileBackups"), profile, {}, {}, {}}); }
  Reply restoreProfile(const QString& profile, const QString& backup) {
    return s_.call({QStringLiteral("RestoreProfile"), profile, backup, {}, {}});
  }
  // Forms with a parameter list: DeleteProfile takes "Password" (the
  // administrator's); BackupProfile "backFileName" and "kind" (1: the file's
  // bytes come back in the reply's packet); RestoreProfile "kind" (1: the
  // file's bytes in data[0]).
  Reply deleteProfile(const QString& profile, const QString& params) {
    return s_.call({QStringLiteral("DeleteProfile"), profile, {}, params, {}});
  }
  Reply backupProfile(const QString& profile, const QString& params) {
    return s_.call({QStringLiteral("BackupProfile"), profile, {}, params, {}});
  }
  Reply restoreProfile(const QString& profile, const QString& backup, const QString& params,
                       std::vector<Value> data) {
    return s_.call({QStringLiteral("RestoreProfile"), profile, backup, params, std::move(data)});
  }
  Reply execUpgradeFile(const QString& params, const QByteArray& file) {
    return s_.call({QStringLiteral("ExecUpgradeFile"), {}, {}, params, {Value::bytes(file)}});
  }

 private:
  IAppServer& s_;
};

}  // namespace tovrin::link

// The stand-in implements the interface: its namespace takes the link's names.
namespace tovrin::server {
using namespace link;
}  // namespace tovrin::server
