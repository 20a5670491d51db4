#include "client/system/TfrmQCZRZ.h"

#include <QAction>
#include <QStringList>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::sysadmin {

namespace {
const QString kAdministrator = QStringLiteral("1");
const QString kPrintRight = QStringLiteral("01");
}  // namespace

QString OperationLogSql(const QString& begin, const QString& end, const QString& operatorId) {
  QString sql = QStringLiteral("  SELECT * FROM syslog  WHERE logDateTime >= ") + QuotedStr(begin) +
                QStringLiteral("  AND logDateTime <= ") + QuotedStr(end + QStringLiteral(" 23:59:59"));
  if (operatorId != kAdministrator) sql += QStringLiteral(" AND logUserId = ") + SqlNum(operatorId.toLongLong());
  return sql + QStringLiteral("  ORDER BY logDateTime desc");
}

QString DeleteLogLinesSql(const std::vector<qint64>& ids) {
  QStringList lines;
  for (qint64 id : ids) lines << QStringLiteral("delete syslog where logId = ") + SqlNum(id);
  return lines.join(QStringLiteral("\r\n"));
}

TfrmQCZRZ::TfrmQCZRZ(QWidget* parent) : TfrmQPage(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  Create();
}

PageFeatureSet TfrmQCZRZ::GetPageFeatures() const { return MakeFeatures({0, 1, 2, 3, 7, 17, 26}); }

void TfrmQCZRZ::FormCreate() {
  TfrmQPage::FormCreate();
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("日期"));
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddGridItems({{queries::ColumnSet::None, {"logId", "logId", 0}, 0},
                {queries::ColumnSet::None, {"操作时间", "logDateTime", 150}, 1},
                {queries::ColumnSet::None, {"操作员", "logUserName", 140}, 1},
                {queries::ColumnSet::None, {"计算机名", "logHostName", 150}, 1},
                {queries::ColumnSet::None, {"[%F%]MAC地址", "logMacAddr", 150}, 1},
                {queries::ColumnSet::None, {"[]IP地址", "logIpAddr", 150}, 1},
                {queries::ColumnSet::None, {"操作说明", "logMsgCont", 200}, 1}});
  g->endUpdate();
  // rows with a key are drawn as the page's plain rows (no tint)
  g->setRowStyle([this](int record) {
    return record >= 0 && record < RowCount() && GetCellValue(QStringLiteral("logId"), record).toInt() > 0 ? ClassRowStyle()
                                                                                                              : GridRowStyle{};
  });
  AllowRowSelection();
  SetPrintRight(kPrintRight);
}

void TfrmQCZRZ::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnDel"))->setVisible(IsAdmin());
}

bool TfrmQCZRZ::RunQuery(bool showDialog) {
  if (begin_.isEmpty()) begin_ = Sys().DefaultBeginDate;
  if (end_.isEmpty()) end_ = Sys().DefaultEndDate;
  if (showDialog && !SelectDateRange(begin_, end_, QStringLiteral("请选择日期"), QStringLiteral("操作日期"), this))
    return false;
  SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  const int focused = GetFocusedRow();
  if (FetchSql(OperationLogSql(begin_, end_, GetOperatorId())) && focused >= 0 && focused < RowCount())
    SetFocusedRow(focused);
  return true;
}

void TfrmQCZRZ::btnDelClick() {
  if (!IsAdmin() || RowCount() == 0) return;
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  std::vector<qint64> ids;
  for (int record : SelectedRecords()) ids.push_back(GetCellValue(QStringLiteral("logId"), record).toInt());
  try {
    // one statement per row: a failure leaves the rows before it deleted
    for (qint64 id : ids) dmMain().ExecUpdate(DeleteLogLinesSql({id}));
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("删除失败：") + e.message(), this);
    return;
  }
  RunQuery(false);
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kOperationLogModule, kOperationLogTitle, ReportOrder::QueryFirst, [] { return new TfrmQCZRZ; },
                 [](QWidget* p) { return static_cast<TfrmQCZRZ*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
