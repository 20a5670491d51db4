#pragma once
// The sales query centre's statistics pages beyond 商品销售统计: the sales
// side of the declarations the two query centres share.
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

const StatsDecl& PartnerSalesStats();         // 单位销售统计 300402
const StatsDecl& GoodsSalesReturnStats();     // 商品销售退货统计 300403
const StatsDecl& CustomerSalesReturnStats();  // 客户销售退货统计 300404

}  // namespace tovrin::queries
