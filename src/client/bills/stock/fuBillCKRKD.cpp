#include "client/bills/stock/fuBillCKRKD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillCKRKD::TfrmBillCKRKD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillCKRKD"));
  Create();
}

const BillFormSpec& TfrmBillCKRKD::Spec() const {
  static const BillFormSpec spec = [] {
    StockLineSpec lines;
    lines.batch = BatchEntry::Typed;
    lines.datesEditable = true;
    lines.costPrice = false;
    lines.prices = false;
    lines.gifts = true;
    BillFormSpec s = StockSpec(kWarehouseReceipt, QStringLiteral("仓库入库单"), lines, CalcFamily::Priced);
    s.header = StockHeader({QStringLiteral("入库仓库")});
    s.features.push_back(PageFeature::Jhdd);
    s.pulls = {WarehousePull(5)};
    s.prePost = PrePostCheck::None;
    s.lineRules.expiredBatches = false;
    s.totalColumn.clear();
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(56, TfrmBillCKRKD);

}  // namespace tovrin
