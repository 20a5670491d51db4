#pragma once
// A small scripted server for the page tests: records every request and
// answers through a handler (an empty success otherwise), and a session that
// connects the data module to it with a logged-in operator.
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "link/AppServer.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "platform/data/DataSet.h"

namespace tovrin::pagestest {

// A packet of text columns.
inline QByteArray TextRows(const QStringList& fields, const std::vector<QStringList>& rows) {
  DataSet ds;
  for (const QString& f : fields) ds.addFieldDef(f, FieldType::String, 0);
  ds.createDataSet();
  for (const QStringList& r : rows) {
    std::vector<Value> values(r.begin(), r.end());
    ds.appendRecord(values);
  }
  return ds.toPacket();
}

inline link::Reply Reply(const QString& text = {}, const QByteArray& packet = {}) {
  link::Reply r;
  r.text = text;
  r.packet = packet;
  return r;
}

class PagesServer : public link::IAppServer {
 public:
  std::vector<link::Request> requests;
  std::function<link::Reply(const link::Request&)> handler;

  link::Reply call(const link::Request& r) override {
    if (r.method == QLatin1String("ConnectionVar")) return Reply();
    requests.push_back(r);
    return handler ? handler(r) : Reply();
  }
  bool connected() const override { return true; }
  QString address() const override { return kEmbeddedServer; }

  std::vector<link::Request> named(const QString& name) const {
    std::vector<link::Request> out;
    for (const auto& r : requests)
      if (r.name == name) out.push_back(r);
    return out;
  }
};

class PagesSession {
 public:
  explicit PagesSession(const QString& userId = QStringLiteral("1"))
      : server(std::make_shared<PagesServer>()) {
    TdmMain::instance().Connect(server);
    TLoginedUser& u = CurrentUser();
    u.clear();
    u.UserId = userId;
    u.UserName = QStringLiteral("测试员");
    u.ProfileName = QStringLiteral("demo");
    u.LoggedIn = true;
  }
  ~PagesSession() {
    TdmMain::instance().Disconnect();
    CurrentUser().clear();
  }
  PagesServer& fake() { return *server; }
  std::shared_ptr<PagesServer> server;
};

}  // namespace tovrin::pagestest
