#pragma once
// Answers of opening_Procs.cpp that procedures of other files hand over to.
#include "appserver/ProcRegistry.h"

namespace tovrin::server::procs {

// PX_Get_KM for the opening financial data page (期初财务数据, 资产负债表,
// 现金银行, 固定资产合计, 收入类型合计, 费用类型合计): every account of the
// kind with its opening (Total00), the months of this year (Total01..12),
// this month (fsTotal, tempTotal), the balance (Total), its class path
// name and interface name. False for other query types.
bool AnswerKmPage(ProcContext& c);

// P_JXC_Get_Base for the move tool (WLDW, SP, ZY, CK, BM): the members of
// a class or a quick find with their level and class path name. False for
// other query types.
bool AnswerBaseList(ProcContext& c);

}  // namespace tovrin::server::procs
