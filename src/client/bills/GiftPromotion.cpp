#include "client/bills/GiftPromotion.h"

#include <cmath>

#include "client/bills/form/Vocabulary.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

QString GiftPromotionSql(const QDate& billDate, qint64 goods, qint64 partner) {
  const QString d = QuotedStr(FormatDate(billDate));
  const QString g = SqlNum(goods);
  return QStringLiteral("SELECT top 1 * FROM baseCuXiao AS a   WHERE a.del = 0 AND a.isstop = 0 \tAND a.ismzcx = 1      "
                        "AND a.BeginDate <= ") +
         d + QStringLiteral("\tAND a.EndDate >= ") + d + QStringLiteral("\tAND a.goodsid = ") + g +
         QStringLiteral("\tAND a.khid = (SELECT TOP 1 k.khid      "
                        "               FROM baseCuXiao AS k,baseWLDW AS m,baseWLDW AS kh "
                        "               WHERE k.del = 0 AND k.isStop = 0                  "
                        "                   AND k.khid = m.id AND m.del = 0               "
                        "\t                  AND K.goodsid = ") +
         g +
         QStringLiteral("                   AND k.ismzcx = 1                              "
                        "                   AND kh.id = ") +
         SqlNum(partner) +
         QStringLiteral("\t                  AND kh.par_jl LIKE m.par_jl + '%'           "
                        "                ORDER BY m.par_jl DESC )");
}

std::optional<GiftPromotion> ReadGiftPromotion(DataSet& ds) {
  if (!ds.active() || ds.recordCount() != 1) return std::nullopt;
  ds.first();
  auto num = [&ds](const char* f) {
    Field* fd = ds.findField(QLatin1String(f));
    return fd ? fd->asFloat() : 0.0;
  };
  Field* note = ds.findField(QStringLiteral("mzsm"));
  return GiftPromotion{num("gmsl"), num("zssl"), note ? note->asString() : QString()};
}

double GiftQuantity(const GiftPromotion& p, double qty) {
  if (!(p.buyQty > 0)) return 0;
  const double steps = std::trunc(qty / p.buyQty);
  return std::round(p.giftQty * steps * 10000.0) / 10000.0;
}

bool ApplyGiftPromotion(ILineTable& t, int row, double qty, const GiftPromotion& p) {
  if (row < 0 || row >= t.RowCount() || !t.HasGoods(row) || t.IsGift(row)) return false;
  if (!(p.buyQty > 0)) return false;
  const double gift = GiftQuantity(p, qty);
  const int next = row + 1;
  const bool ownGift = next < t.RowCount() && t.IsGift(next) &&
                       t.Id(line::GoodsId, next) == t.Id(line::GoodsId, row);
  if (gift == 0) {
    if (ownGift) t.DeleteRow(next);
    return false;
  }
  if (gift < 0) return false;
  if (!ownGift) t.InsertRow(next);
  for (const QString& f : t.FieldNames()) t.SetCell(f, next, t.Cell(f, row));
  const double price = t.Number(line::Price, row);
  t.SetCell(line::Qty, next, Value(gift));
  t.SetCell(line::Comment, next, Value(p.note));
  // RowType keeps the former price; -1 stands for 0 (as the gift toggle keeps it)
  t.SetCell(line::RowType, next, Value(price == 0 ? -1.0 : price));
  t.SetCell(line::Price, next, Value(0.0));
  t.SetCell(line::RowTypeName, next, Value(kGiftName));
  for (const QString& f : {line::LineId, line::SourceId, line::SourceLineId}) t.SetCell(f, next, Value(0));
  return true;
}

}  // namespace tovrin::bills
