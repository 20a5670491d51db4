#pragma once
// Small routines over server functions, the stock and price confirmations,
// the SMS gateway and XML reply reading.
#include <QString>
#include <functional>

#include "common/Money.h"

namespace tovrin {

// "SELECT dbo.fnGetGoodsPrice(kind,billType,goodsId,partnerId,unitId,'date') as Price"
// kind 0 price, 1 discount; date "yyyy-MM-dd". Server errors are raised.
double GetGoodsPrice(int kind, int billType, qint64 goodsId, qint64 partnerId, qint64 unitId, const QString& date);
// "SELECT dbo.fnGetCostTotal(goods,warehouse,batch,qty,unit) as Price"
double GetCostTotal(qint64 goodsId, qint64 warehouseId, qint64 batchId, Money qty, qint64 unitId);
// "SELECT dbo.fnGetCostTotalOther('kind',goods,partner,qty) as Price"
double GetCostTotalOther(const QString& kind, qint64 goodsId, qint64 partnerId, Money qty);
// "SELECT dbo.fnGetCostPrice(goods,warehouse,batch,unit) as Price"
double GetCostPrice(qint64 goodsId, qint64 warehouseId, qint64 batchId, qint64 unitId);
// The account bound to an interface name ("预付账款", ...). With option 2004
// the operator's bank-account right must allow it (bj = 1). True when exactly
// one account came back; id and name of the current row (0 / "" when none).
bool GetInterfaceAccount(const QString& name, qint64& accountId, QString& accountName);
QString GetInterfaceAccountQuery(const QString& name, bool withRights);

// The dialogs behind the confirmations come with the document framework,
// which installs them here: (kind, list query text) -> continue.
using ConfirmDialog = std::function<bool(int kind, const QString& listText)>;
void SetNegativeStockDialog(ConfirmDialog dialog);
void SetPriceWarningDialog(ConfirmDialog dialog);
// Kind 1 real stock, 0 virtual stock. True at once for an empty text, or for
// kind 1 while option 2012 is off; else the dialog decides (false without one).
bool ConfirmNegativeStock(int kind, const QString& listText);
// Kinds 1 to 8. True at once for an empty text, or for kinds 1 to 3 while
// option 2035 is off; else the dialog decides (false without one).
bool ConfirmPriceWarning(int kind, const QString& listText);

// Sends one message through the server (p_sys_SendSms: the account set's
// gateway with the account the server keeps). True when the gateway took
// it; otherwise `reply` tells why (the gateway's errordescription).
bool SendSms(const QString& mobile, QString& reply, const QString& message);
// The text of the first child of the document element with that name.
QString GetXmlNodeText(const QString& xml, const QString& node);

}  // namespace tovrin
