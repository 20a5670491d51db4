#include "client/queries/opening/TfrmClassList.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetListType.h"
#include "client/common/picker/SelectBase.h"
#include "client/queries/TfrmQReport.h"
#include "common/Helpers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries::opening {

namespace {
const QString kTip = QStringLiteral("提示");
}  // namespace

std::function<bool(TfrmBaseDialog&)>& TfrmClassList::DialogRunner() {
  static std::function<bool(TfrmBaseDialog&)> run = [](TfrmBaseDialog& d) {
    d.exec();
    return d.Confirmed();
  };
  return run;
}

TfrmClassList::TfrmClassList(const ClassListDecl& decl, QWidget* parent)
    : TfrmQClassPage(decl.dim, parent), decl_(decl) {
  SetExitRule(decl.exit);
  Create();
}

TfrmClassList::~TfrmClassList() { delete editor_; }

TfrmBaseSet& TfrmClassList::Editor() {
  if (!editor_) editor_ = new TfrmBaseSet;
  return *editor_;
}

void TfrmClassList::FormCreate() {
  TfrmQClassPage::FormCreate();
  const queries::DimInfo& dim = queries::Info(decl_.dim);
  if (decl_.picker.any()) {
    SelectBaseFlags flags;
    flags.all = decl_.picker.all;
    flags.add = !flags.all;
    flags.rightsLimited = !flags.all;
    picker_ = AddScopePicker(decl_.picker.name, decl_.picker.caption, decl_.picker.kind, decl_.picker.allText, flags);
    // left without a choice the box shows its 全部 text again, not an empty box
    picker_->SetUbtnAll(true);
  }
  AddQuickFind(QStringLiteral("快速查找%1(Tab)").arg(dim.noun == QStringLiteral("单位") ? QStringLiteral("往来单位") : dim.noun));
  strip()->addStretch();
  cbqty_ = AddStripCombo(QStringLiteral("cbqty"), decl_.comboCaption, decl_.comboItems);
  connect(cbqty_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
    if (Activated()) RunQuery();
  });

  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  connect(Tool(QStringLiteral("btnList")), &QAction::triggered, this, [this] { btnListClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  for (const ToolDecl& t : decl_.tools) {
    QAction* a = Tool(t.name);
    a->setText(t.caption);
    connect(a, &QAction::triggered, this, [this, &t, a] {
      if (a->isVisible() && a->isEnabled() && RowCount() > 0) t.run(*this);
    });
  }

  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddDimensionColumns(0);
  for (ColumnDecl c : decl_.columns) {
    // the partner's name under the caption the field-caption settings give it
    if (c.caption.isEmpty() && c.field == QLatin1String("dw_dwqm"))
      c.caption = Sys().BaseFieldCaption(FieldKind::Partner + QStringLiteral("22"));
    AddDeclaredColumn(c, 1);
  }
  g->endUpdate();
  // a class row opens its class, a member row its editor
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) {
    if (RowCount() == 0) return;
    if (RowText(QStringLiteral("sonnum")).toLongLong() > 0) btnDownLevelClick();
    else btnUpdateClick();
  });
}

void TfrmClassList::showEvent(QShowEvent* e) {
  TfrmQClassPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (picker_) {
    DataSet& list = GetWarehouseList();
    if (decl_.picker.kind == QLatin1String("cangku") && list.active() && list.recordCount() == 1) {
      list.first();
      picker_->SetKeyText(list.fieldByName(QStringLiteral("ck_id")).asString());
      picker_->SetDisplayText(list.fieldByName(QStringLiteral("ck_ckqm")).asString());
    } else if (PickedId() == 0) {
      picker_->SetDisplayText(decl_.picker.allText);
    }
  }
  Tool(QStringLiteral("btnUpdate"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("修改")));
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(decl_.printRight, QStringLiteral("打印")));
  for (const ToolDecl& t : decl_.tools) Tool(t.name)->setVisible(t.right.isEmpty() || HasPageRight(t.right, t.caption));
  ShowTree(true);
  focusFind();
}

bool TfrmClassList::TakeKeysOnReturn() { return focusFind(); }

void TfrmClassList::FormKeyUp(QKeyEvent* e) {
  TfrmQClassPage::FormKeyUp(e);
  if (e->key() == Qt::Key_Backtab) focusFind();
}

bool TfrmClassList::focusFind() {
  ThjLabeledButtonEdit* find = QuickFind();
  if (!find || !find->isVisible() || !find->isEnabled()) return false;
  find->lineEdit()->setFocus();
  return true;
}

qint64 TfrmClassList::PickedId() const { return picker_ ? picker_->KeyText().toLongLong() : 0; }

QString TfrmClassList::RowText(const QString& field, int row) const {
  if (row < 0) row = GetFocusedRow();
  return row >= 0 && HasColumn(field) ? GetCellValue(field, row).toString() : QString();
}

bool TfrmClassList::RunQuery(const QString& allFilter) {
  Navigation nav = nav_;
  nav.allFilter = allFilter;
  Params() = ListParams(decl_, nav, cbqty_->ItemIndex(), GetOperatorId(), picker_ ? picker_->KeyText() : QString());
  const int focused = GetFocusedRow();
  // the keys stay in the quick find (where the page opens them; Down goes to the rows)
  const bool keysInFind = !queried_ || (QuickFind() && QuickFind()->lineEdit()->hasFocus());
  queried_ = true;
  if (Fetch(decl_.proc, Params(), decl_.load) && focused >= 0) SetFocusedRow(focused);
  if (keysInFind) focusFind();
  Tool(QStringLiteral("btnExit"))->setText(queries::ExitCaption(nav_));
  return true;
}

void TfrmClassList::btnDownLevelClick() { EnterFocusedClass(); }

void TfrmClassList::btnUpdateClick() {
  QAction* update = Tool(QStringLiteral("btnUpdate"));
  if (!update->isVisible() || !update->isEnabled() || RowCount() == 0) return;
  if (RowText(QStringLiteral("sonnum")).toLongLong() > 0) {
    btnDownLevelClick();
    return;
  }
  if (decl_.openingBalance && Sys().BooksOpened) {
    ShowInfo(kTip, kBooksOpenedText, this);
    return;
  }
  if (!decl_.edit) return;
  if (!decl_.pickRequired.isEmpty() && PickedId() <= 0) {
    ShowInfo(kTip, decl_.pickRequired, this);
    if (picker_ && picker_->isEnabled()) picker_->lineEdit()->setFocus();
    return;
  }
  const int row = GetFocusedRow();
  // the edited row's class becomes the current class, path and id together
  if (!nav_.listMode && decl_.editTakesRowClass) {
    QString path = queries::LevelPath(RowText(QStringLiteral("par_jl")), RowText(QStringLiteral("id")).toLongLong());
    PathLevelUp(path);  // now the path of the row's class
    nav_.classId = RowText(QStringLiteral("par_id")).toLongLong();
    nav_.classPath = path;
  }
  if (decl_.edit(*this, row)) RunQuery();
}

void TfrmClassList::LoadTreeData() { FetchTree(ListTreeParams(decl_, GetOperatorId())); }

}  // namespace tovrin::queries::opening
