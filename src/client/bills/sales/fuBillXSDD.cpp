#include "client/bills/sales/fuBillXSDD.h"

#include "client/bills/sales/SalesFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillXSDD::TfrmBillXSDD(QWidget* parent) : TfrmBillOrder(parent) {
  setObjectName(QStringLiteral("frmBillXSDD"));
  Create();
}

const BillFormSpec& TfrmBillXSDD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s = OrderSpec(kSalesOrderType, QStringLiteral("销售订单"), CustomerHeader(), QStringLiteral("收款账户"),
                               QStringLiteral("发货数量"));
    CustomerSide(s);
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(4, TfrmBillXSDD);

}  // namespace tovrin
