#include "client/bills/loans/fuBillJZJHD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJZJHD::TfrmBillJZJHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJZJHD"));
  Create();
}

const BillFormDecl& TfrmBillJZJHD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = ConversionDecl(kBorrowToPurchase, QStringLiteral("借转进货单"), true, QStringLiteral("发货单位"),
                                    kBorrowedIn, kBorrowIn);
    // an imported line without a price is bought at what it cost as borrowed
    s.lineSets[0].custodyPriceOnAdd = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(37, TfrmBillJZJHD);

}  // namespace tovrin
