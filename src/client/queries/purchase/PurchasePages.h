#pragma once
// The purchase query centre's statistics pages beyond 商品进货统计, each a
// declaration on the report framework (ReportDecl.h).
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

// Which side of the trade a page shared by both query centres reports.
enum class TradeSide { Purchase, Sales };
// The partner statistics, the goods and the partner return statistics of a
// side (单位进货统计 / 单位销售统计, 商品进货退货统计 / 商品销售退货统计,
// 单位进货退货统计 / 客户销售退货统计).
StatsDecl PartnerStatsPage(TradeSide side);
StatsDecl GoodsReturnStatsPage(TradeSide side);
StatsDecl PartnerReturnStatsPage(TradeSide side);
// The exchange ledger of a side (进货换货明细账本 / 销售换货明细账本).
LedgerDecl ExchangeLedgerPage(TradeSide side);

const StatsDecl& PartnerPurchaseStats();         // 单位进货统计 300302
const StatsDecl& GoodsPurchaseReturnStats();     // 商品进货退货统计 300303
const StatsDecl& PartnerPurchaseReturnStats();   // 单位进货退货统计 300304
const StatsDecl& GiftReceiptStats();             // 获赠单统计 30031304
const StatsDecl& ReceiptStats();                 // 进货单统计 30031301
const StatsDecl& ReceiptReturnStats();           // 进货退货单统计 30031302
const StatsDecl& GoodsOrderStats();             // 商品进货订单统计 30031501
const StatsDecl& PartnerOrderStats();           // 单位进货订单统计 30031502
const StatsDecl& EmployeeOrderStats();          // 职员进货订单统计 30031503
const StatsDecl& GoodsMonthlyStats();           // 商品进货月分析 300308
const StatsDecl& PurchaseAnalysis();            // 进货统计分析 3025
const StatsDecl& PartnerPurchaseDistribution();   // 单位进货分布 300305
const StatsDecl& WarehousePurchaseDistribution(); // 仓库进货分布 300306
const StatsDecl& ExchangeStats();                // 进货换货单统计 30031303
const LedgerDecl& ExchangeLedger();              // 进货换货明细账本
const LedgerDecl& PurchaseAnalysisLedger();     // 进货统计分析明细账本
const LedgerDecl& GiftReceiptLedger();           // 获赠单明细账本

}  // namespace tovrin::queries
