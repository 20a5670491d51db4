#include "client/queries/TfrmQClassPage.h"

#include "client/common/picker/SelectBase.h"

#include <QAction>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetListType.h"
#include "common/Helpers.h"

namespace tovrin::queries {

QString LevelPath(const QString& parJl, qint64 id) {
  QStringList parts = parJl.split(u',', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.last().trimmed() != QString::number(id)) parts << QString::number(id);
  return parts.join(u',') + u',';
}

TfrmQClassPage::TfrmQClassPage(Dim dim, QWidget* parent) : TfrmQPage(parent), dim_(dim) {}

void TfrmQClassPage::FormActivate() {
  // the page opens on its result (the quick find when it has no rows);
  // coming back to it keeps the focus where the user left it
  const bool first = !Activated();
  TfrmQPage::FormActivate();
  if (first && !FocusResults()) focusQuickFind();
}

bool TfrmQClassPage::eventFilter(QObject* o, QEvent* e) {
  // Down leaves the quick find for the rows
  if (quickFind_ && o == quickFind_->lineEdit() && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier &&
      FocusResults())
    return true;
  return TfrmQPage::eventFilter(o, e);
}

void TfrmQClassPage::FormKeyUp(QKeyEvent* e) {
  TfrmQPage::FormKeyUp(e);
  if (e->key() == Qt::Key_Tab) focusQuickFind();
}

void TfrmQClassPage::focusQuickFind() {
  if (quickFind_ && quickFind_->isVisible() && quickFind_->isEnabled()) quickFind_->lineEdit()->setFocus();
}

ThjLabeledButtonEdit* TfrmQClassPage::AddScopePicker(const QString& name, const QString& caption, const QString& kind,
                                                     const QString& allText, const SelectBaseFlags& flags) {
  auto* picker = new ThjLabeledButtonEdit(panBillTitle());
  picker->setObjectName(name);
  picker->SetCaption(caption);
  picker->SetUProperties(kind);
  picker->SetButtonHandler([this, picker, kind, allText, flags](int) {
    if (picker->ReadOnly()) return;
    const QString typed = picker->Text();
    const QString filter = typed == picker->DisplayText() || typed.contains(QStringLiteral("全部")) ? QString() : typed;
    TSelectInfo info;
    if (!SelectBase(kind, info, filter, flags, this)) return;
    picker->SetKeyText(info.id);
    picker->SetDisplayText(info.id.toLongLong() > 0 ? info.name : allText);
    Requery();
  });
  strip()->addWidget(picker);
  return picker;
}

void TfrmQClassPage::AddQuickFind(const QString& caption) {
  quickFind_ = new ThjLabeledButtonEdit(panBillTitle());
  quickFind_->setObjectName(Info(dim_).quickFind);
  quickFind_->SetCaption(caption);
  quickFind_->SetButtonHandler([this](int) {
    if (!quickFind_->ReadOnly()) Requery(quickFind_->Text());
  });
  quickFind_->lineEdit()->installEventFilter(this);
  strip()->addWidget(quickFind_);
}

void TfrmQClassPage::AddLevelKeyColumns() {
  for (const char* key : {"sonnum", "id", "par_id", "par_jl"})
    AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
}

void TfrmQClassPage::AddDimensionColumns(int band) {
  AddLevelKeyColumns();
  switch (dim_) {
    case Dim::Goods: AddGoodsColumns(band); break;
    case Dim::Partner: AddPartnerColumns(band); break;
    case Dim::Employee: AddEmployeeColumns(band); break;
    case Dim::Warehouse: AddWarehouseColumns(band); break;
    case Dim::Department: AddDepartmentColumns(band); break;
  }
}

bool TfrmQClassPage::EnterFocusedClass() {
  if (RowCount() == 0 || FocusedText(QStringLiteral("sonnum")).toLongLong() <= 0) return false;
  const qint64 id = FocusedText(QStringLiteral("id")).toLongLong();
  storeLevelRow();
  nav_.classPath = LevelPath(FocusedText(QStringLiteral("par_jl")), id);
  nav_.classId = id;
  Requery();
  return true;
}

void TfrmQClassPage::storeLevelRow() {
  if (rememberRows_) levelRows_.insert(nav_.classId, std::max(0, GetFocusedRow()));
}

ExitRows TfrmQClassPage::exitRows() {
  ExitRows rows;
  rows.count = RowCount();
  const QString parent = QStringLiteral("par_id");
  const int field = cdsx().active() ? cdsx().fieldIndex(parent) : -1;
  if (field >= 0 && cdsx().recNo() > 0) rows.currentParent = cdsx().cellText(cdsx().recNo() - 1, field).toLongLong();
  rows.focusedParent = FocusedText(parent).toLongLong();
  return rows;
}

void TfrmQClassPage::btnExitClick() {
  if (!dmMain().BeginExit()) return;
  if (!ExitGoesUp(exitRule_, nav_, exitRows())) {
    ClosePage();
    return;
  }
  storeLevelRow();
  nav_.classId = PathLevelUp(nav_.classPath).toLongLong();
  Requery();
}

void TfrmQClassPage::btnListClick() {
  if (!nav_.listMode) {
    if (RowCount() == 0) return;
    const qint64 id = FocusedText(QStringLiteral("id")).toLongLong();
    const int tag = SelectListType(int(id), FocusedText(Info(dim_).nameField), this);
    if (tag < 0) return;
    if (tag > 0 && FocusedText(QStringLiteral("sonnum")).toLongLong() <= 0) {
      ShowInfo(QStringLiteral("提示"), ListRefusal(), this);
      return;
    }
    nav_.listTag = tag;
  }
  nav_.listMode = !nav_.listMode;
  Tool(QStringLiteral("btnList"))->setText(nav_.listMode ? QStringLiteral("层级显示") : QStringLiteral("列表显示"));
  ShowTree(!nav_.listMode);
  Requery();
}

QString TfrmQClassPage::ListRefusal() const { return QStringLiteral("只能对一类%1进行列表！").arg(Info(dim_).noun); }

void TfrmQClassPage::TreeNodeChange(QTreeWidgetItem* node) {
  if (!node || !IsTreeVisible() || tvMenu()->topLevelItemCount() == 0 || !cdsTV().active() || cdsTV().isEmpty()) return;
  const qint64 id = TreeNodeId(node);
  const int fId = cdsTV().fieldIndex(QStringLiteral("id"));
  const int fPath = cdsTV().fieldIndex(QStringLiteral("par_jl"));
  for (int r = 0; r < cdsTV().recordCount(); ++r) {
    if (cdsTV().cell(r, fId).toInt() != id) continue;
    storeLevelRow();
    nav_.classId = id;
    nav_.classPath = LevelPath(fPath >= 0 ? cdsTV().cellText(r, fPath) : QString(), id);
    Requery();
    return;
  }
}

}  // namespace tovrin::queries
