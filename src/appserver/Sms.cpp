#include "appserver/Sms.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUrlQuery>

#include "appserver/net/HttpPost.h"
#include "common/Helpers.h"

namespace tovrin::server::sms {

namespace {
QString OwnReply(const QString& description) {
  return QStringLiteral("<?xml version=\"1.0\"?><result><errorcode>-1</errorcode><errordescription>") +
         description.toHtmlEscaped() + QStringLiteral("</errordescription></result>");
}
}  // namespace

QString PasswordDigest(const QString& password) {
  return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QByteArray RequestBody(const QString& userName, const QString& passwordDigest, const QString& mobile, const QString& message) {
  QUrlQuery q;
  auto add = [&q](const char* key, const QString& value) {
    q.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
  };
  add("func", QStringLiteral("sendsms"));
  add("username", userName);
  add("password", passwordDigest);
  add("smstype", QStringLiteral("0"));
  add("timerflag", QStringLiteral("0"));
  add("timertype", QStringLiteral("1"));
  add("mobiles", mobile);
  add("message", message);
  return q.query(QUrl::FullyEncoded).toLatin1();
}

bool Send(const Account& account, const QString& mobile, const QString& message, QString& reply,
          std::chrono::steady_clock::time_point deadline, const std::function<bool()>& giveUp) {
  if (account.gateway.trimmed().isEmpty()) {
    reply = OwnReply(QStringLiteral("短信网关地址没有设置"));
    return false;
  }
  const net::HttpReply r =
      net::PostForm(account.gateway, RequestBody(account.userName, account.passwordDigest, mobile, message), deadline, giveUp);
  if (!r.ok) {
    reply = OwnReply(r.error);  // the address and the error, never the request body
    return false;
  }
  if (r.status < 200 || r.status > 299) {
    reply = OwnReply(QStringLiteral("短信网关返回了错误 HTTP %1").arg(r.status));
    return false;
  }
  reply = QString::fromUtf8(r.body);
  return XmlChildText(reply, QStringLiteral("errorcode")).trimmed() == QLatin1String("0");
}

}  // namespace tovrin::server::sms
