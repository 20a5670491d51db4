#pragma once
// The commission schemes and the commission statistics (P_JXC_Get_Other).
#include <QString>

namespace tovrin::server {
class ProcContext;
}

namespace tovrin::server::report {

// Answers the commission query types of P_JXC_Get_Other (TCFAGL the
// schemes, TCTJ the statistics per employee, SPXSTCCX one employee's goods,
// SPXSTCMX and ZYXSTCMX the brackets behind a commission); false for any
// other type.
bool AnswerCommissionQuery(ProcContext& c, const QString& queryType);

}  // namespace tovrin::server::report
