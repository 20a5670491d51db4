#include "client/bills/distribution/fuBillPSYSD.h"

#include "client/bills/distribution/DistributionFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillPSYSD::TfrmBillPSYSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillPSYSD"));
  Create();
}

const BillFormDecl& TfrmBillPSYSD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = DistributionDecl(kDistributionAcceptance, QStringLiteral("配送验收单"), false, true);
    s.header = DistributionHeader({QStringLiteral("edshck"), QStringLiteral("收货仓库"), QStringLiteral("edfhck"),
                                   QStringLiteral("发货仓库"), true, false});
    LineSetDecl lines;
    lines.columns = [] { return DistributionLineColumns(QString(), false, true, true); };
    lines.calcFamily = CalcFamily::NoFreight;
    lines.zeroPriceFromDiscounted = true;
    lines.goodsTool = tool::Pull;  // lines come from the notes only
    // a double click on the batch of goods kept by batch picks one of the
    // line's warehouse, else of the receiving warehouse
    lines.pickBatch = true;
    s.lineSets = {lines};
    s.pulls = {NotePull()};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(63, TfrmBillPSYSD);

}  // namespace tovrin
