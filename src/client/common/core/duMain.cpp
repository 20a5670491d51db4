#include "client/common/core/duMain.h"

#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/SqlText.h"

namespace tovrin {

namespace {
constexpr int kConnectionInterval = 30000;
constexpr int kExitInterval = 500;

QString serverError(const link::Reply& reply, const QString& fallback) {
  return reply.error.isEmpty() ? fallback : reply.error;
}
}  // namespace

// Takes the one-request-at-a-time flag for one request and checks the
// connection with an echo; the flag is cleared whatever happens.
class TdmMain::Guard {
 public:
  explicit Guard(TdmMain& dm) : dm_(dm) {
    if (dm_.busy_) throw Error(kBusyText);
    if (!dm_.Connected()) throw Error(kDisconnectedText);
    dm_.busy_ = true;
    if (dm_.onRequest) dm_.onRequest(true);
    try {
      dm_.echo();
    } catch (...) {
      release();
      throw;
    }
  }
  ~Guard() { release(); }
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  void release() {
    if (!released_) {
      released_ = true;
      dm_.busy_ = false;
      if (dm_.onRequest) dm_.onRequest(false);
    }
  }
  TdmMain& dm_;
  bool released_ = false;
};

TdmMain& TdmMain::instance() {
  static TdmMain* dm = new TdmMain();  // lives until the program ends
  return *dm;
}

TdmMain::TdmMain(QObject* parent) : QObject(parent) {
  connectionTimer_.setInterval(kConnectionInterval);
  connectionTimer_.setObjectName("tmrCheckConnetion");
  connect(&connectionTimer_, &QTimer::timeout, this, &TdmMain::CheckConnectionTick);
  exitTimer_.setInterval(kExitInterval);
  exitTimer_.setObjectName("Timer1");
  connect(&exitTimer_, &QTimer::timeout, this, [this] {
    ExitBusy = false;
    exitTimer_.stop();
  });
}

TdmMain::~TdmMain() = default;

void TdmMain::Connect(std::shared_ptr<link::IAppServer> server) {
  server_ = std::move(server);
  stamps_ = {};
  if (server_) connectionTimer_.start();
}

void TdmMain::Disconnect() {
  connectionTimer_.stop();
  // a bounce guard cut short must not outlive the session (no exit would run again)
  exitTimer_.stop();
  ExitBusy = false;
  server_.reset();
}

bool TdmMain::Connected() const { return server_ && server_->connected(); }

QString TdmMain::ServerAddress() const { return server_ ? server_->address() : QString(); }

link::IAppServer& TdmMain::AppServer() {
  if (!Connected()) throw Error(kNoServerText);
  return *server_;
}

QString TdmMain::operatorId() const { return CurrentUser().UserId; }

link::Reply TdmMain::send(const link::Request& request) {
  try {
    return server_->call(request);
  } catch (const Error& e) {
    link::Reply r;
    r.result = -1;
    r.error = e.message();
    return r;
  } catch (const std::exception& e) {
    link::Reply r;
    r.result = -1;
    r.error = QString::fromUtf8(e.what());
    return r;
  }
}

// The echo before every request. A failed echo raises the disconnected text,
// so a caller never takes "nothing happened" for success.
void TdmMain::echo() {
  link::Reply r = send({"ConnectionVar", {}, {}, {}, {}});
  if (!r.ok() || !server_->connected()) {
    emit connectionLost();
    throw Error(kDisconnectedText);
  }
  ParamList p(r.text);
  echoStamps_ = p.contains("spUpdateDate") || p.contains("wldwUpdateDate");
  if (echoStamps_) {
    stamps_.goods = p.value("spUpdateDate");
    stamps_.partners = p.value("wldwUpdateDate");
    if (onStamps) onStamps(stamps_);
  }
}

void TdmMain::ExecQuery(const QString& sql, DataSet& ds) {
  Guard guard(*this);
  if (ds.active()) ds.emptyDataSet();
  link::Reply r = send({"ExecQuery", sql, {}, {}, {}});
  if (!r.ok()) throw Error(serverError(r, kEmptyPacketText));
  if (r.packet.isEmpty()) throw Error(serverError(r, kEmptyPacketText));
  ds.loadFromPacket(r.packet);
  ds.first();
}

int TdmMain::ExecUpdate(const QString& sql) {
  if (sql.trimmed().isEmpty()) throw Error(QStringLiteral("没有要执行的SQL语句"));
  Guard guard(*this);
  link::Reply r = send({"ExecUpdate", sql, {}, {}, {}});
  if (!r.ok()) throw Error(serverError(r, QStringLiteral("执行失败")));
  return r.result;
}

int TdmMain::ExecProc(const QString& proc, ParamList& params, bool raiseOnError) {
  Guard guard(*this);
  params.setValue("czy_id", operatorId());
  link::Reply r = send({"ExecProc", proc, {}, params.text(), {}});
  params.setText(r.text);
  if (!r.ok() && raiseOnError) throw Error(serverError(r, proc));
  return r.result;
}

int TdmMain::ExecProcQuery(const QString& proc, ParamList& params, DataSet& ds) {
  Guard guard(*this);
  params.setValue("czy_id", operatorId());
  link::Reply r = send({"ExecProcQuery", proc, {}, params.text(), {}});
  if (!r.ok()) throw Error(QString("ProcName:[%1]Error:[%2]").arg(proc, r.error));
  params.setText(r.text);
  if (r.packet.isEmpty()) throw Error(kEmptyPacketText);
  try {
    ds.loadFromPacket(r.packet);
  } catch (const Error& e) {
    throw Error(QString("ProcName:[%1]Error:[%2]").arg(proc, e.message()));
  }
  ds.first();
  if (ds.recordCount() == 1) {
    for (int i = 0; i < ds.fieldCount(); ++i) params.setValue(ds.field(i).name(), ds.field(i).asString());
  }
  return r.result;
}

int TdmMain::ExecService(const QString& service, const QString& method, ParamList& params, const Value& data1,
                         const Value& data2, const Value& data3) {
  if (service.trimmed().isEmpty() || method.trimmed().isEmpty())
    throw Error(QStringLiteral("服务名称和方法名称不能为空"));
  Guard guard(*this);
  params.setValue("czy_id", operatorId());
  link::Reply r = send({"ExecService", service, method, params.text(), {data1, data2, data3}});
  params.setText(r.text);
  if (!r.ok()) throw Error(serverError(r, method));
  return r.result;
}

int TdmMain::ExecCommand(const QString& command, ParamList& params) {
  if (command.trimmed().isEmpty()) throw Error(QStringLiteral("服务名称和方法名称不能为空"));
  Guard guard(*this);
  params.setValue("czy_id", operatorId());
  link::Reply r = send({"ExecCommand", command, {}, params.text(), {}});
  params.setText(r.text);
  if (!r.ok()) throw Error(serverError(r, command));
  return r.result;
}

link::Reply TdmMain::Call(const link::Request& request) {
  Guard guard(*this);
  return send(request);
}

bool TdmMain::BeginExit() {
  if (ExitBusy) return false;
  ExitBusy = true;
  exitTimer_.start();
  return true;
}

QString TdmMain::MessageQuery(const QString& operatorId) {
  return " SELECT * FROM sysMessage WHERE isread = 0 AND (userid = 0 OR userid = " +
         SqlNum(operatorId.trimmed().toLongLong()) + ") ORDER BY id ";
}

QString TdmMain::StampQuery() {
  return QStringLiteral(" SELECT name, sysValue FROM sysData WHERE name IN ('spUpdateDate','wldwUpdateDate') ");
}

void TdmMain::CheckConnectionTick() {
  if (busy_ || !server_) return;
  try {
    Guard guard(*this);
    link::Reply r = send({"ExecQuery", MessageQuery(operatorId()), {}, {}, {}});
    if (r.ok() && !r.packet.isEmpty()) emit messagesRead(r.packet);
    if (!echoStamps_) {
      r = send({"ExecQuery", StampQuery(), {}, {}, {}});
      if (r.ok() && !r.packet.isEmpty()) {
        DataSet ds;
        ds.loadFromPacket(r.packet);
        Field* name = ds.findField("name");
        Field* value = ds.findField("sysValue");
        if (name && value) {
          ChangeStamps s = stamps_;
          for (ds.first(); !ds.eof(); ds.next()) {
            if (name->asString().trimmed().compare("spUpdateDate", Qt::CaseInsensitive) == 0)
              s.goods = value->asString().trimmed();
            else if (name->asString().trimmed().compare("wldwUpdateDate", Qt::CaseInsensitive) == 0)
              s.partners = value->asString().trimmed();
          }
          stamps_ = s;
          if (onStamps && (!s.goods.isEmpty() || !s.partners.isEmpty())) onStamps(stamps_);
        }
      }
    }
  } catch (const Error&) {
    // a lost connection was reported through connectionLost
  }
}

}  // namespace tovrin
