#pragma once
// A scripted application server for the core tests: records every request
// and answers from a script keyed by method and name (procedure, SQL text or
// service), falling back to a handler and then to an empty success.
#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include "link/AppServer.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "platform/data/DataSet.h"

namespace tovrin::test {

// A packet with text columns.
inline QByteArray Rows(const QStringList& fields, const std::vector<QStringList>& rows) {
  return TextRowsPacket(fields, rows, 0);
}

inline link::Reply Ok(const QString& text = QString(), const QByteArray& packet = QByteArray(), int result = 0) {
  link::Reply r;
  r.result = result;
  r.text = text;
  r.packet = packet;
  return r;
}

inline link::Reply Fail(const QString& error, int result = -1) {
  link::Reply r;
  r.result = result;
  r.error = error;
  return r;
}

class FakeAppServer : public link::IAppServer {
 public:
  std::vector<link::Request> requests;  // every request, echoes included
  bool up = true;
  bool echoOk = true;
  QString echoText;  // e.g. "spUpdateDate=...\r\nwldwUpdateDate=..."
  std::function<link::Reply(const link::Request&)> handler;

  // The answer for method + name (replaces an earlier one).
  void script(const QString& method, const QString& name, link::Reply reply) {
    script_[method + '|' + name] = {std::move(reply)};
  }
  // Answers used in turn; the last one stays.
  void queue(const QString& method, const QString& name, link::Reply reply) {
    script_[method + '|' + name].push_back(std::move(reply));
  }

  link::Reply call(const link::Request& r) override {
    requests.push_back(r);
    if (r.method == QLatin1String("ConnectionVar")) return echoOk ? Ok(echoText) : Fail("echo failed");
    auto it = script_.find(r.method + '|' + r.name);
    if (it != script_.end() && !it->second.empty()) {
      link::Reply reply = it->second.front();
      if (it->second.size() > 1) it->second.pop_front();
      return reply;
    }
    if (handler) return handler(r);
    return Ok();
  }
  bool connected() const override { return up; }
  QString address() const override { return kEmbeddedServer; }

  // The requests other than the echo.
  std::vector<link::Request> calls() const {
    std::vector<link::Request> out;
    for (const auto& r : requests)
      if (r.method != QLatin1String("ConnectionVar")) out.push_back(r);
    return out;
  }
  QStringList callNames() const {
    QStringList out;
    for (const auto& r : calls()) out << r.method + ":" + r.name;
    return out;
  }
  int echoCount() const {
    int n = 0;
    for (const auto& r : requests) n += r.method == QLatin1String("ConnectionVar");
    return n;
  }

 private:
  std::map<QString, std::deque<link::Reply>> script_;
};

// Connects the data module to a fresh fake and logs operator `id` in
// (without a server login) for the length of a test.
class FakeSession {
 public:
  explicit FakeSession(const QString& userId = "5", const QString& profile = "demo")
      : server(std::make_shared<FakeAppServer>()) {
    TdmMain::instance().Connect(server);
    TLoginedUser& u = CurrentUser();
    u.clear();
    u.UserId = userId;
    u.UserName = "tester";
    u.ProfileName = profile;
    u.LoggedIn = true;
  }
  ~FakeSession() {
    TdmMain::instance().Disconnect();
    TdmMain::instance().onRequest = nullptr;
    CurrentUser().clear();
  }
  FakeAppServer& fake() { return *server; }
  std::shared_ptr<FakeAppServer> server;
};

}  // namespace tovrin::test
