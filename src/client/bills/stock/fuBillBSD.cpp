#include "client/bills/stock/fuBillBSD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillBSD::TfrmBillBSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillBSD"));
  Create();
}

const BillFormDecl& TfrmBillBSD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = StockDecl(kLossReport, QStringLiteral("报损单"), StockLineDecl{}, CalcFamily::AtCost);
    s.header = StockHeader({QStringLiteral("发货仓库")});
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(12, TfrmBillBSD);

}  // namespace tovrin
