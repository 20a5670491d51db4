#include "appserver/ProcRegistry.h"

#include <QHash>
#include <mutex>

#include "link/AppServer.h"
#include "appserver/ServerCore.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server {

ProcContext::ProcContext(sqlite3* db, Session& session, const Request& request)
    : db_(db), session_(session), request_(request), input_(request.params) {}

QString ProcContext::required(const QString& name) const {
  if (!input_.contains(name)) throw Error(QStringLiteral("缺少参数[%1]").arg(name));
  return input_.value(name);
}

Statement ProcContext::statement(const QString& sql) const { return ServerStatement(db_, sql); }

QString ProcContext::operatorId() const { return session_.operatorId(); }
const std::vector<Value>& ProcContext::data() const { return request_.data; }

void ProcContext::fail(const QString& message, int result) {
  error_ = message;
  result_ = result < 0 ? result : -1;
}

void ProcContext::setDataSet(const DataSet& ds) { packet_ = ds.toPacket(); }

QString ProcContext::returnedText() const {
  if (!echoInput_) return outputs_.text();
  ParamList out = input_;
  out.merge(outputs_);
  return out.text();
}

struct ProcRegistry::Impl {
  mutable std::mutex mutex;
  QHash<QString, ProcHandler> handlers;  // key: lower-case name
  QHash<QString, QString> display;       // lower-case -> name as registered
  QStringList duplicates;                // names registered again
};

ProcRegistry& ProcRegistry::instance() {
  static ProcRegistry r;
  return r;
}

ProcRegistry::ProcRegistry() : impl_(new Impl) {}
ProcRegistry::~ProcRegistry() { delete impl_; }

void ProcRegistry::add(const QString& name, ProcHandler handler) {
  Impl& i = impl();
  std::lock_guard<std::mutex> lock(i.mutex);
  const QString key = name.trimmed().toLower();
  if (i.handlers.contains(key)) {
    // a second handler would silently take the first one's requests
    if (!i.duplicates.contains(name.trimmed(), Qt::CaseInsensitive)) i.duplicates << name.trimmed();
    return;
  }
  i.handlers.insert(key, std::move(handler));
  i.display.insert(key, name.trimmed());
}

void ProcRegistry::replace(const QString& name, ProcHandler handler) {
  Impl& i = impl();
  std::lock_guard<std::mutex> lock(i.mutex);
  const QString key = name.trimmed().toLower();
  i.handlers.insert(key, std::move(handler));
  i.display.insert(key, name.trimmed());
}

QStringList ProcRegistry::duplicates() const {
  Impl& i = impl();
  std::lock_guard<std::mutex> lock(i.mutex);
  return i.duplicates;
}

void ProcRegistry::checkUnique() const {
  const QStringList twice = duplicates();
  if (!twice.isEmpty())
    throw Error(QStringLiteral("存储过程重复注册：%1").arg(twice.join(QStringLiteral("、"))));
}

ProcHandler ProcRegistry::find(const QString& name) const {
  Impl& i = impl();
  std::lock_guard<std::mutex> lock(i.mutex);
  return i.handlers.value(name.trimmed().toLower());
}

QStringList ProcRegistry::names() const {
  Impl& i = impl();
  std::lock_guard<std::mutex> lock(i.mutex);
  QStringList l = i.display.values();
  l.sort(Qt::CaseInsensitive);
  return l;
}

}  // namespace tovrin::server
