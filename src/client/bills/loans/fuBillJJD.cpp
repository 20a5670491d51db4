#include "client/bills/loans/fuBillJJD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJJD::TfrmBillJJD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJJD"));
  Create();
}

const BillFormSpec& TfrmBillJJD::Spec() const {
  static const BillFormSpec spec = [] {
    CustodyLineSpec lines;
    lines.partnerCode = false;
    BillFormSpec s = CustodySpec(kBorrowIn, QStringLiteral("借进单"), true, lines, CalcFamily::PricedOrCost, false);
    s.unitReprices = false;  // a new unit keeps the line's price
    s.header = CustodyHeader(QStringLiteral("发货单位"), QStringLiteral("收货仓库"));
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(35, TfrmBillJJD);

}  // namespace tovrin
