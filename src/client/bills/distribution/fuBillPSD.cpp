#include "client/bills/distribution/fuBillPSD.h"

#include "client/bills/distribution/DistributionFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillPSD::TfrmBillPSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillPSD"));
  Create();
}

const BillFormDecl& TfrmBillPSD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = DistributionDecl(kDistributionNote, QStringLiteral("配送单"), true, true);
    // the shipping warehouse under IntoStock_id, the receiving one under OutStock_id
    s.header = DistributionHeader({QStringLiteral("edpsck"), QStringLiteral("配送仓库"), QStringLiteral("edyhck"),
                                   QStringLiteral("收货仓库"), false, false});
    LineSetDecl lines;
    lines.columns = [] { return DistributionLineColumns(QStringLiteral("验收数量"), true, false, false); };
    lines.calcFamily = CalcFamily::NoFreight;
    lines.zeroPriceFromDiscounted = true;
    lines.batchOnAdd = true;
    lines.pickBatch = true;
    // the batch cell's double click picks a batch; on the quantity and price
    // cells only their editors' double clicks act
    lines.auxQtyOnDoubleClick = false;
    lines.priceCellDoubleClick = false;
    lines.pricePageNeedsCostRight = true;
    s.lineSets = {lines};
    s.pulls = {RequestPull()};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(62, TfrmBillPSD);

}  // namespace tovrin
