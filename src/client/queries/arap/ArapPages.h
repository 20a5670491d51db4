#pragma once
// The receivable and payable report pages declared on the report
// framework: the balances by partner (单位应收应付, also the quick search's
// 查客户) and by employee (职员应收应付), opening the detail ledgers.
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

const StatsDecl& PartnerBalances();   // 300601
const StatsDecl& EmployeeBalances();  // 300602

}  // namespace tovrin::queries
