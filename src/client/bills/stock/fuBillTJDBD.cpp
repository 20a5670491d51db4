#include "client/bills/stock/fuBillTJDBD.h"

#include "client/bills/stock/StockFamily.h"
#include "client/common/controls/hjCommonCtrls.h"

namespace tovrin {

using namespace bills;

TfrmBillTJDBD::TfrmBillTJDBD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillTJDBD"));
  Create();
}

const BillFormDecl& TfrmBillTJDBD::Decl() const {
  static const BillFormDecl decl = [] {
    StockLineDecl lines;
    lines.lineWarehouse = false;
    lines.costPrice = false;
    lines.stockColumn = true;
    BillFormDecl s = TransferDecl(kSamePriceTransfer, QStringLiteral("同价调拨单"), lines, CalcFamily::AtCost,
                                  QStringLiteral("TJDBD"), QStringLiteral("收货仓库"), QStringLiteral("发货仓库"));
    s.handlerPickerAllOption = int(Option::TransferAnyHandler);
    return s;
  }();
  return decl;
}

void TfrmBillTJDBD::FormShow() {
  TfrmBillAbstract::FormShow();
  // the goods may go to any warehouse, whatever the operator's data rights
  if (Roles().warehouse) Roles().warehouse->SetURightsLimited(!On(Option::TransferAnyWarehouse));
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(15, TfrmBillTJDBD);

}  // namespace tovrin
