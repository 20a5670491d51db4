#include "client/queries/purchase/Replenish.h"

#include <cmath>

#include "common/Numbers.h"

namespace tovrin::queries {

QStringList DemandBases() { return {QStringLiteral("每日销量"), QStringLiteral("库存上限"), QStringLiteral("库存下限")}; }

QString SettingsRefusal(int days) {
  return days > 0 ? QString() : QStringLiteral("需求量天数录入错误，只能大于零！");
}

ParamList ReplenishParams(const QString& warehouseKey, int basis, int days, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  const QString key = warehouseKey.trimmed().isEmpty() ? QStringLiteral("0") : warehouseKey.trimmed();
  ParamList p;
  p.setValue(QStringLiteral("wldwStr"), op);
  p.setValue(QStringLiteral("zyStr"), op);
  p.setValue(QStringLiteral("ckStr"), op + QStringLiteral(";id=") + escapeValue(key) + QStringLiteral(";issub=1;Other=1"));
  p.setValue(QStringLiteral("bmStr"), op + QStringLiteral(";Other=1"));
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("filter"), QStringLiteral(";xql=%1;day=%2").arg(basis).arg(days));
  p.setValue(QStringLiteral("GoodsStr"), op + QStringLiteral(";islist=1"));
  p.setValue(QStringLiteral("djStr"), QStringLiteral(" (0)"));
  return p;
}

double PlanFunds(double qty, double stockPrice) { return std::fabs(RoundMoney(qty * stockPrice)); }

bool PlanRatio(double qty, double demand, double* ratio) {
  if (demand == 0) return false;
  *ratio = RoundTax(qty / demand * 100);
  return true;
}

std::vector<PlanLine> DraftLines(const std::vector<PlanLine>& rows) {
  std::vector<PlanLine> out;
  for (const PlanLine& r : rows)
    if (r.goods > 0 && r.qty > 0) out.push_back(r);
  return out;
}

QString DraftRefusal(qint64 warehouse, bool warehouseIsClass) {
  // a class of warehouses holds no stock: a draft into it would be stored wrong
  if (warehouse > 0 && warehouseIsClass) return QStringLiteral("请在重新设置中选择一个补货仓库（不能是仓库类别）！");
  return {};
}

}  // namespace tovrin::queries
