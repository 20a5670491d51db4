#include "client/bills/consign/fuBillSTSHD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillSTSHD::TfrmBillSTSHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillSTSHD"));
  Create();
}

const BillFormDecl& TfrmBillSTSHD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = CustodyDecl(kConsignInReceiving, QStringLiteral("受托收货单"), true, {}, CalcFamily::Priced, false);
    s.header = CustodyHeader(QStringLiteral("发货单位"), QStringLiteral("收货仓库"));
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(45, TfrmBillSTSHD);

}  // namespace tovrin
