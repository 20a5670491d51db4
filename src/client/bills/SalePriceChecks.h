#pragma once
// The price checks of a document that sells goods, before it is saved,
// without widgets: each line's discounted price against the latest
// purchase price, the stock cost and the lowest sale price of its unit.
// Gift lines and goods of type 1 are not looked at.
#include <QString>
#include <functional>

#include "client/bills/LineRules.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::bills {

// The reference prices of the examined lines: one record per line in line
// order (empty text when no line is examined).
QString SalePriceQuery(const ILineTable& lines);

// The warning lists of the query's result: kind 1 below the latest purchase
// price, 2 below the stock cost, 3 below the lowest sale price. Line i is
// compared with the next record of its own unit (the record of its unit
// and batch); a line whose unit has no record is passed over.
struct SalePriceLists {
  QString latestBuy;  // kind 1
  QString cost;       // kind 2 (refused as kind 6)
  QString lowest;     // kind 3 (refused as kind 5)
};
SalePriceLists BuildSalePriceLists(const ILineTable& lines, DataSet& result);

struct SalePriceInput {
  bool posting = false;
  bool warnings = false;    // option 2035: the three warnings
  bool mayBelowLowest = false;  // right 6013
  bool mayBelowCost = false;    // right 6017
};

struct SalePriceServices {
  std::function<void(const QString& sql, DataSet& result)> query;
  std::function<bool(int kind, const QString& list)> confirmWarning;  // ConfirmPriceWarning
};

// The warnings (with option 2035), then when posting the refusals of a
// price below the lowest sale price (without right 6013) and below the stock
// cost (without right 6017). False as soon as one stops the save.
bool CheckSalePrices(const SalePriceInput& in, const ILineTable& lines, const SalePriceServices& s);

}  // namespace tovrin::bills
