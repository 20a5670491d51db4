#pragma once
// Handing documents to other installations and to an outside finance
// package: the list and the rows of the business document export
// (PX_Get_YWDJDC, PX_Get_DCYWDJ), the voucher lines of P_JXC_Get_Other
// (QueryType DCPZ), and the import of documents (P_JXC_InertDJIndex,
// P_JXC_InertDJList, P_JXC_DJ_Post).
#include <QString>

namespace tovrin::server {
class ProcContext;
}

namespace tovrin::server::procs {

// The marks an export leaves on a document (djindex columns): the voucher
// export writes its label or the document number, the business document
// export its own text, so the two never overwrite each other.
inline const QString kVoucherMarkColumn = QStringLiteral("pz_Caption");
inline const QString kDocumentExportMarkColumn = QStringLiteral("ywdc_Caption");

// Answers the query types of P_JXC_Get_Other this area owns (DCPZ);
// false for another type.
bool AnswerExchangeQuery(ProcContext& c, const QString& upperQueryType);

}  // namespace tovrin::server::procs
