#include "client/bills/consign/fuBillWTJSD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillWTJSD::TfrmBillWTJSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWTJSD"));
  Create();
}

const BillFormDecl& TfrmBillWTJSD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = SettlementDecl(kConsignOutSettlement, QStringLiteral("委托结算单"), false, kConsignedOut);
    HeaderEditor discount = BillDiscountEditor();
    discount.tabStop = false;
    s.header = Join({CustodyHeader(QStringLiteral("结算单位"), QString()), {discount}, SettlementBlock(false)});
    s.pulls = {HandoverPull(kConsignOutShipment, false)};
    s.pulls[0].takeDiscount = true;  // 整单折扣 of the shipment
    s.singleAccountOnlyWithAmount = true;
    s.prePost = PrePostCheck::SalePrices;
    s.checkBeforeDraft = true;  // a draft gets the warnings of option 2035
    s.printsAccountRows = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(44, TfrmBillWTJSD);

}  // namespace tovrin
