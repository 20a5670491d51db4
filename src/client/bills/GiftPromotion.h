#pragma once
// Buy-and-gift promotions on lines of goods going to a customer, without
// widgets: the promotion query of a line, and how the gift line directly
// below the bought line follows the bought quantity.
//
// A promotion gives `giftQty` of the same goods for every full `buyQty`
// bought. The gift line is a copy of the bought line (goods, unit, batch,
// warehouse, retail price, line texts) with the gift quantity, price 0,
// "赠品", the promotion's text as its note and no line id or source keys.
// Only a gift line of the same goods right below counts as the line's gift
// line; a gift line of other goods there is left alone and the new gift
// line goes between them.
#include <QDate>
#include <QString>
#include <optional>

#include "client/bills/LineRules.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::bills {

struct GiftPromotion {
  double buyQty = 0;   // gmsl
  double giftQty = 0;  // zssl
  QString note;        // mzsm
};

// The buy-and-gift promotion of `goods` for the customer `partner` on
// `billDate`: among the promotions of the customer itself and of the
// classes above it the nearest one's partner or class is taken, and then
// only its promotions running on that date count.
QString GiftPromotionSql(const QDate& billDate, qint64 goods, qint64 partner);

// The promotion of the query's result: none unless it holds exactly one row.
std::optional<GiftPromotion> ReadGiftPromotion(DataSet& result);

// The gift quantity of `qty` bought: zssl for every full gmsl, to four
// decimals; 0 when gmsl is 0 or below (such a promotion gives nothing).
double GiftQuantity(const GiftPromotion& p, double qty);

// After the quantity `qty` of the ordinary line `row` (a gift line itself
// is never promoted): a gift quantity above 0 writes the gift line below
// (inserting it unless the row below is the line's gift line already), 0
// removes the line's gift line. True when a gift line was written; the
// caller then computes it as after a price change.
bool ApplyGiftPromotion(ILineTable& lines, int row, double qty, const GiftPromotion& p);

}  // namespace tovrin::bills
