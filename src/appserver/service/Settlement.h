#pragma once
// The settlement of receipts (21) and payments (22) against the partner's
// open documents: what is still open on a document, the refusal of an
// over-allocation, and the re-settlement of a posted receipt or payment in
// one request. Internal to src/appserver/service.
#include <QString>
#include <vector>

struct sqlite3;

namespace tovrin::server::bills::detail {

inline constexpr int kReceipt = 21, kPayment = 22;
inline bool IsSettling(int type) { return type == kReceipt || type == kPayment; }

// One settled document of a receipt or payment.
struct SettledRow {
  qint64 document = 0;  // s_id
  double total = 0;     // the amount settled on it
};

// What is open on a posted document for settlement: its amount less the
// discount and what was paid at once, less what posted receipts and
// payments other than `except` settled on it.
double OpenAmount(sqlite3* db, qint64 document, qint64 except);

// Refuses a settlement that does not fit: a document that is not the
// partner's posted, unreversed document of the type's side, an amount
// beyond what is open on it (or of the other sign), or, unless the
// remainder goes to the advance (toAdvance), a settled total above the
// document amount (accounts and discount).
void CheckSettlement(sqlite3* db, int type, qint64 self, qint64 partner, double documentAmount,
                     const std::vector<SettledRow>& rows, bool toAdvance);

}  // namespace tovrin::server::bills::detail

namespace tovrin {
class DataSet;
}

namespace tovrin::server::bills {

// Replaces the settlement of a posted receipt or payment in one go: the
// old settlement is taken back exactly as posting made it, the rows of
// `rows` (s_id, Total, comment; rows without a document or amount left
// out) are checked as a save checks them and posted. A refusal changes
// nothing (the caller's transaction).
void Resettle(sqlite3* db, qint64 billId, const DataSet& rows, const QString& operatorId);

}  // namespace tovrin::server::bills
