#include "client/bills/loans/fuBillWWJGTLD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillWWJGTLD::TfrmBillWWJGTLD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWWJGTLD"));
  Create();
}

const BillFormDecl& TfrmBillWWJGTLD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = CustodyReturnDecl(kMaterialReturn, QStringLiteral("委外加工退料单"), true, QStringLiteral("加工单位"),
                                       QStringLiteral("入货仓库"), kAtProcessor, BatchEntry::Typed,
                                       kMaterialIssue, false);
    s.lineRules.pricesOnPost = false;
    s.editingNeedsPriceRight = false;  // price and amount are closed anyway
    s.pulls[0].calcField = QStringLiteral("qty");  // the pulled lines are valued at what comes back
    // the amount is asked on every change, the price follows it only with the quantity
    s.lineSets[0].custodyPriceOnQtyOnly = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(54, TfrmBillWWJGTLD);

}  // namespace tovrin
