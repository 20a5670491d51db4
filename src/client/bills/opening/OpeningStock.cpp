#include "client/bills/opening/OpeningStock.h"

#include <QHash>
#include <QLocale>

#include "common/Numbers.h"

namespace tovrin::bills::opening {

const QStringList& TemplateCaptions() {
  static const QStringList c = {QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("批号"),
                                QStringLiteral("生产日期"), QStringLiteral("数量"),     QStringLiteral("单价")};
  return c;
}

std::vector<OpeningStockLine> OpeningStockLines(const ILineTable& t) {
  std::vector<OpeningStockLine> out;
  QHash<QString, size_t> index;
  for (int r : t.GoodsRows()) {
    OpeningStockLine l;
    l.row = r;
    l.goodsId = t.Id(QStringLiteral("goodsid"), r);
    l.ph = t.Text(QStringLiteral("ph"), r).trimmed();
    l.outDate = t.Text(QStringLiteral("outdate"), r).trimmed();
    l.yxqDate = t.Text(QStringLiteral("yxqdate"), r).trimmed();
    const double rate = t.Number(QStringLiteral("rate"), r);
    l.qty = t.Number(QStringLiteral("qty"), r) * (rate == 0 ? 1 : rate);
    l.total = Money::fromDouble(t.Number(QStringLiteral("total"), r));
    // goods kept at the average cost have one opening per warehouse, whatever batch a line names
    const bool batch = t.Text(QStringLiteral("costmode"), r).trimmed().toInt() != 0;
    const QString key = QString::number(l.goodsId) +
                        (batch ? QChar(u'\x1f') + l.ph + QChar(u'\x1f') + l.outDate + QChar(u'\x1f') + l.yxqDate : QString());
    if (auto it = index.constFind(key); it != index.cend()) {
      OpeningStockLine& sum = out[*it];
      sum.qty += l.qty;
      sum.total += l.total;
      continue;
    }
    index.insert(key, out.size());
    out.push_back(l);
  }
  for (OpeningStockLine& l : out) l.qty = RoundQty(l.qty);
  return out;
}

ParamList OpeningStockParams(const OpeningStockLine& l, qint64 warehouseId) {
  ParamList p;
  p.setValue(QStringLiteral("goodsid"), l.goodsId);
  p.setValue(QStringLiteral("stockid"), warehouseId);
  p.setEscaped(QStringLiteral("ph"), l.ph);
  p.setEscaped(QStringLiteral("outdate"), l.outDate);
  p.setValue(QStringLiteral("Qty"), l.qty);
  p.setValue(QStringLiteral("Total"), l.total.toString());
  p.setEscaped(QStringLiteral("yxqDate"), l.yxqDate);
  return p;
}

namespace {
double Number4(const QString& text) {
  bool ok = false;
  const double d = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok ? RoundTo(d, 4) : 0;
}
}  // namespace

std::vector<TemplateRow> TemplateRows(const std::vector<QStringList>& sheet) {
  std::vector<TemplateRow> out;
  for (size_t i = 1; i < sheet.size() && i < size_t(kTemplateLastRow); ++i) {
    const QStringList& c = sheet[i];
    TemplateRow r;
    r.sheetRow = int(i) + 1;
    r.code = c.value(0).trimmed();
    r.name = c.value(1).trimmed();
    if (r.code.isEmpty() && r.name.isEmpty()) break;
    r.ph = c.value(2).trimmed();
    r.outDate = c.value(3).trimmed();
    r.qty = Number4(c.value(4));
    r.price = Number4(c.value(5));
    out.push_back(r);
  }
  return out;
}

}  // namespace tovrin::bills::opening
