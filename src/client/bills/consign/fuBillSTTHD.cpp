#include "client/bills/consign/fuBillSTTHD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillSTTHD::TfrmBillSTTHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillSTTHD"));
  Create();
}

const BillFormDecl& TfrmBillSTTHD::Decl() const {
  static const BillFormDecl decl = [] {
    CustodyLineDecl lines;
    lines.batch = BatchEntry::Picked;
    BillFormDecl s = CustodyDecl(kConsignInReturn, QStringLiteral("受托退货单"), true, lines, CalcFamily::Priced, true);
    s.header = CustodyHeader(QStringLiteral("受托单位"), QStringLiteral("发货仓库"));
    s.pulls = {HandoverPull(kConsignInReceiving, true)};
    s.lineSets[0].unitChosen = PriceAtCustodyCost(QStringLiteral("受托"));
    s.lineSets[0].auxQtyOnDoubleClick = false;  // the batch cell's double click picks a batch
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(48, TfrmBillSTTHD);

}  // namespace tovrin
