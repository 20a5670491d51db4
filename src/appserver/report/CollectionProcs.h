#pragma once
// Pieces the collection statistics share with the partner reconciliation.
#include <QString>

namespace tovrin::server {
class ProcContext;
}

namespace tovrin::server::report {

// +1 / -1 by how a document type (an SQL expression) moves a receivable.
QString ReceivableDirection(const QString& type);
// PX_Get_WLDWHKTJ of a level, list or quick find of partners: one row per
// partner or class with the collection figures (CollectionReports.cpp).
void CollectionsByPartner(ProcContext& c);
// PX_Get_WLDWHKTJ naming one partner (";id=N", N and its subtree; zyStr an
// employee), the reconciliation's summary: the same figures from the same
// flows as a partner's row of the statistics, so both pages agree.
void CollectionsOfOnePartner(ProcContext& c);

}  // namespace tovrin::server::report
