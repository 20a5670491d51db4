#include "client/bills/loans/fuBillJJHCD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJJHCD::TfrmBillJJHCD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJJHCD"));
  Create();
}

const BillFormDecl& TfrmBillJJHCD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = CustodyReturnDecl(kBorrowInReturn, QStringLiteral("借进还出单"), true, QStringLiteral("收货单位"),
                                       QStringLiteral("发货仓库"), kBorrowedIn, BatchEntry::Picked, kBorrowIn);
    s.warehouseBeforeDepartment = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(36, TfrmBillJJHCD);

}  // namespace tovrin
