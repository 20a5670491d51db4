#include "client/bills/loans/fuBillJCHHD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJCHHD::TfrmBillJCHHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJCHHD"));
  Create();
}

const BillFormDecl& TfrmBillJCHHD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = CustodyReturnDecl(kLendOutReturn, QStringLiteral("借出还回单"), false, QStringLiteral("交货单位"),
                                       QStringLiteral("收货仓库"), kLentOut, BatchEntry::Typed, kLendOut);
    s.lineRules.pricesOnPost = false;
    s.editingNeedsPriceRight = false;  // price and amount are closed anyway
    s.lineSets[0].custodyPriceOnQtyOnly = true;  // a pulled line keeps its price until its quantity changes
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(39, TfrmBillJCHHD);

}  // namespace tovrin
