#include "client/bills/stock/fuBillBJDBD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillBJDBD::TfrmBillBJDBD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillBJDBD"));
  Create();
}

const BillFormDecl& TfrmBillBJDBD::Decl() const {
  static const BillFormDecl decl = [] {
    StockLineDecl lines;
    lines.lineWarehouse = false;
    lines.costPrice = false;
    lines.priceEditable = true;
    lines.costTags = false;
    lines.gifts = true;
    lines.sourceKeysAfterName = true;
    BillFormDecl s = TransferDecl(kPriceChangeTransfer, QStringLiteral("变价调拨单"), lines, CalcFamily::Priced,
                                  QStringLiteral("BJDBD"), QStringLiteral("收货仓库"), QStringLiteral("发货仓库"));
    s.lineRules.pricesOnPost = true;
    s.editingNeedsPriceRight = true;
    s.lineSets[0].recalcOnWarehouse = false;  // the prices are typed
    s.presetsSingleWarehouse = false;         // both warehouses are chosen on every transfer
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(16, TfrmBillBJDBD);

}  // namespace tovrin
