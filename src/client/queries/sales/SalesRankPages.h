#pragma once
// The sales rankings (商品/客户/职员/部门/仓库/地区销售排行榜), the two-period
// comparisons (商品/客户销售对比分析) and 销售统计分析 with its ledger.
#include "client/queries/ListDecl.h"

namespace tovrin::queries {

// The five rankings over a class tree: goods, customers, employees, departments, warehouses.
const std::vector<const StatsDecl*>& SalesRankingPages();
const ListDecl& RegionRanking();            // 地区销售排行榜 30040606
// What a ranking derives: prices, discount, margin, margin rate and the two
// shares; `roundMargin` rounds the margin to the money decimals.
RowFigures RankingFigures(bool roundMargin, bool rateAndShares = true);

const StatsDecl& GoodsSalesComparison();    // 商品销售对比分析 300422
const StatsDecl& CustomerSalesComparison(); // 客户销售对比分析 300423
const StatsDecl& SalesAnalysis();           // 销售统计分析 3026
const LedgerDecl& SalesAnalysisLedger();    // 销售统计分析明细账本

}  // namespace tovrin::queries
