#include "client/bills/stock/fuBillTJDBD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillTJDBD::TfrmBillTJDBD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillTJDBD"));
  Create();
}

const BillFormSpec& TfrmBillTJDBD::Spec() const {
  static const BillFormSpec spec = [] {
    StockLineSpec lines;
    lines.lineWarehouse = false;
    lines.costPrice = false;
    lines.stockColumn = true;
    return TransferSpec(kSamePriceTransfer, QStringLiteral("同价调拨单"), lines, CalcFamily::AtCost, QStringLiteral("TJDBD"),
                        QStringLiteral("收货仓库"), QStringLiteral("发货仓库"));
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(15, TfrmBillTJDBD);

}  // namespace tovrin
