#include "client/bills/form/BillQueries.h"

#include "common/ParamList.h"
#include "common/SqlText.h"

namespace tovrin::bills {

QString PartnerBalanceSql(qint64 partnerId) {
  return QStringLiteral("SELECT ystotal-yftotal as ystotal,yftotal - ystotal as yftotal,yushoutotal - "
                        "yufuTotal as yushoutotal,yufutotal - yushoutotal as yufutotal FROM baseWLDW WHERE id = ") +
         SqlNum(partnerId);
}

QString AccountDetailSql(qint64 billId) {
  return QStringLiteral("SELECT a.*,a.dbTotal - a.LendTotal AS total,b.fullname  FROM djKmDetail AS a,baseKM "
                        "AS b WHERE a.dj_state = 2 and a.km_id = b.id and a.id = ") +
         SqlNum(billId);
}

QString AccountRowsSql(qint64 billId, int type) {
  return QStringLiteral(" select b.fullname,a.dbTotal + a.LendTotal as total   FROM djKmDetail AS a,baseKM AS b "
                        "WHERE a.km_id = b.id AND a.id = ") +
         SqlNum(billId) + QStringLiteral(" AND a.type = ") + SqlNum(type);
}

QString LastDiscountRateSql(qint64 partnerId, int billType) {
  return QStringLiteral("SELECT TOP 1 a.YouHuiBiLv   FROM djIndex AS a  WHERE a.dj_state <> 0 AND a.isred = 0 "
                        "AND a.wldw_id = ") +
         SqlNum(partnerId) + QStringLiteral(" AND a.djType = ") + SqlNum(billType) + QStringLiteral(" ORDER BY a.id desc");
}

QString BillHeadSql(qint64 billId) { return QStringLiteral("select * from djindex as a where a.id = ") + SqlNum(billId); }

QString SettlingPaymentsSql(qint64 billId) {
  return QStringLiteral("SELECT a.id FROM djIndex AS a,djList AS b  WHERE a.id = b.id AND a.dj_state = 2  AND "
                        "((a.djType = 21) or (a.djtype = 22)) AND b.s_id = ") +
         SqlNum(billId);
}

QString GoodsUnitsSql(qint64 goodsId) { return QStringLiteral("SELECT * FROM baseGoodsUnit WHERE Goodsid = ") + SqlNum(goodsId); }

QString AccountAmountsSql(const QStringList& billIds, int type) {
  return QStringLiteral("SELECT *,abs(dbTotal - lendtotal) AS  total FROM djKmDetail WHERE id ") +
         (billIds.size() == 1 ? QStringLiteral("= ") + billIds.front()
                              : QStringLiteral("IN (") + billIds.join(QStringLiteral(", ")) + u')') +
         QStringLiteral(" AND type = ") + SqlNum(type);
}

QString BillPaymentSql(qint64 billId) { return QStringLiteral("SELECT sfkTotal FROM djIndex WHERE id = ") + SqlNum(billId); }

QString AdvanceAccountSql(const QString& interfaceName) {
  return QStringLiteral("SELECT dbo.fnGetInterfaceKMID(") + QuotedStr(interfaceName) + QStringLiteral(") as advance_id");
}

QString LineCommentUpdateSql(qint64 lineId, const QString& text) {
  return QStringLiteral("Update djList set comment = ") + QuotedStr(text) + QStringLiteral(" where orderid = ") +
         SqlNum(lineId);
}

void SetOperatorScopes(ParamList& p, const QString& operatorId, const ScopeFilters& extra) {
  const QString me = QStringLiteral(";czy_id=") + operatorId;
  p.setValue(QStringLiteral("wldwStr"), me + extra.partner);
  p.setValue(QStringLiteral("zyStr"), me + QStringLiteral(";candel=0") + extra.employee);
  p.setValue(QStringLiteral("ckStr"), me + extra.warehouse);
  p.setValue(QStringLiteral("bmStr"), me + extra.department);
  p.setValue(QStringLiteral("kmStr"), me + extra.account);
  p.setValue(QStringLiteral("GoodsStr"), me + extra.goods);
}

}  // namespace tovrin::bills
