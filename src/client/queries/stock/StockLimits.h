#pragma once
// The stock limits and their alarms: the requests of the limit settings,
// the upper- and lower-limit alarm pages and the alarm's drafts, as
// screen-free functions of the page's state, and the alarm pages'
// declarations.
#include <QString>
#include <vector>

#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

inline constexpr int kLimitSettingsModule = 300508, kUpperAlarmModule = 300509, kLowerAlarmModule = 300510;
inline const QString kNoDraftQtyText = QStringLiteral("草稿数量小于或等于0，不能生成草稿！ ");
inline const QString kNoDraftMadeText = QStringLiteral("没有报警数量不能生成草稿");

// The alarm mode: the stock of all warehouses together, or per warehouse.
enum class AlarmMode { Whole = 0, PerWarehouse = 1 };

// The warehouse fragment of the mode: ";id=" + key + ";issub=1" per
// warehouse, nothing for the whole stock.
QString AlarmWarehouseFragment(AlarmMode mode, const QString& warehouseKey);
// An alarm page's request: filter ";bjfs=", the right strings (ckStr with
// the warehouse fragment), GoodsStr ";isstop=0;sptype=0;czy_id=".
ParamList AlarmParams(AlarmMode mode, const QString& warehouseKey, const QString& operatorId);
// The settings page's request: the same with the goods level in goodsStr.
ParamList LimitListParams(AlarmMode mode, const QString& warehouseKey, const Navigation& nav, const QString& operatorId);
// The limits of a goods (or of every goods of a class) in warehouse W (0: the whole stock).
ParamList LimitSaveParams(qint64 goodsId, qint64 warehouseId, double upper, double lower);

// A row of the lower-limit alarm that a draft orders.
struct DraftRow {
  qint64 goodsId = 0;
  qint64 warehouseId = 0;  // 0: the whole stock
  double qty = 0;
};
// The drafts request: the rows of a quantity other than 0 as
// "goods:warehouse:quantity" joined by ",", the chosen type and its caption,
// the date; empty when no row has a quantity.
ParamList WarnDraftParams(const std::vector<DraftRow>& rows, int type, const QString& caption, const QString& date,
                          const QString& operatorId);

struct AlarmDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  QString proc;
  bool lower = false;  // the lower-limit alarm: 修改数量 and 生成草稿
  QueryLoad load = kQuietKeepingRows;  // no progress window; the rows stay until the answer came
};
const AlarmDecl& UpperAlarmPage();  // 库存上限报警 300509
const AlarmDecl& LowerAlarmPage();  // 库存下限报警 300510

}  // namespace tovrin::queries
