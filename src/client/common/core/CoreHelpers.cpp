#include "client/common/core/CoreHelpers.h"


#include "client/common/core/AppFiles.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/IniFile.h"
#include "common/ParamList.h"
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

bool SendSms(const QString& mobile, QString& reply, const QString& message) {
  reply.clear();
  ParamList p;
  p.setEscaped(QStringLiteral("mobile"), mobile);
  p.setEscaped(QStringLiteral("message"), message);
  try {
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_SendSms"), p);
  } catch (const Error& e) {
    reply = e.message();
    return false;
  }
  return true;
}

QString GetXmlNodeText(const QString& xml, const QString& node) { return XmlChildText(xml, node); }

}  // namespace tovrin
