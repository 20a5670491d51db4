#include "client/bills/sales/fuBillXSDD.h"

#include "client/bills/sales/SalesFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillXSDD::TfrmBillXSDD(QWidget* parent) : TfrmBillOrder(parent) {
  setObjectName(QStringLiteral("frmBillXSDD"));
  Create();
}

const BillFormDecl& TfrmBillXSDD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = OrderDecl(kSalesOrderType, QStringLiteral("销售订单"), CustomerHeader(), QStringLiteral("收款账户"),
                               QStringLiteral("发货数量"));
    CustomerSide(s);
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(4, TfrmBillXSDD);

}  // namespace tovrin
