#pragma once
// The order query pages (进货订单查询, 销售订单查询): the posted orders of a
// period with the order actions 强制完成, 复制单据, 删除订单, 修改订单 and
// 查看单据, and the execution page of one order. A page is a declaration
// (OrderQueryDecl); the rules are screen-free here, TfrmQOrderQuery shows
// them. Every action checks its sub right on the page when it is clicked and
// again on the server, which also checks the order's state; each is one
// server request.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "client/common/pages/StandardColumns.h"
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

inline constexpr PageFeatureSet kOrderExecutionFeatures = FeaturesFromHalves(0x0202000F, 0);

// Sub rights of the page and the procedures of its actions.
namespace OrderRight {
inline const QString ForceComplete = QStringLiteral("01");
inline const QString Copy = QStringLiteral("02");
inline const QString Delete = QStringLiteral("03");
inline const QString Modify = QStringLiteral("04");
inline const QString Print = QStringLiteral("05");
}  // namespace OrderRight
inline const QString kOtherProc = QStringLiteral("P_JXC_DJ_Other");
inline const QString kDeleteOrderProc = QStringLiteral("P_JXC_DJ_DelOrder");
inline const QString kCopyProc = QStringLiteral("P_JXC_DJ_CopyRed");
inline const QString kReceiptStamp = QStringLiteral("收款单编号：");

// The state box: "全部显示", "未完成", "已完成", "强制完成".
QStringList OrderStates();
// The picker labels of the sales order pages: partner, employee, warehouse,
// goods, department.
std::vector<Dim> SalesOrderLabelOrder();
// ";isOver=" + (index - 1); "" for 全部显示.
QString OrderStateFilter(int index);

struct OrderQueryDecl {
  QString title;
  int module = 0;
  PageFeatureSet features;
  int orderType = 0;      // the orders listed
  int executingType = 0;  // the documents that execute them
  QString proc;           // the list
  FilterDecl filter;
  std::function<std::vector<ColumnDecl>()> columns;  // built with the page (captions read the settings)
  QString executionTitle;
  QString executionProc;
  QString executionQueryType;  // "" none
  QString executionRed;        // the ";isred=" value the execution page sends
  QString executionAmountCaption = QStringLiteral("[%SUM%M%]金额");
  // The system option of the order's payment columns, whose 收款 and 应收款
  // the page derives (0: none).
  int paymentOption = 0;
  // The option's dependent columns' widths: shown at 100 with the option, else hidden.
  QStringList paymentColumns;
  // A list of order lines instead of orders: no actions, no execution page.
  bool actions = true;
  QString queryType;          // "" no QueryType line
  QueryLoad load;             // the list's query: the progress window and the grid emptied first, or not
  QueryLoad executionLoad = kQuietKeepingRows;  // the execution page's query
  QStringList states = OrderStates();
  int stateStart = 0;         // the state box's first index
  // The state's token in "filter" ("" none); the orders': ";isOver=" + (index - 1) unless 全部显示.
  std::function<QString(int index)> stateFilter = OrderStateFilter;
  bool employeeCandel = true;  // zyStr carries ";candel=0"
  bool redRows = false;        // red-word documents in the red style
  bool markedRows = false;     // red-word documents (a first column isred) in the class style
  bool typeInFixedBand = true;  // 单据类型 (dj_Caption) stays in the fixed first band (else in the columns' order)
  // The dispatcher asks first and shows the page on OK (or shows it first).
  ReportOrder order = ReportOrder::QueryFirst;
  // The sub right of 打印 (the order queries: 05, as 01 to 04 are the actions').
  QString printRight = OrderRight::Print;
  // The standard column sets after `columns`, then `columnsAfterSets`.
  std::vector<StandardColumnSet> columnSets;
  std::function<std::vector<ColumnDecl>()> columnsAfterSets;
  // What the messages and tools call the document ("订单": "删除订单",
  // "该订单已完成！"; "单据" on the gift contracts).
  QString noun = QStringLiteral("订单");
  // The sub rights of the other actions (empty: the action is not offered).
  QString copyRight = OrderRight::Copy;
  QString deleteRight = OrderRight::Delete;
  QString modifyRight = OrderRight::Modify;
  // 修改 refuses an order with a deposit or with a receipt made from it
  // (off: only a completed or delivered one, the gift contracts).
  bool depositBlocksModify = true;
  // A list of order lines whose 强制完成 (right 01) completes the focused line.
  bool lineForceComplete = false;
  // After saves elsewhere the page asks again when it comes back (and sets the shared count to 0).
  bool watchesSaves = true;
};

// The filter dialog of an order query: goods, partner, employee, warehouse,
// department; the order type as the document list.
FilterDecl OrderQueryFilter(const QString& title, int orderType);
// The request: its QueryType, dj_state 2, the state's filter, the five
// selection keys (zyStr with ";candel=0" on the order lists), kmStr, djStr
// and the dates.
ParamList OrderQueryParams(const OrderQueryDecl& decl, const FilterResult& filter, int stateIndex, const QString& operatorId);
// The order statistics per goods, partner or employee (listType 0, 1, 2) of
// orders of a type: ordered, re-ordered, completed, force-completed, open
// and gift quantities; all, the completed or the open orders; no ledger.
StatsDecl OrderStatsPage(const char* title, int module, const char* proc, const char* queryType, Dim dim, int listType,
                         int orderType);
// What the execution page sends for an order.
ParamList ExecutionParams(const OrderQueryDecl& decl, qint64 orderId, const QString& operatorId);
// The ten custom text columns.
std::vector<ColumnDecl> CustomTextColumns();

// The types a document can be copied into through the type chooser (others are asked to copy as they are).
const std::vector<int>& CopyTargetTypes();
// The types the chooser offers, in its order.
const std::vector<int>& CopyChooserTypes();
// The copy request (the source's dj_state 2): the server makes a new draft of the target type under its number.
ParamList CopyParams(qint64 orderId, int targetType, const QString& billCode, const QString& operatorId);

// What the client reads before 删除订单 / 修改订单: isOver, the deposit,
// whether a posted document of `executingType` draws from the order
// (reversed ones count for a modification only) and the number of a posted
// receipt made from the order. The id goes in as a number.
QString OrderStateSql(qint64 orderId, int executingType, bool countReversed);
// The refusal of a delete (modify = false) or a modification, empty when it may go on.
QString OrderActionRefusal(bool modify, int isOver, double deposit, bool delivered,
                           const QString& noun = QStringLiteral("订单"));
// The refusal of an order with a receipt made from it ("" none).
QString OrderReceiptRefusal(bool modify, const QString& receiptCode, const QString& noun = QStringLiteral("订单"));

// The payment figures a page derives per order in ten-thousandths: 收款 =
// 回款合计 − 收订金额, 应收款 = 含税金额 − 回款合计; each only when not 0, the
// open amount not for a force-completed order (the server's value stays).
struct OrderPayments {
  bool setReceived = false;
  double received = 0;
  bool setOpen = false;
  double open = 0;
};
OrderPayments DeriveOrderPayments(double deposit, double receivedInAll, double amountWithTax, int isOver);

}  // namespace tovrin::queries
