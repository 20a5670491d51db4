#include "appserver/demo/DemoCalls.h"

#include "link/AppServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "common/Error.h"

namespace tovrin::server::demo {

namespace {

struct Answer {
  int result = 0;
  QByteArray packet;
};

Answer Run(sqlite3* db, Session& session, const QString& name, const ParamList& params, const std::vector<Value>& data) {
  const ProcHandler handler = ProcRegistry::instance().find(name);
  if (!handler) throw Error(QStringLiteral("演示数据：服务器没有[%1]").arg(name));
  Request request;
  request.name = name;
  request.params = params.text();
  request.data = data;
  ProcContext c(db, session, request);
  handler(c);
  if (c.result() < 0) throw Error(QStringLiteral("演示数据：[%1]失败：%2").arg(name, c.error()));
  return {c.result(), c.packet()};
}

}  // namespace

int DemoCalls::call(const QString& name, const ParamList& params, const std::vector<Value>& data) {
  return Run(db_, session_, name, params, data).result;
}

std::unique_ptr<DataSet> DemoCalls::rows(const QString& name, const ParamList& params) {
  auto ds = std::make_unique<DataSet>();
  ds->loadFromPacket(Run(db_, session_, name, params, {}).packet);
  return ds;
}

std::unique_ptr<DataSet> DemoCalls::query(const QString& sql) {
  auto ds = std::make_unique<DataSet>();
  ds->loadFromPacket(ClientQueryIn(db_, session_, sql).packet);
  return ds;
}

int DemoCalls::update(const QString& sql) { return ClientUpdateIn(db_, session_, sql).result; }

}  // namespace tovrin::server::demo
