#include "client/bills/loans/fuBillJZXSD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJZXSD::TfrmBillJZXSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJZXSD"));
  Create();
}

const BillFormSpec& TfrmBillJZXSD::Spec() const {
  static const BillFormSpec spec = [] {
    return ConversionSpec(kLendToSale, QStringLiteral("借转销售单"), false, QStringLiteral("结算单位"), kLentOut, kLendOut);
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(40, TfrmBillJZXSD);

}  // namespace tovrin
