#include "client/bills/form/LineColumns.h"

#include "client/common/core/SysSettings.h"

namespace tovrin::bills {

using K = LineColumnDecl::Kind;

LineColumnDecl Col(const QString& caption, const char* field, int band, bool editable, int width, K kind) {
  return LineColumnDecl{caption, QLatin1String(field), band, editable, width, kind};
}

Cols Join(std::initializer_list<Cols> parts) {
  Cols out;
  for (const Cols& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

QString GoodsCodeCaption() { return Sys().BaseFieldCaption(FieldKind::Goods + QStringLiteral("22")); }
QString GoodsNameCaption() { return Sys().BaseFieldCaption(FieldKind::Goods + QStringLiteral("21")); }

Cols GoodsColumns(const QString& side, bool codeShown) {
  const QString code = side + GoodsCodeCaption();
  const QString name = side + GoodsNameCaption();
  const QString stored = side.isEmpty() ? QString() : QStringLiteral("[]");
  return {Col(QStringLiteral("[%NUM%Q%]商品ID"), "goodsid", 0, false, 0),
          Col(QStringLiteral("[%NUM%Q%]orderid"), "orderid", 0, false, 0),
          Col(stored + code, "code", 0, false, 0),
          Col(stored + name, "fullname", 0, false, 0),
          Col((codeShown ? QStringLiteral("[%SET%CNT%]") : QStringLiteral("[%SET%CNT%F%]")) + code, "goodsCode", 0, true, 90,
              K::GoodsButton),
          Col(QStringLiteral("[%SET%]") + name, "goodsname", 0, true, 200, K::GoodsButton),
          Col(QString(), "", 1, false, 0, K::GoodsExtras)};
}

Cols BatchColumns(BatchEntry batch, bool datesEditable, bool costPrice) {
  Cols c{Col(QStringLiteral("成本算法"), "costmode", 1, false, 0)};
  if (costPrice) c.push_back(Col(QStringLiteral("[%NUM%Q%]成本价"), "costprice", 1, false, 0));
  // a picked batch is not typed: a double click on the cell opens the batch picker
  return Join({c,
               {Col(QStringLiteral("[%F%]批号"), "ph", 1, batch == BatchEntry::Typed, 60),
                Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 1, datesEditable, 80),
                Col(QStringLiteral("[%DATA%F%]有效期至"), "yxqdate", 1, datesEditable, 80),
                Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)}});
}

Cols RetailColumns(int width) {
  return {Col(QStringLiteral("[%NUM%P%F%]零售价"), "lsPrice", 1, false, width),
          Col(QStringLiteral("[%NUM%SUM%M%F%]零售金额"), "lsTotal", 1, false, width)};
}

Cols GiftColumns(int giftWidth) {
  return {Col(QStringLiteral("[]是否赠品"), "RowTypeName", 1, false, giftWidth),
          Col(QStringLiteral("[%NUM%]是否赠品"), "RowType", 1, false, 0)};
}

LineColumnDecl PartnerCodeColumn() {
  return Col(QStringLiteral("[]对方") + GoodsCodeCaption(), "duifangbianhao", 1, false,
             On(Option::PartnerGoodsCode) ? 80 : 0);
}

LineColumnDecl FormerOrderColumn() {
  return Col(QStringLiteral("[]原订单号"), "YuanDingDanHao", 1, false, On(Option::FormerOrderNumber) ? 150 : 0);
}

Cols OrderWeightColumns() {
  return {FormerOrderColumn(),
          Col(QStringLiteral("[%NUM%SUM%Q%]") + Sys().BaseFieldCaption(FieldKind::Goods + QStringLiteral("28")) +
                  QStringLiteral("合计"),
              "zhongliangAll", 1, false, On(Option::WeightColumn) ? 80 : 0),
          PartnerCodeColumn()};
}

namespace {
Cols SourceKeys(int band) {
  return {Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", band, false, 0),
          Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", band, false, 0)};
}
}  // namespace

Cols BarcodeColumns() {
  return {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
          Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 100)};
}

Cols SourceKeyColumns() { return Join({BarcodeColumns(), SourceKeys(1)}); }

Cols GoodsColumnsWithSourceKeys(const QString& side, bool codeShown) {
  Cols goods = GoodsColumns(side, codeShown);
  const Cols keys = SourceKeys(0);
  // after goodsid, orderid, code and fullname
  goods.insert(goods.begin() + 4, keys.begin(), keys.end());
  return goods;
}

Cols LineWarehouseColumns() {
  const int w = On(Option::LineWarehouse) ? 90 : 0;
  return {Col(QStringLiteral("[%NUM%Q%]仓库iD"), "IntoStock_id", 1, false, 0),
          Col(QStringLiteral("[]仓库编号"), "IntoStock_code", 1, false, 0),
          Col(QStringLiteral("[]仓库全名"), "IntoStock_name", 1, false, 0),
          Col(QStringLiteral("[%SET%F%]") + Sys().BaseFieldCaption(FieldKind::Warehouse + QStringLiteral("22")),
              "IntoStockCode", 1, true, w, K::StockButton),
          Col(QStringLiteral("[%SET%]") + Sys().BaseFieldCaption(FieldKind::Warehouse + QStringLiteral("21")),
              "IntoStockname", 1, true, w, K::StockButton)};
}

Cols UnitQtyColumns(bool rateShown) {
  return {Col(QStringLiteral("[%NUM%Q%]单位id"), "unitid", rateShown ? 1 : 0, false, 0),
          Col(QStringLiteral("[%SEL%]单位"), "unitName", 1, false, 60),
          rateShown ? Col(QStringLiteral("[%NUM%T%F%]单位关系"), "rate", 1, false, 10)
                    : Col(QStringLiteral("[%NUM%T%]单位关系"), "rate", 0, false, 0),
          Col(QStringLiteral("[%F%]辅助数量"), "fzqty", 1, false, 100),
          Col(QStringLiteral("[%F%]辅助数量1"), "fzqty1", 1, false, 60),
          Col(QStringLiteral("[%F%]辅助数量2"), "fzqty2", 1, false, 60),
          Col(QStringLiteral("[%F%]基本数量"), "jbdwqty", 1, false, 100),
          Col(QStringLiteral("[%NUM%SUM%Q%]数量"), "qty", 1, true, 120),
          Col(QStringLiteral("[%NUM%SUM%Q%]副单位数量"), "fdwqty", 1, true, On(Option::SecondUnitQty) ? 120 : 0)};
}

Cols PriceTaxColumns(const QString& taxCaption) {
  return {Col(QStringLiteral("[%NUM%P%Cost%]单价"), "Price", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%]金额"), "Total", 1, true, 100),
          Col(QStringLiteral("[%D%F%]折扣"), "discount", 1, true, 100),
          Col(QStringLiteral("[%NUM%P%Cost%F%]折后单价"), "discountprice", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%F%]折后金额"), "discounttotal", 1, true, 100),
          Col(QStringLiteral("[%NUM%T%F%]税率"), "tax", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%F%]") + taxCaption, "Taxtotal", 1, false, 100),
          Col(QStringLiteral("[%NUM%P%Cost%F%]含税单价"), "TaxPrice", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%F%]含税金额"), "taxTotalSum", 1, true, 100)};
}

Cols LineTextColumns(int commentWidth) {
  Cols c{Col(QStringLiteral("[]行摘要"), "comment", 1, true, commentWidth)};
  static const char* const kNumbers[] = {"一", "二", "三", "四", "五"};
  static const char* const kFields[] = {"rowbeizhu1", "rowbeizhu2", "rowbeizhu3", "rowbeizhu4", "rowbeizhu5"};
  for (int i = 0; i < 5; ++i)
    c.push_back(Col(QStringLiteral("[%F%]附加信息") + QString::fromUtf8(kNumbers[i]), kFields[i], 1, true, 100));
  return c;
}

Cols AccountColumns(const QString& copyWord, const QString& word, bool codeHidden) {
  using K = LineColumnDecl::Kind;
  const QString codeTags = codeHidden ? QStringLiteral("[%SET%CNT%F%]") : QStringLiteral("[%SET%CNT%]");
  return {Col(QStringLiteral("[]") + copyWord + QStringLiteral("编号1"), "code", 0, false, 0),
          Col(QStringLiteral("[%NUM%Q%]orderid"), "orderid", 0, false, 0),
          Col(QStringLiteral("[]") + copyWord + QStringLiteral("全名1"), "fullname", 0, false, 0),
          Col(codeTags + word + QStringLiteral("编号"), "km_Code", 0, true, 90, K::Plain),
          Col(QStringLiteral("[%SET%]") + word + QStringLiteral("全名"), "km_name", 0, true, 200, K::Plain),
          Col(QStringLiteral("[%NUM%SUM%M%]金额"), "Total", 0, true, 150)};
}

Cols AccountKeyColumns() {
  return {Col(QStringLiteral("[%NUM%Q%]科目ID"), "km_id", 1, false, 0),
          Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
          Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0)};
}

Cols ReturnLineColumns(int giftWidth, BatchEntry batch) {
  return Join({GoodsColumns(), LineWarehouseColumns(), BatchColumns(batch, true, true), UnitQtyColumns(true),
               PriceTaxColumns(QStringLiteral("税金")), RetailColumns(), GiftColumns(giftWidth), LineTextColumns(),
               SourceKeyColumns()});
}

}  // namespace tovrin::bills
