#include "client/bills/stock/StockTakingRules.h"

#include "common/SqlText.h"

namespace tovrin::bills::stocktaking {

ParamList PostParams(qint64 sheet, const QString& operatorId, const QString& lossCode, const QString& lossName,
                     const QString& overflowCode, const QString& overflowName, bool post) {
  ParamList p;
  p.setValue(QStringLiteral("billid"), sheet);
  p.setValue(QStringLiteral("czy_id"), operatorId);
  p.setEscaped(QStringLiteral("BSDCode"), lossCode);
  p.setValue(QStringLiteral("BSDdj_type"), qint64(kLossType));
  p.setEscaped(QStringLiteral("BSD_name"), lossName);
  p.setEscaped(QStringLiteral("BYDCode"), overflowCode);
  p.setValue(QStringLiteral("BYDdj_type"), qint64(kOverflowType));
  p.setEscaped(QStringLiteral("BYD_name"), overflowName);
  if (post) p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  return p;
}

ParamList MergeParams(const QString& operatorId, const QString& operatorName, const QString& date) {
  ParamList p;
  p.setValue(QStringLiteral("itype"), QStringLiteral("1"));
  p.setValue(QStringLiteral("czy_id"), operatorId);
  p.setEscaped(QStringLiteral("BSDCode"), operatorName + QStringLiteral("合并盘点") + date);
  return p;
}

QStringList PostMessages(int result, const QString& overflowCode, const QString& lossCode) {
  if (result < 1 || result > 3) return {};
  QStringList out;
  if (result & 1) out << QStringLiteral("[盘点报溢] [") + overflowCode + QStringLiteral("] 保存成功");
  if (result & 2) out << QStringLiteral("[保存报损] [") + lossCode + QStringLiteral("] 保存成功");
  return out;
}

std::vector<qint64> MergeSelection(const std::vector<ListedSheet>& rows, QString* refusal) {
  std::vector<qint64> ids;
  qint64 warehouse = 0;
  for (const ListedSheet& r : rows) {
    if (r.mark.trimmed().isEmpty()) continue;
    if (ids.empty()) {
      warehouse = r.warehouse;
    } else if (r.warehouse != warehouse) {
      *refusal = QStringLiteral("不同仓库的盘点分表不能进行合并");
      return {};
    }
    ids.push_back(r.id);
  }
  if (ids.empty()) *refusal = QStringLiteral("请选择你要合并的盘点");
  return ids;
}

QString ToggledMark(int generated, const QString& mark, QString* refusal) {
  if (generated > 0) {
    *refusal = QStringLiteral("不能选择已过账的单据");
    return mark;
  }
  return mark.isEmpty() ? kMark : QString();
}

QString DeleteSheetsSql(const std::vector<qint64>& ids) {
  QStringList list;
  for (qint64 id : ids) list << SqlNum(id);
  const QString in = list.join(QLatin1Char(','));
  return QStringLiteral("DELETE FROM basePanDianIndex WHERE id IN (") + in + QStringLiteral(")\r\nDELETE FROM basePanDianList WHERE id IN (") +
         in + QStringLiteral(")");
}

}  // namespace tovrin::bills::stocktaking
