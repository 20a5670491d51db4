#include "client/bills/purchase/fuBillJHTHD.h"

#include "client/bills/form/LineColumns.h"
#include "client/bills/purchase/PurchaseFamily.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

TfrmBillJHTHD::TfrmBillJHTHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJHTHD"));
  Create();
}

const BillFormDecl& TfrmBillJHTHD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.billType = 6;
    s.fallbackTitle = QStringLiteral("进货退货单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq, Jhdd};
    s.moneySide = MoneySide::Receives;
    s.checkBeforeDraft = false;  // the stock is checked when posting only
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.header = Join({SupplierHeader(QStringLiteral("发货仓库"), true),
                     PaymentPanel(QStringLiteral("收款账户"), QStringLiteral("fkkm"), true)});
    LineSetDecl lines;
    lines.columns = [] { return Join({ReturnLineColumns(60), OrderWeightColumns()}); };
    lines.calcFamily = CalcFamily::NoFreight;
    lines.batchOnAdd = true;
    lines.pickBatch = true;
    s.lineSets = {lines};
    s.pulls = {ReceiptPull()};
    s.balance = BalanceMode::Refund;
    s.prePost = PrePostCheck::OutgoingStock;
    s.discountRateSource = kPurchaseReceipt;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(6, TfrmBillJHTHD);

}  // namespace tovrin
