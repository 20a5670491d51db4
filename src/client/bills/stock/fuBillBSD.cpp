#include "client/bills/stock/fuBillBSD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillBSD::TfrmBillBSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillBSD"));
  Create();
}

const BillFormSpec& TfrmBillBSD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s = StockSpec(kLossReport, QStringLiteral("报损单"), StockLineSpec{}, CalcFamily::AtCost);
    s.header = StockHeader({QStringLiteral("发货仓库")});
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(12, TfrmBillBSD);

}  // namespace tovrin
