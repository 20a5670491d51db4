#include "client/queries/stock/StockLimits.h"

#include <QRegularExpression>

namespace tovrin::queries {

namespace {
QString Op(const QString& operatorId) { return QStringLiteral(";czy_id=") + operatorId; }
// A figure in at most four decimals without trailing zeros ("2.5", "100").
QString Figure(double v) { return Money::fromDouble(v).toString(4).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }
}  // namespace

QString AlarmWarehouseFragment(AlarmMode mode, const QString& warehouseKey) {
  return mode == AlarmMode::PerWarehouse ? QStringLiteral(";id=") + escapeValue(warehouseKey) + QStringLiteral(";issub=1")
                                         : QString();
}

ParamList AlarmParams(AlarmMode mode, const QString& warehouseKey, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("filter"), QStringLiteral(";bjfs=%1").arg(int(mode)));
  p.setValue(QStringLiteral("wldwStr"), Op(operatorId));
  p.setValue(QStringLiteral("zyStr"), Op(operatorId) + QStringLiteral(";candel=0"));
  p.setValue(QStringLiteral("ckStr"), Op(operatorId) + AlarmWarehouseFragment(mode, warehouseKey));
  p.setValue(QStringLiteral("bmStr"), Op(operatorId));
  p.setValue(QStringLiteral("kmStr"), Op(operatorId));
  p.setValue(QStringLiteral("GoodsStr"), QStringLiteral(";isstop=0;sptype=0") + Op(operatorId));
  return p;
}

ParamList LimitListParams(AlarmMode mode, const QString& warehouseKey, const Navigation& nav, const QString& operatorId) {
  ParamList p = AlarmParams(mode, warehouseKey, operatorId);
  p.remove(QStringLiteral("GoodsStr"));
  p.setValue(QStringLiteral("goodsStr"), QStringLiteral(";isstop=0;sptype=0") + Op(operatorId) + NavigationFragment(nav));
  return p;
}

ParamList LimitSaveParams(qint64 goodsId, qint64 warehouseId, double upper, double lower) {
  ParamList p;
  p.setValue(QStringLiteral("id"), warehouseId);
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("KCBJSZ"));
  p.setValue(QStringLiteral("filter"), QStringLiteral(";goodsid=%1;stockid=%2;warnUP=%3;warnDown=%4")
                                           .arg(goodsId)
                                           .arg(warehouseId)
                                           .arg(Figure(upper))
                                           .arg(Figure(lower)));
  return p;
}

ParamList WarnDraftParams(const std::vector<DraftRow>& rows, int type, const QString& caption, const QString& date,
                          const QString& operatorId) {
  QStringList lines;
  for (const DraftRow& r : rows) {
    if (Money::fromDouble(r.qty) == Money()) continue;
    lines << QStringLiteral("%1:%2:%3").arg(r.goodsId).arg(r.warehouseId).arg(Figure(r.qty));
  }
  ParamList p;
  if (lines.isEmpty()) return p;
  p.setValue(QStringLiteral("czy_id"), operatorId);
  p.setValue(QStringLiteral("date"), date);
  p.setValue(QStringLiteral("dj_type"), type);
  p.setEscaped(QStringLiteral("dj_name"), caption);
  p.setValue(QStringLiteral("lines"), lines.join(u','));
  return p;
}

const AlarmDecl& UpperAlarmPage() {
  static const AlarmDecl d{QStringLiteral("库存上限报警"), kUpperAlarmModule, FeaturesFromHalves(0x0402000f, 0),
                           QStringLiteral("PX_Get_KCSXBJ"), false};
  return d;
}

const AlarmDecl& LowerAlarmPage() {
  static const AlarmDecl d{QStringLiteral("库存下限报警"), kLowerAlarmModule, FeaturesFromHalves(0x0403004f, 0),
                           QStringLiteral("PX_Get_KCXXBJ"), true};
  return d;
}

}  // namespace tovrin::queries
