#include "client/bills/stock/fuBillBYD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillBYD::TfrmBillBYD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillBYD"));
  Create();
}

const BillFormDecl& TfrmBillBYD::Decl() const {
  static const BillFormDecl decl = [] {
    StockLineDecl lines;
    lines.batch = BatchEntry::Typed;
    lines.datesEditable = true;
    BillFormDecl s = StockDecl(kOverflowReport, QStringLiteral("报溢单"), lines, CalcFamily::AtCostPrice);
    s.header = StockHeader({QStringLiteral("收货仓库")});
    s.lineRules.expiredBatches = false;
    s.lineSets[0].auxQtyOnDoubleClick = true;  // a double click on the quantity cell opens the quantity page
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(13, TfrmBillBYD);

}  // namespace tovrin
