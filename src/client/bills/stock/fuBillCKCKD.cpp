#include "client/bills/stock/fuBillCKCKD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillCKCKD::TfrmBillCKCKD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillCKCKD"));
  Create();
}

const BillFormSpec& TfrmBillCKCKD::Spec() const {
  static const BillFormSpec spec =
      WarehouseDocumentSpec(kWarehouseIssue, QStringLiteral("仓库出库单"), QStringLiteral("出库仓库"), 1);
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(57, TfrmBillCKCKD);

}  // namespace tovrin
