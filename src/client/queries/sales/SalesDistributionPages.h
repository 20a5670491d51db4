#pragma once
// The sales spread over the members of a saved selection group: 单位销售分布
// (partners) and 仓库销售分布 (warehouses), before or after tax.
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

const StatsDecl& PartnerSalesDistribution();    // 单位销售分布 30040701
const StatsDecl& WarehouseSalesDistribution();  // 仓库销售分布 30040702

}  // namespace tovrin::queries
