#pragma once
// The reports over gift contracts, inquiries, quotations and invoicing
// (ContractReports.cpp), and the order line list they share with the sales
// order queries (OrderProcs.cpp).
#include <QString>

namespace tovrin::server {
class ProcContext;
}

namespace tovrin::server::report {

// Answers the gift-contract line query of P_JXC_Get_Other (ZPHTMXCX); false
// for any other type.
bool AnswerContractQuery(ProcContext& c, const QString& queryType);
// Answers the invoicing reports of P_JXC_Get_KP (KPCX the invoices,
// DJKPQKCX / SPKPQKCX what is invoiced of each document / goods line,
// DJKPMXCX / SPKPMXCX the invoices of one document / line); false for any
// other type.
bool AnswerInvoicingReport(ProcContext& c, const QString& queryType);
// The lines of the posted orders of a type (sales orders 4, gift contracts
// 71) with what was ordered, completed, force-completed and is open, by
// ";dingdianzhuangtai=": 1 nothing delivered yet, 2 delivered in part, 3
// completed, 4 force-completed, 0 all.
void AnswerOrderLines(ProcContext& c, int orderType);

}  // namespace tovrin::server::report
