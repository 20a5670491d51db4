#include "client/bills/consign/fuBillSTTJD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillSTTJD::TfrmBillSTTJD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillSTTJD"));
  Create();
}

const BillFormSpec& TfrmBillSTTJD::Spec() const {
  static const BillFormSpec spec =
      PriceAdjustmentSpec(kConsignInPriceAdjustment, QStringLiteral("受托调价单"), true, QStringLiteral("发货单位"), kConsignedIn);
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(50, TfrmBillSTTJD);

}  // namespace tovrin
