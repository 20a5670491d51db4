#pragma once
// The sales lines and documents of a period with the values the page
// completes: 商品销售明细汇总表 and 单位销售明细汇总表 (the same request, other
// columns shown), 商品销售成本表 per document with 成本明细清单, its lines.
#include "client/queries/ListDecl.h"

namespace tovrin::queries {

const ListDecl& GoodsSalesDetails();    // 商品销售明细汇总表 300410
const ListDecl& PartnerSalesDetails();  // 单位销售明细汇总表 300411
const ListDecl& SalesCostTable();       // 商品销售成本表 300412
const LedgerDecl& SalesCostLines();     // 成本明细清单

// The system option that shows the introducer's columns.
inline constexpr int kOptionIntroducer = 2037;

}  // namespace tovrin::queries
