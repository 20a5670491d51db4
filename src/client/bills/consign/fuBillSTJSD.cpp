#include "client/bills/consign/fuBillSTJSD.h"

#include "client/bills/consign/ConsignFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillSTJSD::TfrmBillSTJSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillSTJSD"));
  Create();
}

const BillFormDecl& TfrmBillSTJSD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = SettlementDecl(kConsignInSettlement, QStringLiteral("受托结算单"), true, kConsignedIn);
    s.header = Join({CustodyHeader(QStringLiteral("受托单位"), QString()), SettlementBlock(true)});
    s.pulls = {HandoverPull(kConsignInReceiving, false)};
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(46, TfrmBillSTJSD);

}  // namespace tovrin
