#pragma once
// The checks before posting a document whose goods leave the stock (the
// purchase return, the manufacturer return request, the outgoing side of the
// purchase exchange), without widgets: real stock, virtual stock and the
// cost prices of the lines.
//
// The lines are summed first: per goods and warehouse, and per batch for
// goods kept by batch (costing method 1 with a batch chosen), so two lines
// of 3 do not pass against a stock of 5. Goods of type 1 (services) are not
// checked; when no line qualifies no query is sent.
#include <QString>
#include <functional>
#include <vector>

#include "client/bills/LineRules.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::bills {

struct OutgoingLine {
  int row = 0;          // the first line's number, from 1
  qint64 goodsId = 0;
  qint64 stockId = 0;   // the line's warehouse, else the header's
  qint64 batchId = 0;   // 0: all batches of the goods
  double qty = 0;       // base units (qty x rate when rate > 0), 4 decimals
};

// sign -1: the lines carry the outgoing quantities negated (the exchange's
// outgoing side); the needed quantity is the positive one.
std::vector<OutgoingLine> SumOutgoingLines(const ILineTable& lines, qint64 headerWarehouse, int sign = 1);
// The same, per batch only with byBatch (the stock upper limits sum per goods and warehouse).
std::vector<OutgoingLine> SumLinesByStock(const ILineTable& lines, qint64 headerWarehouse, int sign, bool byBatch);

// The queries over the summed lines (empty text when there is none).
QString RealStockQuery(const std::vector<OutgoingLine>& need);
QString VirtualStockQuery(const std::vector<OutgoingLine>& need);
// The shortage lists (empty when the stock suffices) from the query results.
QString RealStockShortage(const std::vector<OutgoingLine>& need, DataSet& result);
QString VirtualStockShortage(const std::vector<OutgoingLine>& need, DataSet& result);
// The cost query of the lines with goods of type other than 1 (empty when none).
QString CostPriceQuery(const ILineTable& lines, qint64 headerWarehouse);

// The consignment-out shipment's texts: the stock of every goods of the
// lines in each warehouse at once ("(0" and each line's goods), and the stock
// and virtual stock of each goods and warehouse, batches together.
QString GoodsStockQuery(const ILineTable& lines);
QString GoodsVirtualStockQuery(const std::vector<OutgoingLine>& need);
// The shortage lists of those results: the record of the goods and
// warehouse when exactly one holds them, else none (stock 0).
QString GoodsStockShortage(const std::vector<OutgoingLine>& need, DataSet& result);
QString GoodsVirtualStockShortage(const std::vector<OutgoingLine>& need, DataSet& result);

struct OutgoingCheckInput {
  bool posting = true;
  qint64 headerWarehouse = 0;
  int sign = 1;
  bool realStock = false;      // option 2012
  bool virtualStock = false;   // option 2002
  bool allowNegative = false;  // costs completed only while negative stock is allowed
  bool costsAlways = false;    // costs completed whatever the negative-stock setting
  // A line without a cost price and without stock may be given one (right
  // 6003, who sees costs); else the save is refused with the line number.
  bool mayEnterCost = true;
  // The shipment's stock steps: lines summed per goods and warehouse
  // (batches together), asked through the grouped stock texts above.
  bool byGoodsAndWarehouse = false;
};

struct OutgoingCheckServices {
  std::function<void(const QString& sql, DataSet& result)> query;
  std::function<bool(int kind, const QString& list)> confirmNegative;  // ConfirmNegativeStock
  // Asks a cost price (title "请输入成本价", the label given); false when cancelled.
  std::function<bool(const QString& label, double& value)> askCost;
  // Shows why the save stops (a line without cost, with mayEnterCost off).
  std::function<void(const QString& message)> refuse;
};

// The refusal of a line without a cost price (n from 1).
QString NoCostRefusal(int lineNumber);

// The checks in order; false as soon as the user stops.
bool CheckOutgoingStock(const OutgoingCheckInput& in, ILineTable& lines, const OutgoingCheckServices& s);

}  // namespace tovrin::bills
