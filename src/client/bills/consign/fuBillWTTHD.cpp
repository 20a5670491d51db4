#include "client/bills/consign/fuBillWTTHD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillWTTHD::TfrmBillWTTHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWTTHD"));
  Create();
}

const BillFormDecl& TfrmBillWTTHD::Decl() const {
  static const BillFormDecl decl = [] {
    CustodyLineDecl lines;
    lines.costTags = false;  // sales values
    lines.gifts = true;
    lines.batchIdAfterUnit = true;
    BillFormDecl s = CustodyDecl(kConsignOutReturn, QStringLiteral("委托退货单"), false, lines, CalcFamily::Priced, true);
    s.lineSets[0].pickerBillDate = true;
    s.header = CustodyHeader(QStringLiteral("发货单位"), QStringLiteral("收货仓库"));
    s.lineSets[0].pickerWarehouse = kConsignedOut;
    s.pulls = {HandoverPull(kConsignOutShipment, true)};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(47, TfrmBillWTTHD);

}  // namespace tovrin
