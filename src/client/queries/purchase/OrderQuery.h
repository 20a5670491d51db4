#pragma once
// 进货订单查询 (300314): the posted purchase orders of a period with the
// order actions 强制完成, 复制单据, 删除订单, 修改订单 and 查看单据. The
// rules are screen-free here; TfrmQJHDDCX shows them. Every action checks
// its sub right on the page before it asks and again on the server, which
// also checks the order's state; each is one server request.
#include <QString>
#include <QStringList>
#include <vector>

#include "client/queries/ReportSpec.h"

namespace tovrin::queries {

inline constexpr int kOrderQueryModule = 300314;
inline constexpr PageFeatureSet kOrderQueryFeatures = FeaturesFromHalves(0x0602080F, 0x08000020);

// Sub rights of the page and the procedures of its actions.
namespace OrderRight {
inline const QString ForceComplete = QStringLiteral("01");
inline const QString Copy = QStringLiteral("02");
inline const QString Delete = QStringLiteral("03");
inline const QString Modify = QStringLiteral("04");
}  // namespace OrderRight
inline const QString kOrderListProc = QStringLiteral("PX_Get_JHDDCX");
inline const QString kOtherProc = QStringLiteral("P_JXC_DJ_Other");
inline const QString kDeleteOrderProc = QStringLiteral("P_JXC_DJ_DelOrder");
inline const QString kCopyProc = QStringLiteral("P_JXC_DJ_CopyRed");

// The filter dialog: goods, partner, employee, warehouse, department; the order type.
const FilterDecl& OrderQueryFilter();
// The state box: "全部显示", "未完成", "已完成", "强制完成".
QStringList OrderStates();
// The request: dj_state 2, ";isOver=" + (state - 1) unless 全部显示, the five
// selection keys (zyStr with ";candel=0"), kmStr, djStr and the dates.
ParamList OrderQueryParams(const FilterResult& filter, int stateIndex, const QString& operatorId);
// The grid; the deposit column only with system option 2025.
inline constexpr int kOptionDeposit = 2025;
std::vector<ColumnDecl> OrderQueryColumns();

// The types an order can be copied into, in the chooser's order.
const std::vector<int>& CopyTargetTypes();
// The copy request: a new draft (dj_state 1) of the target type under its number.
ParamList CopyParams(qint64 orderId, int targetType, const QString& billCode, const QString& operatorId);

// What the client reads before 删除订单 / 修改订单: isOver, the deposit and
// whether a posted receipt draws from the order (reversed ones count for a
// modification only). The id goes in as a number.
QString OrderStateSql(qint64 orderId, bool countReversed);
// The refusal of a delete (modify = false) or a modification, empty when it may go on.
QString OrderActionRefusal(bool modify, int isOver, double deposit, bool delivered);

}  // namespace tovrin::queries
