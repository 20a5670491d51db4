#include "client/bills/loans/fuBillJJD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJJD::TfrmBillJJD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJJD"));
  Create();
}

const BillFormDecl& TfrmBillJJD::Decl() const {
  static const BillFormDecl decl = [] {
    CustodyLineDecl lines;
    lines.partnerCode = false;
    BillFormDecl s = CustodyDecl(kBorrowIn, QStringLiteral("借进单"), true, lines, CalcFamily::PricedOrCost, false);
    s.unitReprices = false;  // a new unit keeps the line's price
    s.header = CustodyHeader(QStringLiteral("发货单位"), QStringLiteral("收货仓库"));
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(35, TfrmBillJJD);

}  // namespace tovrin
