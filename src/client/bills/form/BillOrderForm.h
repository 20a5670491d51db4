#pragma once
// The orders (purchase and sales): a form that shows how far its posted
// order was executed in its stamp.
#include <QString>

#include "client/bills/fuBillAbstract.h"

namespace tovrin {

namespace bills {
// The stamp of an order by its state: reversed and red-word stamps first,
// then "已完成" / "强制完成" by isOver, then for a posted open order
// "已发货" once goods were delivered against it, else "未完成"; "" otherwise.
QString OrderFlag(bool isRed, bool isRedWord, int isOver, int state, bool anyDelivered);

// The declaration every order shares: the partner's header with the delivery
// date, the advance paid or received with the order (option 2025 and the
// payment right), its lines with the delivered quantity under
// `deliveredCaption`; no payable or receivable, no checks before posting.
BillFormDecl OrderDecl(int billType, const QString& title, const HeaderTable& partnerHeader, const QString& payCaption,
                       const QString& deliveredCaption);
}  // namespace bills

class TfrmBillOrder : public TfrmBillAbstract {
  Q_OBJECT
 public:
  using TfrmBillAbstract::TfrmBillAbstract;
  void LoadBill() override;  // the order's stamp (OrderFlag)
};

}  // namespace tovrin
