#include "client/queries/records/TfrmQRecordList.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");

std::vector<const RecordListDecl*>& Lists() {
  static std::vector<const RecordListDecl*> lists;
  return lists;
}
}  // namespace

ParamList RecordParams(const RecordListDecl& page, const FilterResult& filter, int comboIndex, bool checked,
                       const QString& operatorId, std::optional<Dim> quickDim, const QString& quickText) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), page.queryType);
  QString f;
  if (!page.combo.name.isEmpty()) f += page.combo.token + QString::number(comboIndex);
  if (checked) f += page.check.token;
  f += TextTokens(page.filter, filter);
  if (!f.isEmpty()) p.setValue(QStringLiteral("filter"), f);
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  auto fragment = [&](Dim d) {
    if (quickDim && *quickDim == d) return op + QStringLiteral(";allfilter=") + escapeValue(quickText);
    return op + filter.fragment(d);
  };
  for (Dim d : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department}) p.setValue(Info(d).key, fragment(d));
  p.setValue(QStringLiteral("kmStr"), page.accountsByDepartment ? op + filter.fragment(Dim::Department) : op);
  p.setValue(Info(Dim::Goods).key, fragment(Dim::Goods));
  return p;
}

ParamList DeleteParams(const QString& id) {
  ParamList p;
  p.setValue(QStringLiteral("id"), id);
  p.setValue(QStringLiteral("del"), QStringLiteral("1"));
  return p;
}

std::vector<const RecordListDecl*> AllRecordLists() { return Lists(); }

void AddRecordList(const RecordListDecl& page) {
  Lists().push_back(&page);
  const RecordListDecl* s = &page;
  RegisterReport(s->module, s->title, ReportOrder::QueryFirst, [s] { return new TfrmQRecordList(*s); },
                 [](QWidget* p) { return static_cast<TfrmQRecordList*>(p)->RunQuery(true); });
}

TfrmQRecordList::TfrmQRecordList(const RecordListDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) {
  Create();
}

TfrmQRecordList::~TfrmQRecordList() { delete dialog_; }

bool TfrmQRecordList::Allowed(const QString& sub, const QString& caption) const {
  return sub.isEmpty() || !decl_.subRights || HasPageRight(sub, caption);
}

void TfrmQRecordList::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems(decl_.filter, std::nullopt);
  AddPickerLabels(decl_.filter);
  for (const TextDecl& t : decl_.filter.texts)
    if (!t.label.isEmpty()) AddStripLabel(t.label, t.labelCaption);
  strip()->addStretch();
  for (const auto& [dim, caption] : decl_.quickFind) {
    auto* e = new QLineEdit(panBillTitle());
    e->setObjectName(Info(dim).quickFind);
    e->setPlaceholderText(caption);
    strip()->addWidget(e);
    const Dim d = dim;
    connect(e, &QLineEdit::returnPressed, this, [this, e, d] {
      if (!IsReadOnly()) RunQuery(false, d, e->text().trimmed());
    });
  }
  if (!decl_.check.name.isEmpty()) {
    check_ = new QCheckBox(decl_.check.caption, panBillTitle());
    check_->setObjectName(decl_.check.name);
    strip()->addWidget(check_);
    connect(check_, &QCheckBox::toggled, this, [this] { RunQuery(false); });
  }
  if (!decl_.combo.name.isEmpty())
    combo_ = AddStripCombo(decl_.combo.name, decl_.combo.caption, decl_.combo.items, decl_.combo.start,
                           decl_.combo.storeKey, [this] { RunQuery(false); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddGridItems(decl_.grid);
  g->endUpdate();
  LoadGridLayout();
  AllowRowSelection();
  connect(g, &BandedGrid::cellEdited, this, [this](int row, const QString& field) { SaveEditedRow(row, field); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  if (!decl_.deleteProc.isEmpty())
    connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { DeleteSelected(); });
  for (const RecordAction& a : decl_.actions)
    if (QAction* t = Tool(a.tool)) {
      if (!a.caption.isEmpty()) t->setText(a.caption);
      connect(t, &QAction::triggered, this, [this, t, run = a.run] {
        if (t->isVisible() && t->isEnabled() && run) run(*this);
      });
    }
  if (!decl_.doubleClick.isEmpty())
    connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) {
      if (QAction* t = Tool(decl_.doubleClick); t && t->isVisible() && t->isEnabled()) t->trigger();
    });
}

void TfrmQRecordList::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  // the tools by the module's sub rights; without 修改 no cell can be edited
  for (const RecordAction& a : decl_.actions)
    if (QAction* t = Tool(a.tool); t && !a.sub.isEmpty()) t->setVisible(t->isVisible() && Allowed(a.sub, t->text()));
  if (!decl_.deleteProc.isEmpty())
    Tool(QStringLiteral("btnDel"))->setVisible(Tool(QStringLiteral("btnDel"))->isVisible() &&
                                                Allowed(QStringLiteral("03"), QStringLiteral("删除")));
  Tool(QStringLiteral("btnPrint"))->setVisible(Allowed(QStringLiteral("04"), QStringLiteral("打印")));
  // the template's post-and-print comes with a shown post tool; these pages
  // give the post tool a task of their own and have none for it
  Tool(QStringLiteral("btnSavePrint"))->setVisible(false);
  editAllowed_ = Allowed(QStringLiteral("02"), QStringLiteral("修改"));
  BandedGrid* g = CurrentGrid();
  for (const QString& f : decl_.editable)
    if (const int i = g->columnIndex(f); i >= 0) g->column(i).editable = editAllowed_;
  ArrangeToolButtons();
}

const FilterResult& TfrmQRecordList::Conditions() const { return dialog_->Result(); }

bool TfrmQRecordList::RunQuery(bool showDialog, std::optional<Dim> quickDim, const QString& quickText) {
  if (showDialog && !dialog_->Execute(this, combo_)) return false;
  const FilterResult& f = Conditions();
  SetPickerLabels(decl_.filter, f);
  for (size_t i = 0; i < decl_.filter.texts.size(); ++i)
    if (!decl_.filter.texts[i].label.isEmpty())
      SetLabelText(decl_.filter.texts[i].label, int(i) < f.texts.size() ? f.texts[int(i)] : QString());
  Params() = RecordParams(decl_, f, combo_ ? combo_->ItemIndex() : f.state, check_ && check_->isChecked(), GetOperatorId(),
                          quickText.isEmpty() ? std::nullopt : quickDim, quickText);
  const int focused = GetFocusedRow();
  if (Fetch(decl_.proc, Params()) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQRecordList::SaveEditedRow(int row, const QString& field) {
  if (!editAllowed_ || decl_.editProc.isEmpty() || row < 0 || row >= RowCount()) return;
  if (!decl_.editable.contains(field, Qt::CaseInsensitive)) return;
  ParamList p;
  p.setValue(QStringLiteral("id"), GetCellValue(QStringLiteral("id"), row).toString());
  for (const QString& f : decl_.editable) p.setValue(f, escapeValue(GetCellValue(f, row).toString()));
  Send(decl_.editProc, p);
}

bool TfrmQRecordList::Send(const QString& proc, ParamList params) {
  try {
    dmMain().ExecProc(proc, params);
    return true;
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return false;
  }
}

QStringList TfrmQRecordList::SelectedIds() {
  QStringList ids;
  for (int r : SelectedRecords()) ids << GetCellValue(QStringLiteral("id"), r).toString();
  return ids;
}

QStringList TfrmQRecordList::ListedIds() {
  QStringList ids;
  for (int r = 0; r < RowCount(); ++r) ids << GetCellValue(QStringLiteral("id"), r).toString();
  return ids;
}

void TfrmQRecordList::DeleteSelected() {
  QAction* del = Tool(QStringLiteral("btnDel"));
  if (!del->isVisible() || !del->isEnabled() || RowCount() == 0) return;
  const QStringList ids = SelectedIds();
  if (ids.isEmpty() || AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                                 {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  for (const QString& id : ids)
    if (!Send(decl_.deleteProc, DeleteParams(id))) return;
  RunQuery(false);
}

}  // namespace tovrin::queries
