#include "client/common/core/CoreHelpers.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include "client/common/core/AppFiles.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin {

namespace {

double priceQuery(const QString& sql) {
  DataSet ds;
  TdmMain::instance().ExecQuery(sql, ds);
  Field* f = ds.findField("price");
  return (f && ds.recordCount() > 0) ? f->asFloat() : 0.0;
}

QString qtyText(Money qty) { return qty.toString(4); }

ConfirmDialog& negativeStockDialog() {
  static ConfirmDialog d;
  return d;
}
ConfirmDialog& priceWarningDialog() {
  static ConfirmDialog d;
  return d;
}

}  // namespace

double GetGoodsPrice(int kind, int billType, qint64 goodsId, qint64 partnerId, qint64 unitId, const QString& date) {
  return priceQuery("SELECT dbo.fnGetGoodsPrice(" + SqlNum(kind) + "," + SqlNum(billType) + "," + SqlNum(goodsId) +
                    "," + SqlNum(partnerId) + "," + SqlNum(unitId) + "," + QuotedStr(date) + ") as Price");
}

double GetCostTotal(qint64 goodsId, qint64 warehouseId, qint64 batchId, Money qty, qint64 unitId) {
  return priceQuery("SELECT dbo.fnGetCostTotal(" + SqlNum(goodsId) + "," + SqlNum(warehouseId) + "," +
                    SqlNum(batchId) + "," + qtyText(qty) + "," + SqlNum(unitId) + ") as Price");
}

double GetCostTotalOther(const QString& kind, qint64 goodsId, qint64 partnerId, Money qty) {
  return priceQuery("SELECT dbo.fnGetCostTotalOther(" + QuotedStr(kind) + "," + SqlNum(goodsId) + "," +
                    SqlNum(partnerId) + "," + qtyText(qty) + ") as Price");
}

double GetCostPrice(qint64 goodsId, qint64 warehouseId, qint64 batchId, qint64 unitId) {
  return priceQuery("SELECT dbo.fnGetCostPrice(" + SqlNum(goodsId) + "," + SqlNum(warehouseId) + "," +
                    SqlNum(batchId) + "," + SqlNum(unitId) + ") as Price");
}

QString GetInterfaceAccountQuery(const QString& name, bool withRights) {
  if (withRights) {
    return " SELECT a.* ,isnull(b.isbj,1) AS bj FROM basekm AS a LEFT JOIN baseYHZHPurview AS b ON a.id = b.id AND "
           "b.czy_id = " +
           SqlNum(CurrentUser().UserId.trimmed().toLongLong()) + " WHERE a.id = dbo.fnGetInterfaceKMID(" + QuotedStr(name) + ")";
  }
  return "select * from basekm where id = dbo.fnGetInterfaceKMID(" + QuotedStr(name) + ")";
}

bool GetInterfaceAccount(const QString& name, qint64& accountId, QString& accountName) {
  const bool withRights = Sys().SysOption(2004);
  DataSet ds;
  TdmMain::instance().ExecQuery(GetInterfaceAccountQuery(name, withRights), ds);
  accountId = 0;
  accountName.clear();
  if (ds.recordCount() > 0) {
    if (Field* f = ds.findField("id")) accountId = f->asInteger();
    if (Field* f = ds.findField("fullname")) accountName = f->asString();
  }
  if (ds.recordCount() != 1) return false;
  if (withRights) {
    Field* bj = ds.findField("bj");
    return bj && bj->asInteger() == 1;
  }
  return true;
}

void SetNegativeStockDialog(ConfirmDialog dialog) { negativeStockDialog() = std::move(dialog); }
void SetPriceWarningDialog(ConfirmDialog dialog) { priceWarningDialog() = std::move(dialog); }

bool ConfirmNegativeStock(int kind, const QString& listText) {
  if (listText.trimmed().isEmpty()) return true;
  if (kind != 0 && !Sys().SysOption(2012)) return true;
  return negativeStockDialog() ? negativeStockDialog()(kind, listText) : false;
}

bool ConfirmPriceWarning(int kind, const QString& listText) {
  if (listText.trimmed().isEmpty()) return true;
  if (kind >= 1 && kind <= 3 && !Sys().SysOption(2035)) return true;
  return priceWarningDialog() ? priceWarningDialog()(kind, listText) : false;
}

QString SmsGatewayUrl() { return ConfigIni().readString(kClientSection, "SmsGateway").trimmed(); }

QByteArray SmsRequestBody(const QString& userName, const QString& password, const QString& mobile,
                          const QString& message) {
  const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex();
  QUrlQuery q;
  auto add = [&q](const char* key, const QString& value) {
    q.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
  };
  add("func", "sendsms");
  add("username", userName);
  add("password", QString::fromLatin1(digest));
  add("smstype", "0");
  add("timerflag", "0");
  add("timertype", "1");
  add("mobiles", mobile);
  add("message", message);
  return q.query(QUrl::FullyEncoded).toLatin1();
}

bool SendSms(const QString& userName, const QString& password, const QString& mobile, QString& reply,
             const QString& message) {
  reply.clear();
  const QUrl url(SmsGatewayUrl());
  if (!url.isValid() || url.scheme().isEmpty()) {
    reply = QStringLiteral("<?xml version=\"1.0\"?><result><errorcode>-1</errorcode>"
                           "<errordescription>短信网关地址没有设置</errordescription></result>");
    return false;
  }
  QNetworkAccessManager net;
  QNetworkRequest req(url);
  req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
  req.setTransferTimeout(20000);
  QNetworkReply* r = net.post(req, SmsRequestBody(userName, password, mobile, message));
  QEventLoop loop;
  QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  const QByteArray body = r->readAll();
  const bool transportOk = r->error() == QNetworkReply::NoError;
  const QString transportError = r->errorString();
  r->deleteLater();
  if (!transportOk) {
    // the address and the error only; the request body (with the digest) is not shown
    reply = QStringLiteral("<?xml version=\"1.0\"?><result><errorcode>-1</errorcode><errordescription>") +
            transportError.toHtmlEscaped() + QStringLiteral("</errordescription></result>");
    return false;
  }
  reply = QString::fromUtf8(body);
  return GetXmlNodeText(reply, "errorcode").trimmed() == QLatin1String("0");
}

QString GetXmlNodeText(const QString& xml, const QString& node) {
  QXmlStreamReader r(xml);
  int depth = 0;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      ++depth;
      if (depth == 2 && r.name().compare(node, Qt::CaseInsensitive) == 0)
        return r.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (r.isEndElement()) {
      --depth;
    }
  }
  return QString();
}

}  // namespace tovrin
