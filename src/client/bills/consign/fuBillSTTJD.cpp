#include "client/bills/consign/fuBillSTTJD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillSTTJD::TfrmBillSTTJD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillSTTJD"));
  Create();
}

const BillFormDecl& TfrmBillSTTJD::Decl() const {
  static const BillFormDecl decl =
      PriceAdjustmentDecl(kConsignInPriceAdjustment, QStringLiteral("受托调价单"), true, QStringLiteral("发货单位"), kConsignedIn);
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(50, TfrmBillSTTJD);

}  // namespace tovrin
