#include "client/queries/stock/Picking.h"

#include <QStringList>
#include <algorithm>

#include "common/SqlText.h"

namespace tovrin::queries {

const std::vector<int>& PickingTypes() {
  static const std::vector<int> t = {6, 1, 15, 16, 43, 48, 36, 38, 53};
  return t;
}

ParamList PickingParams(const QString& begin, const QString& end, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("1"));
  p.setValue(QStringLiteral("filter"), QStringLiteral(";isbeihe=0"));
  for (const char* key : {"wldwStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(QLatin1String(key), op);
  p.setValue(QStringLiteral("zyStr"), op + QStringLiteral(";candel=0"));
  QString types = QStringLiteral(" (");
  for (int t : PickingTypes()) types += QString::number(t) + u',';
  p.setValue(QStringLiteral("djStr"), types + QStringLiteral("0) "));
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

QString PickSelection(const std::vector<qint64>& ids) {
  QString s = QStringLiteral(" (");
  for (qint64 id : ids) s += QString::number(id) + u',';
  return s + QStringLiteral(" 0)");
}

QString PickSheetSql(const QString& selection, const QString& codeCaption, const QString& nameCaption) {
  return QStringLiteral(" SELECT k.code as %1 ,k.fullname as %2 ,sum(b.BaseQty) as %3 ,sum(b.total) as %4 ,sum(b.discounttotal) as %5"
                        " ,sum(b.taxTotalSum) as %6 ,dbo.fnGetBaseGoodsFZQty(b.goodsid,0,sum(b.BaseQty),0) as %7"
                        " FROM djList AS b ,baseGoods AS k WHERE b.goodsid = k.ID AND b.id IN %8"
                        " GROUP BY b.goodsid,k.code,k.fullname,k.bz1 order by k.bz1")
      .arg(QuotedStr(codeCaption), QuotedStr(nameCaption), QuotedStr(QStringLiteral("出库数量")),
           QuotedStr(QStringLiteral("折前金额")), QuotedStr(QStringLiteral("折后金额")), QuotedStr(QStringLiteral("含税金额")),
           QuotedStr(QStringLiteral("辅助数量")), selection);
}

std::vector<qint64> DocumentsToMark(const std::vector<qint64>& ticked, const std::optional<std::vector<qint64>>& printed) {
  if (!printed) return ticked;
  std::vector<qint64> out;
  for (qint64 id : ticked)
    if (std::find(printed->begin(), printed->end(), id) != printed->end()) out.push_back(id);
  return out;
}

}  // namespace tovrin::queries
