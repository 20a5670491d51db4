#pragma once
// The sales discount statistics: one list page whose dialog chooses the rows
// (partners, departments or employees), declared on the report framework,
// with the ledger of the documents behind a row.
#include "client/queries/ListDecl.h"

namespace tovrin::queries {

const ListDecl& SalesDiscountStats();    // 销售优惠统计 300405
const LedgerDecl& SalesDiscountLedger();  // 销售优惠明细账本: the documents behind a row

}  // namespace tovrin::queries
