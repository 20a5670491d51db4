#pragma once
// The SQL texts and query parameters of the document framework, built in one
// place (through the quoting helpers) instead of inside the widgets.
#include <QString>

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
