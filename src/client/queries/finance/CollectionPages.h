#pragma once
// The collection statistics (经手人回款统计, 制单人收款统计, 往来单位回款统计),
// their drill-down pages (经手人回款详情, 职员明细账本) and the profit by
// partner, employee and department (往来单位利润表, 职员利润表, 部门利润表):
// declarations on the report framework.
#include <vector>

#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

inline constexpr int kHandlerCollectionsModule = 300611;
inline constexpr int kMakerCollectionsModule = 300612;
inline constexpr int kPartnerCollectionsModule = 300613;

const StatsDecl& HandlerCollections();
const StatsDecl& MakerCollections();
const StatsDecl& PartnerCollections();
// One employee's collections per partner, and that employee's ledger with one partner.
const LedgerDecl& HandlerCollectionDetail();
const LedgerDecl& EmployeeCollectionLedger();
// 往来单位利润表 300618, 职员利润表 300619, 部门利润表 300620.
const std::vector<StatsDecl>& ProfitPages();

// The statements of the account columns of the profit pages: the leaves
// of the income (root 3) or expense (root 4) accounts outside the type
// node (25 or 38) and the direct children of the type node, whether the
// class path starts at the root or at "0,", in the order of the class path
// as text (3,10, before 3,9,).
QString ProfitAccountsSql(int root, int typeNode);

}  // namespace tovrin::queries
