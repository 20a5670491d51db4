#pragma once
// The line column fragments of the document forms, in the order the forms
// list them. A form's line set concatenates the fragments it has.
#include <QString>
#include <vector>

#include "client/bills/form/BillFormDecl.h"

namespace tovrin::bills {

using Cols = std::vector<LineColumnDecl>;

LineColumnDecl Col(const QString& caption, const char* field, int band, bool editable, int width,
                   LineColumnDecl::Kind kind = LineColumnDecl::Kind::Plain);
// The parts joined in order.
Cols Join(std::initializer_list<Cols> parts);

QString GoodsCodeCaption();
QString GoodsNameCaption();
// goodsid, orderid, code, fullname, goodsCode, goodsname, the secondary
// goods columns; `side` ("换出", "换入") goes before the goods captions;
// the code column starts hidden unless `codeShown`
Cols GoodsColumns(const QString& side = QString(), bool codeShown = false);
// IntoStock_id .. IntoStockname (the line warehouse, shown with option 2005)
Cols LineWarehouseColumns();
// unitid .. fdwqty (qty and fdwqty editable); without rateShown the unit id
// and rate stay hidden in the first band
Cols UnitQtyColumns(bool rateShown);
// Price .. taxTotalSum with the tax amount's caption
Cols PriceTaxColumns(const QString& taxCaption);
// How a line's batch is entered: not at all, typed (goods coming in), or
// chosen through the batch picker from the batches in stock (goods leaving).
enum class BatchEntry { Fixed, Typed, Picked };
// costmode, the cost price (costPrice), ph (typed only with BatchEntry::Typed),
// outdate and yxqdate (editable with `datesEditable`), goodspc
Cols BatchColumns(BatchEntry batch, bool datesEditable, bool costPrice);
// lsPrice, lsTotal
Cols RetailColumns(int width = 100);
// RowTypeName (of the width given), RowType
Cols GiftColumns(int giftWidth);
// comment (of the width given), rowbeizhu1 .. rowbeizhu5
Cols LineTextColumns(int commentWidth = 150);
// barcode, UnitRate, s_id, s_orderid
Cols SourceKeyColumns();
// The goods columns with the source keys s_id and s_orderid in the goods
// band right after the stored code and name, for lines that keep their
// source beside the goods; barcode and UnitRate then come from BarcodeColumns.
Cols GoodsColumnsWithSourceKeys(const QString& side = QString(), bool codeShown = false);
// barcode, UnitRate
Cols BarcodeColumns();
// the partner's own goods code (duifangbianhao, shown with option 2061)
LineColumnDecl PartnerCodeColumn();
// YuanDingDanHao (option 2030)
LineColumnDecl FormerOrderColumn();
// YuanDingDanHao, zhongliangAll (the weight, option 2060), the partner's own goods code
Cols OrderWeightColumns();
// Account lines: the picked code and name under "[]" + copyWord + "编号1" /
// "全名1", orderid, the account cells under `word` + "编号" / "全名" (the code
// hidden at first with codeHidden), the amount "Total".
Cols AccountColumns(const QString& copyWord, const QString& word, bool codeHidden);
// km_id, s_id, s_orderid of account lines
Cols AccountKeyColumns();
// The lines of goods that go back to a supplier (purchase return and
// manufacturer return request), up to the source keys; their batch is
// picked (or typed).
Cols ReturnLineColumns(int giftWidth, BatchEntry batch = BatchEntry::Picked);

}  // namespace tovrin::bills
