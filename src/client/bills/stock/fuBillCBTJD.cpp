#include "client/bills/stock/fuBillCBTJD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillCBTJD::TfrmBillCBTJD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillCBTJD"));
  Create();
}

const BillFormDecl& TfrmBillCBTJD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = StockDecl(kCostAdjustment, QStringLiteral("成本调价单"), StockLineDecl{}, CalcFamily::CostAdjustment,
                               QStringLiteral("CBTJD"));
    s.header = StockHeader({QStringLiteral("发货仓库")});
    LineSetDecl& set = s.lineSets[0];
    set.columns = [] {
      Cols units = UnitQtyColumns(true);
      units.pop_back();  // no second-unit quantity
      // costs, current and new, are masked for who does not see costs
      return Join({GoodsColumns(), BatchColumns(BatchEntry::Picked, false, false), units,
                   {Col(QStringLiteral("[%NUM%P%Cost%]调整前单价"), "Price", 1, false, 120),
                    Col(QStringLiteral("[%NUM%SUM%M%Cost%]调整前金额"), "Total", 1, false, 120),
                    Col(QStringLiteral("[%NUM%P%Cost%]调整后单价"), "discountprice", 1, true, 60),
                    Col(QStringLiteral("[%NUM%SUM%M%Cost%]调整后金额"), "discounttotal", 1, true, 60),
                    Col(QStringLiteral("[%NUM%SUM%M%Cost%]调整金额"), "Taxtotal", 1, false, 60)},
                   RetailColumns(60), LineTextColumns(),
                   {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
                    Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
                    Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0)}});
    };
    set.negated = true;  // sent negated, shown as entered, restored on load
    set.recalcOnWarehouse = true;
    s.totalColumn = QStringLiteral("discounttotal");
    s.lineRules.expiredBatches = false;
    s.lineRules.newCostPositive = true;
    s.lineRules.noLinesText = QStringLiteral("必须录入商品明细数据！");
    s.prePost = PrePostCheck::None;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(14, TfrmBillCBTJD);

}  // namespace tovrin
