#include "client/bills/distribution/fuBillPSSQD.h"

#include "client/bills/distribution/DistributionFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillPSSQD::TfrmBillPSSQD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillPSSQD"));
  Create();
}

const BillFormDecl& TfrmBillPSSQD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = DistributionDecl(kDistributionRequest, QStringLiteral("配送申请单"), false, false);
    s.header = DistributionHeader({QStringLiteral("edshck"), QStringLiteral("申请仓库"), QStringLiteral("edfhck"),
                                   QStringLiteral("发货仓库"), true, true});
    LineSetDecl lines;
    lines.columns = [] { return DistributionLineColumns(QStringLiteral("配送数量"), false, false, false); };
    lines.calcFamily = CalcFamily::NoFreight;
    lines.zeroPriceFromDiscounted = true;
    lines.priceCellDoubleClick = false;  // the price page from inside the price editor or F6
    lines.pricePageNeedsCostRight = true;
    s.lineSets = {lines};
    PullDecl orders;
    orders.tool = tool::Pull;
    orders.sourceType = kSalesOrder;
    orders.takes = {TakeHandler(), TakeDepartment()};
    orders.partnerRequired = false;
    s.pulls = {orders};
    s.toolCaptions = {{tool::Post, QStringLiteral("保存")}};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(61, TfrmBillPSSQD);

}  // namespace tovrin
