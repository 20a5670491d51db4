#include "client/bills/loans/fuBillWWJGLLD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillWWJGLLD::TfrmBillWWJGLLD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWWJGLLD"));
  Create();
}

const BillFormDecl& TfrmBillWWJGLLD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = IssueDecl(kMaterialIssue, QStringLiteral("委外加工领料单"), true, QStringLiteral("加工单位"));
    s.lineSets[0].pickerBillDate = true;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(53, TfrmBillWWJGLLD);

}  // namespace tovrin
