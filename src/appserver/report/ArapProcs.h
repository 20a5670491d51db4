#pragma once
// The current receivable and payable balances of the partners or the
// employees of one class level (PX_Get_DWYSYF QueryType DWYSYF,
// PX_Get_ZYYSYF QueryType ZYYSYF): the procedure of the opening-balance
// pages hands these query types over.
#include "appserver/ProcRegistry.h"

namespace tovrin::server::report {

void GetArapBalances(ProcContext& c, bool employees);

}  // namespace tovrin::server::report
