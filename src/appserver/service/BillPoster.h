#pragma once
// The poster of the document service: the effects of a posted document on
// stock and cost, goods held for or by partners, source orders, settled
// documents, prices offered next time and partner balances.
#include <QtGlobal>

struct sqlite3;

namespace tovrin::server::bills::detail {

// Applies the effects of document `id` with sign +1 (posting) or -1
// (reversal: stored costs are taken back exactly); ledger rows name
// `ledgerId` and carry its date.
void ApplyEffects(sqlite3* db, qint64 id, int sign, qint64 ledgerId);

}  // namespace tovrin::server::bills::detail
