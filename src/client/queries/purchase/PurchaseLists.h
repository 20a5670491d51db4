#pragma once
// The purchase query centre's list pages, each a declaration on the report
// framework (ListDecl.h): the recent purchase prices, the purchase lines of
// a period under two titles and the purchase order lines.
#include "client/queries/ListDecl.h"

namespace tovrin::queries {

const ListDecl& PriceFluctuation();          // 商品进价波动分析 300307
const ListDecl& GoodsPurchaseDetails();      // 商品进货明细汇总表 300310
const ListDecl& PartnerPurchaseDetails();    // 单位进货明细汇总表 300311
const ListDecl& OrderLineQuery();            // 进货订单明细查询 300316

}  // namespace tovrin::queries
