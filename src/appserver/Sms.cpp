#include "appserver/Sms.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include "common/Helpers.h"

namespace tovrin::server::sms {

namespace {
QString OwnReply(const QString& description) {
  return QStringLiteral("<?xml version=\"1.0\"?><result><errorcode>-1</errorcode><errordescription>") +
         description.toHtmlEscaped() + QStringLiteral("</errordescription></result>");
}
}  // namespace

QByteArray RequestBody(const QString& userName, const QString& password, const QString& mobile, const QString& message) {
  const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
  QUrlQuery q;
  auto add = [&q](const char* key, const QString& value) {
    q.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
  };
  add("func", QStringLiteral("sendsms"));
  add("username", userName);
  add("password", QString::fromLatin1(digest));
  add("smstype", QStringLiteral("0"));
  add("timerflag", QStringLiteral("0"));
  add("timertype", QStringLiteral("1"));
  add("mobiles", mobile);
  add("message", message);
  return q.query(QUrl::FullyEncoded).toLatin1();
}

bool Send(const QString& gatewayUrl, const QString& userName, const QString& password, const QString& mobile,
          const QString& message, QString& reply) {
  const QUrl url(gatewayUrl.trimmed());
  if (!url.isValid() || url.scheme().isEmpty()) {
    reply = OwnReply(QStringLiteral("短信网关地址没有设置"));
    return false;
  }
  QNetworkAccessManager net;
  QNetworkRequest req(url);
  req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  req.setTransferTimeout(20000);
  QNetworkReply* r = net.post(req, RequestBody(userName, password, mobile, message));
  QEventLoop loop;
  QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  const QByteArray body = r->readAll();
  const bool transportOk = r->error() == QNetworkReply::NoError;
  const QString transportError = r->errorString();
  r->deleteLater();
  if (!transportOk) {
    reply = OwnReply(transportError);  // the address and the error, never the request body
    return false;
  }
  reply = QString::fromUtf8(body);
  return XmlChildText(reply, QStringLiteral("errorcode")).trimmed() == QLatin1String("0");
}


}  // namespace tovrin::server::sms
