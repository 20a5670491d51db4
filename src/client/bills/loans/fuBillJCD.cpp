#include "client/bills/loans/fuBillJCD.h"

#include "client/bills/loans/LoanFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillJCD::TfrmBillJCD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJCD"));
  Create();
}

const BillFormDecl& TfrmBillJCD::Decl() const {
  static const BillFormDecl decl = [] {
    return IssueDecl(kLendOut, QStringLiteral("借出单"), false, QStringLiteral("收货单位"));
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(38, TfrmBillJCD);

}  // namespace tovrin
