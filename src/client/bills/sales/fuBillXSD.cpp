#include "client/bills/sales/fuBillXSD.h"

#include "client/bills/form/LineColumns.h"
#include "client/bills/sales/SalesFamily.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

TfrmBillXSD::TfrmBillXSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillXSD"));
  Create();
}

const BillFormDecl& TfrmBillXSD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.billType = kSale;
    s.fallbackTitle = QStringLiteral("销售单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq, Jhdd};
    CustomerSide(s);
    s.checkBeforeDraft = false;  // the stock is checked when posting only
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.header = Join({CustomerHeader(), {DueDateEditor(QStringLiteral("收款日期"))},
                     PaymentPanel(QStringLiteral("收款账户"), QStringLiteral("fkkm"), true)});
    LineSetDecl lines;
    lines.columns = [] { return Join({ReturnLineColumns(60), OrderWeightColumns()}); };
    lines.calcFamily = CalcFamily::NoFreight;
    lines.batchOnAdd = true;
    lines.pickBatch = true;
    s.lineSets = {lines};
    s.pulls = {PullOfItsOwn(tool::Pull, kSalesOrderType, PullOrdersIntoSale)};
    s.prePost = PrePostCheck::OutgoingStock;
    s.discountRateSource = kSale;
    s.partnerChangeDropsSources = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(1, TfrmBillXSD);

}  // namespace tovrin
