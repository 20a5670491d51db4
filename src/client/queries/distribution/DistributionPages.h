#pragma once
// The distribution reports: 配送商品统计 (4506) with its ledger, and the
// document lists 配送申请查询 (4504) and 配送验收查询 (4505).
#include "client/queries/DocLinesDecl.h"
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

const StatsDecl& DistributedGoodsStats();    // 配送商品统计 4506
const LedgerDecl& DistributedGoodsLedger();  // 配送商品明细账本
const DocLinesDecl& DistributionRequestList();  // 配送申请查询 4504
const DocLinesDecl& DistributionNoteList();     // 配送验收查询 4505
// Sub rights of 配送申请查询 (the request's own module 4501 shows 添加 and 修改).
namespace RequestListRight {
inline const QString ForceComplete = QStringLiteral("01");
inline const QString Delete = QStringLiteral("02");
inline const QString Print = QStringLiteral("03");
}  // namespace RequestListRight

}  // namespace tovrin::queries
