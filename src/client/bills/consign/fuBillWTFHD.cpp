#include "client/bills/consign/fuBillWTFHD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillWTFHD::TfrmBillWTFHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWTFHD"));
  Create();
}

const BillFormDecl& TfrmBillWTFHD::Decl() const {
  static const BillFormDecl decl = [] {
    CustodyLineDecl lines;
    lines.batch = BatchEntry::Picked;
    lines.costPrice = true;
    lines.gifts = true;
    lines.stockColumn = true;
    lines.keysWithGoods = true;
    lines.costTags = false;  // sales values
    BillFormDecl s = CustodyDecl(kConsignOutShipment, QStringLiteral("委托发货单"), false, lines, CalcFamily::Priced, true);
    s.header = CustodyHeader(QStringLiteral("收货单位"), QStringLiteral("发货仓库"));
    s.pulls = {HandoverPull(kShipmentOrders, true)};
    s.pulls[0].calcField = QStringLiteral("qty");  // the pulled lines bring their gift lines
    s.prePost = PrePostCheck::StockAndCosts;
    s.lineSets[0].giftPromotions = true;
    s.lineSets[0].recalcOnLineWarehouse = true;
    s.lineSets[0].auxQtyOnDoubleClick = false;
    s.lineSets[0].pickerBillDate = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(43, TfrmBillWTFHD);

}  // namespace tovrin
