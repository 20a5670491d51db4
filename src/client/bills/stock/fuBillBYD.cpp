#include "client/bills/stock/fuBillBYD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillBYD::TfrmBillBYD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillBYD"));
  Create();
}

const BillFormSpec& TfrmBillBYD::Spec() const {
  static const BillFormSpec spec = [] {
    StockLineSpec lines;
    lines.batch = BatchEntry::Typed;
    lines.datesEditable = true;
    BillFormSpec s = StockSpec(kOverflowReport, QStringLiteral("报溢单"), lines, CalcFamily::AtCostPrice);
    s.header = StockHeader({QStringLiteral("收货仓库")});
    s.lineRules.expiredBatches = false;
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(13, TfrmBillBYD);

}  // namespace tovrin
