#include "client/bills/consign/fuBillWTTJD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillWTTJD::TfrmBillWTTJD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWTTJD"));
  Create();
}

const BillFormDecl& TfrmBillWTTJD::Decl() const {
  static const BillFormDecl decl =
      PriceAdjustmentDecl(kConsignOutPriceAdjustment, QStringLiteral("委托调价单"), false, QStringLiteral("代销单位"), kConsignedOut);
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(49, TfrmBillWTTJD);

}  // namespace tovrin
