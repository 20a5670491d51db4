#pragma once
// The statistics of one kind of sales document per goods (销售单统计,
// 销售退货单统计, 销售换货单统计, 赠送单统计) with the ledgers they drill into.
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

const StatsDecl& SaleDocStats();          // 销售单统计 30041801
const StatsDecl& SaleReturnDocStats();    // 销售退货单统计 30041802
const StatsDecl& SaleExchangeDocStats();  // 销售换货单统计 30041803
const StatsDecl& GiftIssueDocStats();     // 赠送单统计 30041804
const LedgerDecl& SaleExchangeLedger();   // 销售换货明细账本
const LedgerDecl& GiftIssueLedger();      // 赠送单明细账本

}  // namespace tovrin::queries
