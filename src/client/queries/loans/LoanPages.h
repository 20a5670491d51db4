#pragma once
// The report pages over goods borrowed from partners, lent to them and at
// outside processors, declared on the report framework: what partners hold
// per goods (conditions on the page), the statistics of one loan document
// type, the processing issues and finished goods, and their ledgers.
#include <vector>

#include "client/queries/ListDecl.h"
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

// 借出商品查询 300901 and 借进商品查询 300902.
const StatsDecl& LentGoodsPage();
const StatsDecl& BorrowedGoodsPage();
// 借出单统计 .. 借转销售单统计 (300903..300905) and 借进单统计 .. 借转进货单统计
// (300906..300908), in module order.
const std::vector<const StatsDecl*>& LoanDocumentPages();
// 委外库存查询 301001, 委外领料查询 301002, 委外完工商品查询 301003.
const StatsDecl& ProcessorStockPage();
const StatsDecl& MaterialIssuePage();
const ListDecl& FinishedGoodsPage();

}  // namespace tovrin::queries
