#include "client/bills/consign/fuBillSTSHD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillSTSHD::TfrmBillSTSHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillSTSHD"));
  Create();
}

const BillFormSpec& TfrmBillSTSHD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s = CustodySpec(kConsignInReceiving, QStringLiteral("受托收货单"), true, {}, CalcFamily::Priced, false);
    s.header = CustodyHeader(QStringLiteral("发货单位"), QStringLiteral("收货仓库"));
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(45, TfrmBillSTSHD);

}  // namespace tovrin
