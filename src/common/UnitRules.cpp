#include "common/UnitRules.h"

#include <cmath>

namespace tovrin {

QString CheckUnitRates(const std::vector<UnitRate>& units, int* at) {
  auto refuse = [at](int i, const QString& text) {
    if (at) *at = i;
    return text;
  };
  if (units.empty() || units.front().unit.trimmed().isEmpty()) return refuse(0, QStringLiteral("基本单位不能为空！"));
  if (std::abs(units.front().rate - 1) > 1e-9) return refuse(0, QStringLiteral("基本单位的换算率必须为1！"));
  for (size_t i = 1; i < units.size(); ++i) {
    const UnitRate& u = units[i];
    const int n = int(i);
    if (u.unit.trimmed().isEmpty()) return refuse(n, QStringLiteral("第%1个辅助单位的名称不能为空！").arg(i));
    if (!std::isfinite(u.rate) || !(u.rate > 0) || std::abs(u.rate - 1) < 1e-9)
      return refuse(n, QStringLiteral("辅助单位[%1]的换算率必须大于0且不等于1！").arg(u.unit.trimmed()));
  }
  for (size_t i = 1; i < units.size(); ++i) {
    const UnitRate& u = units[i];
    for (size_t j = 0; j < i; ++j) {
      if (units[j].unit.trimmed().compare(u.unit.trimmed(), Qt::CaseInsensitive) == 0)
        return refuse(int(i), QStringLiteral("单位[%1]重复！").arg(u.unit.trimmed()));
      if (j > 0 && std::abs(units[j].rate - u.rate) < 1e-9)
        return refuse(int(i), QStringLiteral("单位[%1]与[%2]的换算率相同！").arg(u.unit.trimmed(), units[j].unit.trimmed()));
      if (!u.barcode.trimmed().isEmpty() && units[j].barcode.trimmed() == u.barcode.trimmed())
        return refuse(int(i), QStringLiteral("条码[%1]重复！").arg(u.barcode.trimmed()));
    }
  }
  return QString();
}

}  // namespace tovrin
