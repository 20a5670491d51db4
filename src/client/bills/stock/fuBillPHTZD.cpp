#include "client/bills/stock/fuBillPHTZD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillPHTZD::TfrmBillPHTZD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillPHTZD"));
  Create();
}

const BillFormDecl& TfrmBillPHTZD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = StockDecl(kBatchAdjustment, QStringLiteral("批号调整单"), StockLineDecl{}, CalcFamily::BatchAdjustment,
                               QStringLiteral("PHTZD"));
    s.header = StockHeader({QStringLiteral("调整仓库")});
    LineSetDecl& set = s.lineSets[0];
    set.columns = [] {
      Cols goods = GoodsColumns();
      goods.insert(goods.begin() + 4, {Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
                                       Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0)});
      Cols units = UnitQtyColumns(true);
      units.pop_back();  // no second-unit quantity
      Cols texts = LineTextColumns();
      texts.erase(texts.begin());  // the new remark takes the line note's place
      return Join({goods,
                   {Col(QStringLiteral("成本算法"), "costmode", 1, false, 0),
                    Col(QStringLiteral("[]原批号"), "ph_", 1, false, 60),
                    Col(QStringLiteral("[%DATA%F%]原生产日期"), "outdate_", 1, false, 80),
                    Col(QStringLiteral("[%DATA%F%]原有效期至"), "yxqdate_", 1, false, 80),
                    Col(QStringLiteral("[%F%]原备注"), "comment_", 1, false, 80),
                    Col(QStringLiteral("[]新批号"), "ph", 1, true, 60),
                    Col(QStringLiteral("[%DATA%F%]新生产日期"), "outdate", 1, true, 80),
                    Col(QStringLiteral("[%DATA%F%]新有效期至"), "yxqdate", 1, true, 80),
                    Col(QStringLiteral("[%F%]新备注"), "comment", 1, true, 80),
                    Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)},
                   units,
                   {Col(QStringLiteral("[%NUM%P%Cost%]成本单价"), "costPrice", 1, false, 60),
                    Col(QStringLiteral("[%NUM%SUM%M%Cost%]入库金额"), "costTotal", 1, false, 60)},
                   texts,
                   {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
                    Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 100)}});
    };
    // the batch just picked is the old one; the new values start equal to it
    set.picked = [](ILineTable& t, int row) {
      for (const char* f : {"ph", "outdate", "yxqdate", "comment"})
        t.SetCell(QLatin1String(f) + QLatin1Char('_'), row, t.Cell(QLatin1String(f), row));
    };
    // the old batch is picked from the stock by a double click on its
    // cell; a pick keeps the new values already typed
    set.batchCell = QStringLiteral("ph_");
    set.keptOnBatchPick = {line::Batch, QStringLiteral("outdate"), QStringLiteral("yxqdate"), line::Comment};
    s.totalColumn.clear();
    s.lineRules.expiredBatches = false;
    s.prePost = PrePostCheck::None;
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(73, TfrmBillPHTZD);

}  // namespace tovrin
