#pragma once
// The server's own lines of the operation log (syslog): every request that
// wrote to the account set leaves one line naming the operator, the client's
// address and what was called, written in the request's own transaction (a
// write that is rolled back leaves no line). The client's lines of menu calls
// and windows (p_sys_Up_Log) are not logged again.
#include <QString>

struct sqlite3;

namespace tovrin::link {
struct Request;
}  // namespace tovrin::link

namespace tovrin::server {
using link::Request;

class Session;

// The log text of a write request ("执行服务[THJService.SaveToDB]", ...);
// empty when the request is not logged.
QString WriteLogText(const Request& request);
// The message type of the server's lines (the client writes 0 to 2).
inline const QString kWriteLogType = QStringLiteral("3");

// Adds the line of a write request; raises Error when the insert fails.
void WriteRequestLog(sqlite3* db, const Session& session, const Request& request);

}  // namespace tovrin::server
