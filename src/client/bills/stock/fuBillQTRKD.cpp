#include "client/bills/stock/fuBillQTRKD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillQTRKD::TfrmBillQTRKD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillQTRKD"));
  Create();
  ProposeAccount(*this, QStringLiteral("其它入库收入"));
}

const BillFormDecl& TfrmBillQTRKD::Decl() const {
  static const BillFormDecl decl = [] {
    StockLineDecl lines;
    lines.batch = BatchEntry::Typed;
    lines.datesEditable = true;
    lines.priceEditable = true;
    BillFormDecl s = StockDecl(kOtherReceipt, QStringLiteral("其它入库单"), lines, CalcFamily::Priced);
    s.header = StockHeader({QStringLiteral("收货仓库"), QString(), QStringLiteral("往来单位"), QStringLiteral("商品收入")});
    s.barcodeEntry = true;
    s.lineSets[0].costPriceOnAdd = true;
    s.lineSets[0].batchOnAdd = false;
    s.lineRules.priceNotNegative = true;
    s.prePost = PrePostCheck::None;
    s.headerChecks = {RequireAccount};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(11, TfrmBillQTRKD);

}  // namespace tovrin
