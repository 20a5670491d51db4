#include "client/bills/stock/StockTakingRules.h"

#include <QSet>

#include "client/bills/LineRules.h"
#include "client/bills/StockLineRules.h"
#include "common/DateUtil.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "common/StockTakingSql.h"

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

ParamList MergeParams(const QString& operatorId, const QString& operatorName, const QString& date,
                      const std::vector<qint64>& ids) {
  ParamList p;
  p.setValue(QStringLiteral("itype"), QStringLiteral("1"));
  p.setValue(QStringLiteral("czy_id"), operatorId);
  p.setEscaped(QStringLiteral("BSDCode"), operatorName + QStringLiteral("合并盘点") + date);
  if (!ids.empty()) {
    QStringList list;
    for (qint64 id : ids) list << QString::number(id);
    p.setValue(QStringLiteral("ids"), list.join(QLatin1Char('.')));
  }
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

QString DeleteSheetSql(qint64 id) {
  return DeleteSheetsSql({id}) +
         QStringLiteral("\r\nDELETE FROM basePanDianList WHERE id NOT IN (SELECT k.id FROM basePanDianIndex AS k)");
}

QString RenameSheetSql(qint64 id, const QString& name, const QString& remark) {
  return QStringLiteral("UPDATE basePanDianIndex SET name = ") + QuotedStr(name) + QStringLiteral(", beizhu = ") + QuotedStr(remark) +
         QStringLiteral(" WHERE id = ") + SqlNum(id);
}

// ------------------------------------------------------------ sheet lines

bool CalcSheetLine(ILineTable& t, const QString& fieldName, int row, const SheetContext& c) {
  if (c.readOnly || row < 0 || row >= t.RowCount() || !t.HasGoods(row)) return false;
  const QString f = fieldName.toLower();
  // partial typing in the goods cells gives way to the goods; an emptied cell stays empty
  if (!t.Text(QStringLiteral("goodsCode"), row).isEmpty())
    t.SetCell(QStringLiteral("goodsCode"), row, t.Cell(QStringLiteral("code"), row));
  if (!t.Text(QStringLiteral("goodsname"), row).isEmpty())
    t.SetCell(QStringLiteral("goodsname"), row, t.Cell(QStringLiteral("fullname"), row));
  if (c.warehouse < 1 || !c.book) return false;
  const qint64 goods = t.Id(QStringLiteral("goodsid"), row);
  const qint64 batch = t.Id(QStringLiteral("goodspc"), row);
  double rate = t.Number(QStringLiteral("rate"), row);
  if (rate == 0) rate = 1;
  const bool stockRow = batch >= 1 || t.Text(QStringLiteral("costmode"), row).trimmed() == QLatin1String("1");
  const BookFigures b = c.book(goods, c.warehouse, batch, stockRow, FormatDate(c.sheetDate.addDays(1)));
  const double book = RoundQty(b.qty / rate);
  const double counted = f == QLatin1String("total") ? book : t.Number(QStringLiteral("pdqty"), row);
  double price = t.Number(QStringLiteral("Price"), row);
  if (book != 0) price = b.total / book;
  const double diff = counted - book;
  FollowBatchDates(t, f, row, c.today);
  t.SetCell(QStringLiteral("pdqty"), row, Value(RoundQty(counted)));
  t.SetCell(QStringLiteral("kcqty"), row, Value(book));
  t.SetCell(QStringLiteral("Price"), row, Value(RoundPrice(price)));
  t.SetCell(QStringLiteral("kcTotal"), row, Value(RoundMoney(b.total)));
  t.SetCell(QStringLiteral("ykqty"), row, Value(RoundQty(diff)));
  t.SetCell(QStringLiteral("ykTotal"), row, Value(RoundMoney(diff * price)));
  return true;
}

bool SheetCellEditable(ILineTable& t, const QString& field, int row, bool readOnly) {
  if (readOnly) return false;
  const QString f = field.toLower();
  if (f == QLatin1String("goodscode") || f == QLatin1String("goodsname")) return true;
  if (row < 0 || row >= t.RowCount() || !t.HasGoods(row)) return false;
  static const QSet<QString> ofTheBatch = {QStringLiteral("ph"), QStringLiteral("outdate"), QStringLiteral("yxqdate"),
                                           QStringLiteral("price")};
  return !(t.Id(QStringLiteral("goodspc"), row) > 0 && ofTheBatch.contains(f));
}

QStringList SheetLineStatements(const ILineTable& t, qint64 sheet) {
  const tovrin::SheetLineReader read{
      [&t](const QString& f, int row) { return t.Id(f, row); },
      [&t](const QString& f, int row) { return t.Number(f, row); },
      [&t](const QString& f, int row) { return t.Text(f, row); }};
  return tovrin::SheetLineStatements(t.GoodsRows(), read, sheet);
}

}  // namespace tovrin::bills::stocktaking
