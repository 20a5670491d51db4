#include "appserver/OperationLog.h"

#include <QDateTime>

#include "link/AppServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"

namespace tovrin::server {

namespace {
constexpr int kSqlShown = 200;  // characters of a client statement kept in the log
}

QString WriteLogText(const Request& r) {
  const QString name = r.name.trimmed();
  auto is = [&](const char* m) { return r.method.compare(QLatin1String(m), Qt::CaseInsensitive) == 0; };
  if (is("ExecUpdate")) {
    QString sql = name.simplified();
    if (sql.size() > kSqlShown) sql = sql.left(kSqlShown) + QStringLiteral("…");
    return QStringLiteral("修改数据[%1]").arg(sql);
  }
  if (is("ExecService")) return QStringLiteral("执行服务[%1.%2]").arg(name, r.sub.trimmed());
  if (is("ExecCommand")) return QStringLiteral("执行命令[%1]").arg(name);
  if (is("ExecProc") || is("ExecProcQuery")) {
    if (name.compare(QLatin1String("p_sys_Up_Log"), Qt::CaseInsensitive) == 0) return {};
    return QStringLiteral("执行存储过程[%1]").arg(name);
  }
  return QStringLiteral("执行[%1]").arg(r.method);
}

void WriteRequestLog(sqlite3* db, const Session& s, const Request& r) {
  const QString text = WriteLogText(r);
  if (text.isEmpty() || !s.loggedIn()) return;
  Statement st = ServerStatement(db, QStringLiteral("INSERT INTO syslog(logDateTime, logUserName, logUserId, logHostName, "
                                                   "logMacAddr, logIpAddr, logMsgType, logMsgCont) "
                                                   "VALUES(?1, ?2, ?3, ?4, '', ?5, ?6, ?7)"));
  st.bind(1, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  st.bind(2, s.operatorName());
  st.bind(3, Value(int64_t(s.operatorId().toLongLong())));
  st.bind(4, s.peerAddress.isEmpty() ? QStringLiteral("(内置)") : QStringLiteral("应用服务器"));
  st.bind(5, s.peerAddress);
  st.bind(6, kWriteLogType);
  st.bind(7, text);
  st.step();
}

}  // namespace tovrin::server
