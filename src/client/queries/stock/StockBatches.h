#pragma once
// The batch pages of the stock reports, declared as list pages: 库存批次列表
// (the stock per goods, warehouse and batch of one warehouse or all and one
// goods, class or all; opened by the stock pages, no dialog), 商品批次跟踪
// (300507: the moves of a batch in a date range, its dialog asks for the
// goods, the batch number and a line comment), and the batch details window
// of one goods in one warehouse.
#include <QString>

#include "client/queries/ListDecl.h"

class QWidget;

namespace tovrin::queries {

class TfrmQList;

inline constexpr int kBatchTrackingModule = 300507;

const ListDecl& BatchListPage();      // 库存批次列表
const ListDecl& BatchTrackingPage();  // 商品批次跟踪 300507

// What the batch list asks for: the warehouse (<= 0 all) and the goods or
// class (0 all), each with its subtree; the employees ";candel=0".
FilterResult BatchListConditions(qint64 warehouseId, qint64 goodsId);

// Opens the batch list as a page and queries it.
TfrmQList* OpenBatchList(qint64 warehouseId, const QString& warehouseText, qint64 goodsId, const QString& goodsText);
// Opens the batch tracking page with its dialog preset to the goods and
// batch number; a cancel closes it again (null).
TfrmQList* OpenBatchTracking(qint64 goodsId, const QString& goodsText, const QString& batch);
// 批次详情: the stock per batch of one goods in one warehouse (0: all), to look at.
void ShowStockBatches(qint64 goodsId, const QString& goodsText, qint64 warehouseId, QWidget* parent);

}  // namespace tovrin::queries
