#include "client/bills/stock/fuBillCKCKD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillCKCKD::TfrmBillCKCKD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillCKCKD"));
  Create();
}

const BillFormDecl& TfrmBillCKCKD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = WarehouseDocumentDecl(kWarehouseIssue, QStringLiteral("仓库出库单"), QStringLiteral("出库仓库"), 1);
    s.lineSets[0].auxQtyOnDoubleClick = true;  // a double click on the quantity cell opens the quantity page
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(57, TfrmBillCKCKD);

}  // namespace tovrin
