#pragma once
// The members of the custody family that lend, borrow and put goods out for
// processing: the documents that issue goods at their stock cost, the
// documents that give back or take back what a partner holds at the cost of
// that custody, and the conversions of borrowed or lent goods into a
// purchase or a sale.
#include "client/bills/consign/ConsignFamily.h"

namespace tovrin::bills {

inline constexpr int kBorrowIn = 35, kBorrowInReturn = 36, kBorrowToPurchase = 37, kLendOut = 38, kLendOutReturn = 39,
                     kLendToSale = 40, kMaterialIssue = 53, kMaterialReturn = 54;
// The goods picker's warehouse for what a partner holds of a custody kind.
inline constexpr int kBorrowedIn = -1, kLentOut = -2, kAtProcessor = -5;

// Goods leaving the header warehouse for a partner at their stock cost (the
// line's own warehouse when it has one): price and amount are not typed nor
// checked, the batch is picked, another warehouse recomputes every line;
// the goods picker is given no partner.
BillFormDecl IssueDecl(int billType, const QString& title, bool payable, const QString& partnerCaption);

// Goods going back to, or coming back from, the partner who holds them under
// the custody of the picker warehouse `custody` (kBorrowedIn ...): pulled
// from the open documents of `sourceType`, each line valued at the cost of
// that custody; batches typed or picked as `batch`; without `secondUnit` no
// secondary-unit quantity. Price and amount are not typed; another warehouse
// recomputes every line.
BillFormDecl CustodyReturnDecl(int billType, const QString& title, bool payable, const QString& partnerCaption,
                               const QString& warehouseCaption, int custody, BatchEntry batch,
                               int sourceType, bool secondUnit = true);

// Borrowed or lent goods bought or sold in the end: the partner's goods of
// the custody kind `custody`, pulled from `sourceType`, priced with discount
// and tax, the payment (or receipt) of the lower panel, the balance moved by
// the amount with tax less what is paid; the pull takes the source's
// whole-document discount; a sale's balance bar takes the amount with tax as
// summed, not rounded.
BillFormDecl ConversionDecl(int billType, const QString& title, bool payable, const QString& partnerCaption,
                            int custody, int sourceType);

}  // namespace tovrin::bills
