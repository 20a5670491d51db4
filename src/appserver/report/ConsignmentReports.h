#pragma once
// The custody stock of consignments, read from the posted documents: goods
// received on consignment (in: receipt 45, return 48, settlement 46, price
// adjustment 50) and goods placed with customers (out: delivery 43, return
// 47, settlement 44, price adjustment 49), per goods and partner.
#include <QString>

namespace tovrin::server::report {

// The custody moves of the posted consignment documents of a flow kind of
// the stock balance function ("st" in, "wt" out): one row per line with
// date, goodsid, wldw_id and its signed qty, total and costtotal; empty
// for the other kinds.
QString ConsignmentMovesSql(const QString& flowKind);

}  // namespace tovrin::server::report
