#pragma once
// Text messages through the account set's HTTP gateway. The gateway account
// (sysData "短信用户名", the address "短信网关地址") and its password (kept
// apart in sysSecret, which client SQL reads as null) stay on the server:
// clients ask the server to send (p_sys_SendSms) and never see the password.
// The request is the gateway's own form post (func=sendsms, username,
// password as the MD5 hex digest the gateway asks for, mobiles, message);
// the address should be an https one, since the digest stands for the
// password.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace tovrin::server::sms {

inline const QString kUserRow = QStringLiteral("短信用户名");
inline const QString kGatewayRow = QStringLiteral("短信网关地址");
inline const QString kPasswordSecret = QStringLiteral("短信用户密码");

QByteArray RequestBody(const QString& userName, const QString& password, const QString& mobile, const QString& message);
// Posts one message; true when the reply's "errorcode" is 0. `reply` gets
// the gateway's XML, or a reply of our own when the gateway was not reached.
bool Send(const QString& gatewayUrl, const QString& userName, const QString& password, const QString& mobile,
          const QString& message, QString& reply);

}  // namespace tovrin::server::sms
