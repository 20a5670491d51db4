#include "client/queries/arap/TfrmQArapMovement.h"

#include "client/common/core/SysSettings.h"

#include <QAction>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/ModuleRegistry.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

TfrmQArapMovement::TfrmQArapMovement(const MovementDecl& decl, QWidget* parent)
    : TfrmQClassPage(Dim::Department, parent), decl_(decl) {
  Create();
}

void TfrmQArapMovement::FormCreate() {
  TfrmQClassPage::FormCreate();
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnList")), &QAction::triggered, this, [this] { btnListClick(); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });
  connect(Tool(QStringLiteral("btnqzwc")), &QAction::triggered, this, [this] { btnqzwcClick(); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  if (decl_.departments) {
    AddDimensionColumns(0);
  } else {
    for (const char* key : {"sonnum", "id", "par_id", "par_jl", "areaid"})
      AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
    // the configured area captions
    AddDeclaredColumn({Sys().BaseFieldCaption(FieldKind::Area + QStringLiteral("22")), QStringLiteral("areacode")}, 0);
    AddDeclaredColumn({Sys().BaseFieldCaption(FieldKind::Area + QStringLiteral("21")), QStringLiteral("areaName")}, 0);
  }
  for (const ColumnDecl& c : MovementColumns()) AddDeclaredColumn(c, 1);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnDownLevelClick(); });
}

void TfrmQArapMovement::showEvent(QShowEvent* e) {
  TfrmQClassPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnQList"))->setText(QStringLiteral("职员明细"));
  Tool(QStringLiteral("btnQList"))->setVisible(true);
  Tool(QStringLiteral("btnqzwc"))->setText(QStringLiteral("单位明细"));
  Tool(QStringLiteral("btnqzwc"))->setVisible(true);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
  ShowTree(decl_.departments);
}

bool TfrmQArapMovement::RunQuery(bool showDialog) {
  if (showDialog) {
    QString b = begin_, e = end_;
    // a cancelled dialog changes nothing
    if (!SelectDateRange(b, e, QStringLiteral("请选择录单日期"), QStringLiteral("录单日期"), this)) return false;
    begin_ = b;
    end_ = e;
  }
  SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  Params() = MovementParams(decl_, nav_, begin_, end_, GetOperatorId());
  paramText_ = Params().text();
  const int focused = GetFocusedRow();
  // the region page: no progress window, a failed query leaves the rows
  if (!Fetch(decl_.proc, Params(), decl_.departments ? kProgressEmptied : kQuietKeepingRows)) return true;
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  Tool(QStringLiteral("btnExit"))->setText(ExitCaption(nav_));
  return true;
}

void TfrmQArapMovement::btnDownLevelClick() {
  if (RowCount() > 0 && !EnterFocusedClass()) btnQListClick();
}

TfrmQArapMovementDetail* TfrmQArapMovement::btnQListClick() {
  return openDetail(EmployeeMovementDetail(), Tool(QStringLiteral("btnQList")));
}
TfrmQArapMovementDetail* TfrmQArapMovement::btnqzwcClick() {
  return openDetail(PartnerMovementDetail(), Tool(QStringLiteral("btnqzwc")));
}

TfrmQArapMovementDetail* TfrmQArapMovement::openDetail(const MovementDetailDecl& detail, QAction* button) {
  if (!button->isVisible() || !button->isEnabled() || RowCount() == 0) return nullptr;
  const QString key = FocusedText(decl_.departments ? QStringLiteral("id") : QStringLiteral("areaid"));
  auto* page = new TfrmQArapMovementDetail(detail);
  page->SetOpenedFrom(RightModule());
  page->SetList(MovementDetailParams(decl_, detail, paramText_, key.isEmpty() ? QStringLiteral("0") : key,
                                     GetOperatorId()));
  page->SetLabelText(QStringLiteral("lbDate"), LabelText(QStringLiteral("lbDate")));
  if (decl_.departments) page->SetLabelText(QStringLiteral("lbbm"), FocusedText(QStringLiteral("bm_bmqm")));
  else page->SetLabelText(QStringLiteral("lbdq"), FocusedText(QStringLiteral("areaName")));
  ShowAsPage(page, page->PageTitle());
  page->RunQuery();
  return page;
}

void TfrmQArapMovement::LoadTreeData() {
  if (!decl_.departments) return;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("bm"));
  p.setValue(QStringLiteral("bmStr"), QStringLiteral(";czy_id=") + GetOperatorId() + QStringLiteral(";TreeView=1"));
  FetchTree(p);
}

// ---------------------------------------------------------------- details

TfrmQArapMovementDetail::TfrmQArapMovementDetail(const MovementDetailDecl& decl, QWidget* parent)
    : TfrmQPage(parent), decl_(decl) {
  Create();
}

void TfrmQArapMovementDetail::FormCreate() {
  TfrmQPage::FormCreate();
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddStripLabel(QStringLiteral("lbbm"), QStringLiteral("部门："))->SetText(QStringLiteral("全部部门"));
  if (decl_.dim == Dim::Partner) AddStripLabel(QStringLiteral("lbzy"), QStringLiteral("职员："))->SetText(QStringLiteral("全部职员"));
  AddStripLabel(QStringLiteral("lbdq"), QStringLiteral("地区："))->SetText(QStringLiteral("全部地区"));
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  if (decl_.dim == Dim::Partner) AddPartnerColumns(0);
  else AddEmployeeColumns(0);
  for (const ColumnDecl& c : MovementColumns()) AddDeclaredColumn(c, 1);
  g->endUpdate();
}

bool TfrmQArapMovementDetail::RunQuery() {
  const int focused = GetFocusedRow();
  Params() = list_;
  if (!Fetch(decl_.proc, list_)) return true;
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

namespace {
const bool kRegistered = [] {
  for (const MovementDecl* d : {&DepartmentMovements(), &RegionMovements()})
    RegisterReport(d->module, d->title, ReportOrder::QueryFirst, [d] { return new TfrmQArapMovement(*d); },
                   [](QWidget* p) { return static_cast<TfrmQArapMovement*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
