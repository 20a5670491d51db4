#include "client/bills/stock/fuBillCKCKD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillCKCKD::TfrmBillCKCKD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillCKCKD"));
  Create();
}

const BillFormSpec& TfrmBillCKCKD::Spec() const {
  static const BillFormSpec spec = [] {
    StockLineSpec lines;
    lines.batch = BatchEntry::Typed;
    lines.datesEditable = true;
    lines.costPrice = false;
    lines.prices = false;
    lines.gifts = true;
    BillFormSpec s = StockSpec(kWarehouseIssue, QStringLiteral("仓库出库单"), lines, CalcFamily::Priced);
    s.header = StockHeader({QStringLiteral("出库仓库")});
    s.features.push_back(PageFeature::Jhdd);
    s.pulls = {WarehousePull(1)};
    s.prePost = PrePostCheck::None;
    s.lineRules.expiredBatches = false;
    s.totalColumn.clear();
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(57, TfrmBillCKCKD);

}  // namespace tovrin
