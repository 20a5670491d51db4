#include "client/queries/stock/TfrmQKGBHTJ.h"

#include <QAction>
#include <QHBoxLayout>
#include <QDate>

#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/stock/Picking.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kTick = QStringLiteral("isSelect");
QString Caption(const QString& kind, const char* code) { return Sys().BaseFieldCaption(kind + QLatin1String(code)); }
}  // namespace

TfrmQKGBHTJ::TfrmQKGBHTJ(QWidget* parent) : TfrmQPage(parent) { Create(); }

PageFeatureSet TfrmQKGBHTJ::GetPageFeatures() const { return FeaturesFromHalves(0x0602080f, 0x00040020); }

void TfrmQKGBHTJ::FormCreate() {
  TfrmQPage::FormCreate();
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  strip()->addStretch();
  begin_ = Sys().DefaultBeginDate;
  end_ = Sys().DefaultEndDate;
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  connect(Tool(QStringLiteral("btnSelecAll")), &QAction::triggered, this, [this] { btnSelecAllClick(true); });
  connect(Tool(QStringLiteral("btnSelecAll_")), &QAction::triggered, this, [this] { btnSelecAllClick(false); });
  connect(Tool(QStringLiteral("btnqzwc")), &QAction::triggered, this, [this] { btnqzwcClick(); });

  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddDeclaredColumn({QStringLiteral("djType"), QStringLiteral("djType"), 0}, 0);
  AddDeclaredColumn({QStringLiteral("id"), QStringLiteral("id"), 0}, 0);
  AddColumn(QStringLiteral("[&CHK]选择"), kTick, true, 60, 0);
  AddDeclaredColumn({QStringLiteral("单据编号"), QStringLiteral("code"), 140}, 0);
  const QString hidden = QStringLiteral("[%F%]");
  const std::vector<ColumnDecl> rest = {
      {"录单日期", "date", 100},
      {"单据类型", "dj_Caption", 100},
      {hidden + Caption(FieldKind::Partner, "21"), "wldw_code", 100},
      {Caption(FieldKind::Partner, "22"), "wldw_name", 100},
      {hidden + Caption(FieldKind::Area, "22"), "dw_dqbh", 100},
      {Caption(FieldKind::Area, "21"), "dw_dqqm", 100},
      {"[%F%]经手人编号", "jsr_code", 100},
      {"经手人全名", "jsr_name", 100},
      {hidden + Caption(FieldKind::Department, "22"), "bm_Code", 100},
      {hidden + Caption(FieldKind::Department, "21"), "bm_Name", 100},
      {"制单人", "rec_name", 100},
      {"保存时间", "postDateTime", 100},
      {"[%SUM%M%]金额", "total", 100},
      {"摘要", "summery", 100},
      {"附加说明", "comment", 100}};
  for (const ColumnDecl& c : rest) {
    AddDeclaredColumn(c, 1);
    g->column(g->columnIndex(c.field)).focusable = false;  // the cell stays on the tick or the number
  }
  g->endUpdate();
  LoadGridLayout();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQKGBHTJ::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnqzwc"))->setText(QStringLiteral("备货完成"));
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

bool TfrmQKGBHTJ::RunQuery(bool showDialog) {
  printed_.reset();
  pickNumber_.clear();
  if (showDialog) {
    QString begin = begin_, end = end_;
    if (!SelectDateRange(begin, end, QStringLiteral("请选择录单日期"), QStringLiteral("录单日期"), this)) return false;
    begin_ = begin;
    end_ = end;
  }
  SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  Params() = PickingParams(begin_, end_, GetOperatorId());
  const int focused = GetFocusedRow();
  if (Fetch(QStringLiteral("PX_Get_KGBHTJ"), Params(), kQuietKeepingRows)) {
    for (int r = 0; r < RowCount(); ++r) TickRow(r, false);
    if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  }
  Tool(QStringLiteral("btnSelecAll"))->setEnabled(RowCount() > 0);
  Tool(QStringLiteral("btnSelecAll_"))->setEnabled(RowCount() > 0);
  Sys().DraftChangeState = 0;
  return true;
}

void TfrmQKGBHTJ::TickRow(int row, bool on) { SetCellValue(kTick, row, Value(on ? 1 : 0)); }

std::vector<qint64> TfrmQKGBHTJ::Ticked() const {
  // every ticked row, those the filter hides too: the rows shown in grid order, then the hidden ones
  std::vector<std::pair<int, qint64>> ticked;  // (view row or one past the rows, id)
  const GridModel* m = CurrentGrid()->model();
  for (int r = 0; r < RowCount(); ++r) {
    if (GetCellValue(kTick, r).toInt() != 1) continue;
    const int view = m->viewRowOf(r);
    ticked.emplace_back(view >= 0 ? view : RowCount() + r, qint64(GetCellValue(QStringLiteral("id"), r).toInt()));
  }
  std::sort(ticked.begin(), ticked.end());
  std::vector<qint64> ids;
  for (const auto& t : ticked) ids.push_back(t.second);
  return ids;
}

void TfrmQKGBHTJ::btnSelecAllClick(bool on) {
  if (RowCount() == 0) return;
  const GridModel* m = CurrentGrid()->model();
  CurrentGrid()->beginUpdate();
  for (int r = 0; r < RowCount(); ++r)
    if (m->viewRowOf(r) >= 0) TickRow(r, on);  // rows the filter hides keep their tick
  CurrentGrid()->endUpdate();
}

void TfrmQKGBHTJ::AddPrintVariables(QStringList& lines) {
  TfrmQPage::AddPrintVariables(lines);
  sheet_ = Ticked();
  ParamList p;
  dmMain().ExecProc(QStringLiteral("P_JXC_DJ_PickNo"), p, true);
  pickNumber_ = p.value(QStringLiteral("billcode"));
  QStringList documents;
  for (int r = 0; r < RowCount(); ++r)
    if (std::find(sheet_.begin(), sheet_.end(), qint64(GetCellValue(QStringLiteral("id"), r).toInt())) != sheet_.end())
      documents << GetCellValue(QStringLiteral("code"), r).toString() + QStringLiteral("  ") +
                       GetCellValue(QStringLiteral("jsr_name"), r).toString() + QStringLiteral("  ") +
                       GetCellValue(QStringLiteral("wldw_name"), r).toString();
  lines << QStringLiteral("备货单号=") + pickNumber_ << QStringLiteral("出货单=") + documents.join(QStringLiteral("\r\n"));
}

void TfrmQKGBHTJ::BuildPrintDetail(DataSet& detail) {
  // the print asks the detail before the heading: the ticked rows of now
  sheet_ = Ticked();
  DataSet sheet;
  dmMain().ExecQuery(PickSheetSql(PickSelection(sheet_), Caption(FieldKind::Goods, "22"), Caption(FieldKind::Goods, "21")),
                     sheet);
  const QStringList names = sheet.fieldNames();
  for (const QString& name : names) detail.addFieldDef(name, FieldType::String, 100);
  detail.createDataSet();
  for (int r = 0; r < sheet.recordCount(); ++r) {
    std::vector<Value> record;
    for (int c = 0; c < int(names.size()); ++c) record.push_back(Value(sheet.cellText(r, c)));
    detail.appendRecord(record);
  }
  printed_ = sheet_;
}

void TfrmQKGBHTJ::btnqzwcClick() {
  const std::vector<qint64> ticked = Ticked();
  if (ticked.empty()) return;
  if (!printed_ && AskChoice(kTip, QStringLiteral("你还未打印备货表，确定要完成此操作吗？"),
                             {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  const std::vector<qint64> marks = DocumentsToMark(ticked, printed_);
  if (marks.empty()) return;
  ParamList p;
  p.setValue(QStringLiteral("ids"), PickSelection(marks));
  try {
    dmMain().ExecProc(QStringLiteral("P_JXC_DJ_PickDone"), p, true);
  } catch (const Error& e) {
    ShowInfo(kTip, QStringLiteral("操作失败：") + e.message(), this);
    return;
  }
  RunQuery(false);
  Sys().DraftChangeState = 2;
}

void TfrmQKGBHTJ::btnBillClick(QAction* sender) {
  if (RowCount() == 0) return;
  OpenFocusedDocument(sender);
  Sys().DraftChangeState = 1;
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kPickingModule, QStringLiteral("库管备货统计"), ReportOrder::QueryFirst, [] { return new TfrmQKGBHTJ(); },
                 [](QWidget* p) { return static_cast<TfrmQKGBHTJ*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
