#pragma once
// Rights on master data per operator (goods, partners, warehouses, bank
// accounts, employees, departments): a record is barred for an operator when
// its rights table holds a row with isbj = 0 for him (procs::AllowedBy), so
// a record without a row is granted.
#include "appserver/ProcRegistry.h"

namespace tovrin::server::rights {

// P_JXC_Get_Base with QueryType SPSQ, DWSQ, CKSQ, YHZHSQ, ZYSQ, BMSQ: the
// records of one class level (bank accounts: all) with isbj for the
// operator of filter ";zy_id=". False for other query types.
bool AnswerMasterRights(ProcContext& c);

}  // namespace tovrin::server::rights
