#pragma once
// Text messages through the account set's HTTP gateway. The gateway account
// (sysData "短信用户名", the address "短信网关地址") and its password (kept
// apart in sysSecret, which client SQL reads as null) stay on the server:
// clients ask the server to send (p_sys_SendSms) and never see the password.
// Only the account procedure (p_sys_Up_SmsAccount) writes them. The password
// is kept only as the gateway takes it, its MD5 hex digest, never in clear.
// The request is the gateway's own form post (func=sendsms, username, the
// digest as password, mobiles, message); the address should be an https
// one, since the digest stands for the password.
//
// A send has a hard deadline and never holds a connection of the account
// set: the procedures read what they need, and the dispatcher sends after
// the request's transaction has ended (ProcContext::runAfterTransaction).
#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

namespace tovrin::server::sms {

inline const QString kUserRow = QStringLiteral("短信用户名");
inline const QString kGatewayRow = QStringLiteral("短信网关地址");
inline const QString kPasswordSecret = QStringLiteral("短信用户密码");

// The form in which the password is kept and sent.
QString PasswordDigest(const QString& password);
QByteArray RequestBody(const QString& userName, const QString& passwordDigest, const QString& mobile, const QString& message);

// What a send needs, read from the account set.
struct Account {
  QString gateway;
  QString userName;
  QString passwordDigest;
};

// Posts one message, waiting until `deadline` at most and giving up when
// `giveUp` says so; true when the reply's "errorcode" is 0. `reply` gets
// the gateway's XML, or a reply of our own when the gateway was not
// reached or did not answer in time.
bool Send(const Account& account, const QString& mobile, const QString& message, QString& reply,
          std::chrono::steady_clock::time_point deadline, const std::function<bool()>& giveUp = {});

}  // namespace tovrin::server::sms
