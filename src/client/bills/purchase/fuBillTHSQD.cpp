#include "client/bills/purchase/fuBillTHSQD.h"

#include "client/bills/form/LineColumns.h"
#include "client/bills/purchase/PurchaseFamily.h"
#include "client/common/controls/hjCommonCtrls.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

TfrmBillTHSQD::TfrmBillTHSQD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillTHSQD"));
  Create();
  // the request's default discount is set by a click, Tab passes it by
  if (ThjLabeledCurrencyEdit* d = Roles().billDiscount) d->editor()->setFocusPolicy(Qt::ClickFocus);
}

const BillFormDecl& TfrmBillTHSQD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.billType = 72;
    s.fallbackTitle = QStringLiteral("退货申请单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq, Jhdd};
    s.moneySide = MoneySide::Receives;
    s.checkBeforeDraft = false;
    s.numberRequiredOption = false;  // a request is checked without its number
    s.barcodeEntry = false;  // a request is typed, not scanned
    s.lineRules.pricesOnDraft = true;  // a request's prices are checked for drafts too
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.header = SupplierHeader(QStringLiteral("发货仓库"), true);
    LineSetDecl lines;
    // the batch is typed; the batch picker opens by a double click (goods kept by batch)
    lines.columns = [] { return ReturnLineColumns(0, BatchEntry::Typed); };
    lines.calcFamily = CalcFamily::NoFreight;
    lines.batchOnAdd = true;
    lines.pickBatch = true;
    s.lineSets = {lines};
    s.pulls = {ReceiptPull()};
    s.hiddenStatusPanels = {0, 1, 2, 3};
    s.balance = BalanceMode::None;
    s.prePost = PrePostCheck::OutgoingStock;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(72, TfrmBillTHSQD);

}  // namespace tovrin
