#include "client/queries/TfrmQReport.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetListType.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/Helpers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kQtyKey = QStringLiteral("cbqtyItemIndex");
}  // namespace

QString LevelPath(const QString& parJl, qint64 id) {
  QStringList parts = parJl.split(u',', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.last().trimmed() != QString::number(id)) parts << QString::number(id);
  return parts.join(u',') + u',';
}

TfrmQReport::TfrmQReport(const StatsDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

TfrmQReport::~TfrmQReport() { delete dialog_; }

void TfrmQReport::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems(decl_.filter, decl_.dim);
  AddStripLabel(QStringLiteral("lbDate"), decl_.filter.yearOnly ? QStringLiteral("查询年度：") : QStringLiteral("查询时间："));
  for (const PickerDecl& p : decl_.filter.pickers) AddStripLabel(Info(p.dim).label, Info(p.dim).labelCaption);
  strip()->addStretch();
  cbqty_ = AddStripCombo(QStringLiteral("cbqty"), ComboCaption(decl_), ComboItems(decl_));
  connect(cbqty_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Activated()) RunQuery(false);
    StoreComboIndex(kQtyKey, index);
  });
  if (!decl_.choice.name.isEmpty()) {
    choice_ = AddStripCombo(decl_.choice.name, decl_.choice.caption, decl_.choice.items);
    choice_->SetItemIndex(0);
    connect(choice_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
      if (Activated()) RunQuery(false);
    });
  }
  quickFind_ = new ThjLabeledButtonEdit(panBillTitle());
  quickFind_->setObjectName(Info(decl_.dim).quickFind);
  quickFind_->SetCaption(QStringLiteral("快速查找%1(Tab)").arg(Info(decl_.dim).noun));
  quickFind_->SetButtonHandler([this](int) {
    if (!quickFind_->ReadOnly()) RunQuery(false, quickFind_->Text());
  });
  strip()->addWidget(quickFind_);

  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnList")), &QAction::triggered, this, [this] { btnListClick(); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });

  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const char* key : {"sonnum", "id", "par_id", "par_jl"})
    AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
  switch (decl_.dim) {
    case Dim::Goods: AddGoodsColumns(1); break;
    case Dim::Partner: AddPartnerColumns(1); break;
    case Dim::Employee: AddEmployeeColumns(1); break;
    case Dim::Warehouse: AddWarehouseColumns(1); break;
    case Dim::Department: AddDepartmentColumns(1); break;
  }
  for (const ColumnDecl& c : decl_.columns) AddDeclaredColumn(c, 1);
  if (!decl_.bands.empty()) CurrentGrid()->setBandsShown(true);  // the bands' captions (the months) show
  for (const BandDecl& b : decl_.bands) {
    const int band = AddBand(b.caption, 140);
    for (const ColumnDecl& c : b.columns) AddDeclaredColumn(c, band);
  }
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnDownLevelClick(); });
}

void TfrmQReport::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  ShowTree(true);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

void TfrmQReport::FormActivate() {
  TfrmQPage::FormActivate();
  focusQuickFind();
}

void TfrmQReport::FormKeyUp(QKeyEvent* e) {
  TfrmQPage::FormKeyUp(e);
  if (e->key() == Qt::Key_Tab) focusQuickFind();
}

void TfrmQReport::focusQuickFind() {
  if (quickFind_->isVisible() && quickFind_->isEnabled()) quickFind_->lineEdit()->setFocus();
}

void TfrmQReport::setLabels() {
  const FilterResult& f = dialog_->Result();
  SetLabelText(QStringLiteral("lbDate"), decl_.filter.yearOnly ? QStringLiteral("%1 年").arg(f.year)
                                                                : f.begin + QStringLiteral(" 至 ") + f.end);
  for (const PickerDecl& p : decl_.filter.pickers) {
    bool ok = false;
    const qint64 key = f.keys[int(p.dim)].toLongLong(&ok);
    SetLabelText(Info(p.dim).label, ok && key > 0 ? f.names[int(p.dim)] : Info(p.dim).allText);
  }
}

bool TfrmQReport::RunQuery(bool showDialog, const QString& allFilter) {
  if (showDialog && !dialog_->Execute(this)) return false;
  setLabels();
  Navigation nav = nav_;
  nav.allFilter = allFilter;
  Params() = StatsParams(decl_, dialog_->Result(), nav, cbqty_->ItemIndex(), GetOperatorId(),
                         choice_ ? choice_->ItemIndex() : 0);
  lastQueryText_ = Params().text();
  const int focused = GetFocusedRow();
  if (!Fetch(decl_.proc, Params())) return true;
  if (focused >= 0) SetFocusedRow(focused);
  Tool(QStringLiteral("btnExit"))->setText(ExitCaption(nav_));
  return true;
}

QString TfrmQReport::rowText(const QString& field) const {
  const int row = GetFocusedRow();
  return row >= 0 && HasColumn(field) ? GetCellValue(field, row).toString() : QString();
}

void TfrmQReport::btnDownLevelClick() {
  if (RowCount() == 0) return;
  if (rowText(QStringLiteral("sonnum")).toLongLong() == 0) {
    if (decl_.ledger) btnQListClick();
    return;
  }
  const qint64 id = rowText(QStringLiteral("id")).toLongLong();
  nav_.classPath = LevelPath(rowText(QStringLiteral("par_jl")), id);
  nav_.classId = id;
  RunQuery(false);
}

void TfrmQReport::btnExitClick() {
  if (!dmMain().BeginExit()) return;
  if (!ExitGoesUp(nav_)) {
    ClosePage();
    return;
  }
  nav_.classId = PathLevelUp(nav_.classPath).toLongLong();
  RunQuery(false);
}

void TfrmQReport::btnListClick() {
  QAction* list = Tool(QStringLiteral("btnList"));
  if (!nav_.listMode) {
    if (RowCount() == 0) return;
    const qint64 id = rowText(QStringLiteral("id")).toLongLong();
    const int tag = SelectListType(int(id), rowText(Info(decl_.dim).nameField), this);
    if (tag < 0) return;
    if (tag > 0 && rowText(QStringLiteral("sonnum")).toLongLong() == 0) {
      ShowInfo(kTip, QStringLiteral("只能对一类%1进行列表！").arg(Info(decl_.dim).noun), this);
      return;
    }
    nav_.listTag = tag;
  }
  nav_.listMode = !nav_.listMode;
  list->setText(nav_.listMode ? QStringLiteral("层级显示") : QStringLiteral("列表显示"));
  ShowTree(!nav_.listMode);
  RunQuery(false);
}

TfrmQLedger* TfrmQReport::btnQListClick() {
  QAction* qlist = Tool(QStringLiteral("btnQList"));
  if (!decl_.ledger || !qlist->isVisible() || !qlist->isEnabled() || RowCount() == 0) return nullptr;
  auto* ledger = new TfrmQLedger(*decl_.ledger);
  ledger->SetOpenedFrom(RightModule());
  ledger->SetBase(LedgerBase(lastQueryText_, decl_.dim, rowText(QStringLiteral("id")).toLongLong(), GetOperatorId()));
  for (const char* name : {"lbDate", "lbwldw", "lbzy", "lbck", "lbbm", "lbsp"})
    if (Label(QLatin1String(name))) ledger->SetLabelText(QLatin1String(name), LabelText(QLatin1String(name)));
  ledger->SetLabelText(Info(decl_.dim).label, rowText(Info(decl_.dim).nameField));
  ShowAsPage(ledger, ledger->PageTitle());
  // a ledger whose date dialog is cancelled on opening closes again
  if (!ledger->RunQuery(true) && decl_.ledger->asksDates && ledger->BeginDate().isEmpty()) {
    ledger->ClosePage();
    return nullptr;
  }
  return ledger;
}

void TfrmQReport::LoadTreeData() { FetchTree(TreeParams(decl_, GetOperatorId())); }

void TfrmQReport::TreeNodeChange(QTreeWidgetItem* node) {
  if (!node || !IsTreeVisible() || tvMenu()->topLevelItemCount() == 0 || !cdsTV().active() || cdsTV().isEmpty()) return;
  const qint64 id = TreeNodeId(node);
  const int fId = cdsTV().fieldIndex(QStringLiteral("id"));
  const int fPath = cdsTV().fieldIndex(QStringLiteral("par_jl"));
  for (int r = 0; r < cdsTV().recordCount(); ++r) {
    if (cdsTV().cell(r, fId).toInt() != id) continue;
    nav_.classId = id;
    nav_.classPath = LevelPath(fPath >= 0 ? cdsTV().cellText(r, fPath) : QString(), id);
    RunQuery(false);
    return;
  }
}

}  // namespace tovrin::queries
