#include "client/bills/loans/fuBillWWJGTLD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillWWJGTLD::TfrmBillWWJGTLD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWWJGTLD"));
  Create();
}

const BillFormSpec& TfrmBillWWJGTLD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s = CustodyReturnSpec(kMaterialReturn, QStringLiteral("委外加工退料单"), true, QStringLiteral("加工单位"),
                                       QStringLiteral("入货仓库"), kAtProcessor, BatchEntry::Typed,
                                       kMaterialIssue, false);
    s.lineRules.pricesOnPost = false;
    s.editingNeedsPriceRight = false;  // price and amount are closed anyway
    s.pulls[0].calcField = QStringLiteral("qty");  // the pulled lines are valued at what comes back
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(54, TfrmBillWWJGTLD);

}  // namespace tovrin
