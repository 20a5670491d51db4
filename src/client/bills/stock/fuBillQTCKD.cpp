#include "client/bills/stock/fuBillQTCKD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillQTCKD::TfrmBillQTCKD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillQTCKD"));
  Create();
  ProposeAccount(*this, QStringLiteral("其它出库费用"));
}

const BillFormDecl& TfrmBillQTCKD::Decl() const {
  static const BillFormDecl decl = [] {
    StockLineDecl lines;
    lines.stockColumn = true;
    BillFormDecl s = StockDecl(kOtherIssue, QStringLiteral("其它出库单"), lines, CalcFamily::AtCost);
    s.header = StockHeader({QStringLiteral("发货仓库"), QString(), QStringLiteral("收货单位"), QStringLiteral("商品支出")});
    s.barcodeEntry = true;
    s.partnerPickOnClick = true;  // a click into the receiving partner picks it
    s.prePost = PrePostCheck::StockThenCostsIfNegative;
    s.lineSets[0].recalcOnLineWarehouse = true;  // the stock shown follows the line's warehouse
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(10, TfrmBillQTCKD);

}  // namespace tovrin
