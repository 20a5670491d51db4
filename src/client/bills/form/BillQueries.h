#pragma once
// The SQL texts and query parameters of the document framework, built in one
// place (through the quoting helpers) instead of inside the widgets.
#include <QString>
#include <QStringList>

namespace tovrin {
class ParamList;
}

namespace tovrin::bills {

// The partner's balances, each as the side sees it: ystotal, yftotal,
// yushoutotal, yufutotal (one row, none for an unknown partner).
QString PartnerBalanceSql(qint64 partnerId);
// The posted account rows of a document with their account names and totals.
QString AccountDetailSql(qint64 billId);
// The account rows of `type` (1 payment, 2 second payment) with their names.
QString AccountRowsSql(qint64 billId, int type);
// The discount rate of the partner's latest saved, unreversed document of a type.
QString LastDiscountRateSql(qint64 partnerId, int billType);
// A document's head record.
QString BillHeadSql(qint64 billId);
// The posted receipts and payments (types 21, 22) that settle a document.
QString SettlingPaymentsSql(qint64 billId);
// The units of a goods.
QString GoodsUnitsSql(qint64 goodsId);
// The account rows of `type` of one or more documents (ids as SQL numbers) with their absolute totals.
QString AccountAmountsSql(const QStringList& billIds, int type);
// The payment of a document.
QString BillPaymentSql(qint64 billId);
// The id of the interface account of a name ("预收账款"), as advance_id.
QString AdvanceAccountSql(const QString& interfaceName);
// A posted line's note.
QString LineCommentUpdateSql(qint64 lineId, const QString& text);

// Extra filters of the operator's scope lists.
struct ScopeFilters {
  QString partner, employee, warehouse, department, account, goods;
};
// The operator's scope lists of the document queries: wldwStr, zyStr (with
// ";candel=0"), ckStr, bmStr, kmStr and GoodsStr, each ";czy_id=<operator>"
// followed by its extra filter.
void SetOperatorScopes(ParamList& p, const QString& operatorId, const ScopeFilters& extra = {});

}  // namespace tovrin::bills
