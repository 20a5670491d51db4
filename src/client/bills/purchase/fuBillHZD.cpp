#include "client/bills/purchase/fuBillHZD.h"

#include "client/bills/form/LineColumns.h"
#include "client/bills/purchase/PurchaseFamily.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

TfrmBillHZD::TfrmBillHZD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillHZD"));
  Create();
}

const BillFormDecl& TfrmBillHZD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.billType = 59;
    s.fallbackTitle = QStringLiteral("获赠单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Jhdd};
    s.checkBeforeDraft = false;
    s.lineRules.pricesOnPost = false;
    s.lineRules.refreshCost = false;
    s.totalColumn = QString();  // the document has no total
    s.header = SupplierHeader(QStringLiteral("收货仓库"), false);
    LineSetDecl lines;
    lines.columns = [] {
      return Join({GoodsColumns(), LineWarehouseColumns(), BatchColumns(BatchEntry::Typed, true, false),
                   UnitQtyColumns(true), RetailColumns(), LineTextColumns(), SourceKeyColumns(), {PartnerCodeColumn()}});
    };
    lines.calcFamily = CalcFamily::RetailOnly;
    s.lineSets = {lines};
    PullDecl order;  // the order's quantities as they are
    order.tool = tool::Pull;
    order.sourceType = kPurchaseOrder;
    order.takes = {TakePartner(), TakeHandler(), TakeDepartment(), TakeWarehouse(true)};
    order.calcField.clear();
    s.pulls = {order};
    s.hiddenStatusPanels = {0, 1, 2, 3, 6, 7, 8, 9};  // only the cumulative payable and advance show
    s.balance = BalanceMode::None;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(59, TfrmBillHZD);

}  // namespace tovrin
