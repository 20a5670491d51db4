#include "client/bills/purchase/fuBillJHDD.h"

#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

TfrmBillJHDD::TfrmBillJHDD(QWidget* parent) : TfrmBillOrder(parent) {
  setObjectName(QStringLiteral("frmBillJHDD"));
  Create();
}

const BillFormDecl& TfrmBillJHDD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = OrderDecl(kPurchaseOrder, QStringLiteral("进货订单"), SupplierHeader(QStringLiteral("收货仓库"), true),
                               QStringLiteral("付款账户"), QStringLiteral("到货数量"));
    s.features.insert(s.features.end(), {Jhdd, Pcxq});
    // the discount amount and the total after it show for every operator
    for (HeaderEditor& h : s.header)
      if (h.role == Role::DiscountAmount || h.role == Role::RemainingLabel) h.shown.costVisible = false;
    // an inquiry's lines; a sales order's goods ordered without its price, marked with its number
    PullDecl inquiry;
    inquiry.tool = tool::Pull;
    inquiry.sourceType = kInquiry;
    inquiry.takes = {TakePartner(), TakeHandler()};
    PullDecl salesOrder;
    salesOrder.tool = tool::SecondPull;
    salesOrder.sourceType = kSalesOrder;
    salesOrder.partnerRequired = false;
    salesOrder.takes = {TakeHandler(), TakeDepartment(), TakeWarehouse(true)};
    salesOrder.takeDiscount = true;
    salesOrder.hiddenWhenReadOnly = true;
    salesOrder.eachLine = [](TfrmBillAbstract& f, int row, DataSet& head) {
      f.Lines().SetCell(line::Price, row, Value(0));
      f.Lines().SetCell(line::FormerOrder, row, Value(head.fieldByName(QStringLiteral("code")).asString()));
    };
    s.pulls = {inquiry, salesOrder};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(8, TfrmBillJHDD);

}  // namespace tovrin
