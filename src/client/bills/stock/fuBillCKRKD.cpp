#include "client/bills/stock/fuBillCKRKD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillCKRKD::TfrmBillCKRKD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillCKRKD"));
  Create();
}

const BillFormDecl& TfrmBillCKRKD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = WarehouseDocumentDecl(kWarehouseReceipt, QStringLiteral("仓库入库单"), QStringLiteral("入库仓库"), 5);
    s.lineSets[0].pickBatch = true;  // a double click on the batch of goods kept by batch picks it
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(56, TfrmBillCKRKD);

}  // namespace tovrin
