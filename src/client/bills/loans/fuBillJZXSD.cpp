#include "client/bills/loans/fuBillJZXSD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJZXSD::TfrmBillJZXSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJZXSD"));
  Create();
}

const BillFormDecl& TfrmBillJZXSD::Decl() const {
  static const BillFormDecl decl = [] {
    return ConversionDecl(kLendToSale, QStringLiteral("借转销售单"), false, QStringLiteral("结算单位"), kLentOut, kLendOut);
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(40, TfrmBillJZXSD);

}  // namespace tovrin
