#pragma once
// The sales of one year by month: 商品销售月分析 per goods class and goods,
// 单品分析 of one goods with the chart of its months, and the opening of
// 单品分析 from a goods row of 商品销售统计.
#include "client/queries/ListDecl.h"

namespace tovrin::queries {

class TfrmQList;

inline constexpr int kGoodsMonthlySalesModule = 300417;
inline constexpr int kSingleGoodsModule = 300424;

const StatsDecl& GoodsMonthlySales();   // 商品销售月分析 300417
const ListDecl& SingleGoodsAnalysis();  // 单品分析 300424

// Opens 单品分析 for a goods row: the goods, the partner, warehouse,
// department and employee of the opener's dialog and its ticked sales
// document kinds in the page's dialog, which is shown; the page closes when
// it is cancelled (null then).
TfrmQList* OpenSingleGoodsAnalysis(qint64 goodsId, const QString& goodsName, const FilterResult& opener);

}  // namespace tovrin::queries
