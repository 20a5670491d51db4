#include "client/queries/TfrmQList.h"

#include <QMenu>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmBaseTXBJ.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmSelectGroup.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::queries {

TfrmQList::TfrmQList(const ListDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

TfrmQList::~TfrmQList() {
  delete dialog_;
  delete groupDialog_;
}

void TfrmQList::FormCreate() {
  TfrmQPage::FormCreate();
  // rows without levels: there is no list to switch to
  Tool(QStringLiteral("btnList"))->setVisible(false);
  dialog_ = new TfrmSelectItems(decl_.filter, std::nullopt);
  if (decl_.filter.sendsDates()) AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddPickerLabels(decl_.filter);
  for (const TextDecl& t : decl_.filter.texts)
    if (!t.label.isEmpty()) AddStripLabel(t.label, t.labelCaption);
  if (decl_.filter.yearOnly) AddStripLabel(QStringLiteral("lbyear"), QStringLiteral("查询年度："));
  strip()->addStretch();
  for (const auto& [c, box] : {std::pair{&decl_.combo, &combo_}, std::pair{&decl_.second, &second_}})
    if (!c->name.isEmpty())
      *box = AddStripCombo(c->name, c->caption, c->items, c->start, decl_.combosStoreFirst ? QString() : c->storeKey,
                           [this] { RunQuery(false); });
  if (decl_.combosStoreFirst)
    for (ThjLabeledComboBox* box : {combo_, second_})
      if (box)
        connect(box->comboBox(), &QComboBox::currentIndexChanged, this,
                [this] { StoreComboIndex(decl_.combo.storeKey, combo_->ItemIndex()); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  // 查看单据 opens the row's document wherever the row names one (the double click may drill instead)
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  if (decl_.ledger)
    if (QAction* qlist = Tool(QStringLiteral("btnQList"))) connect(qlist, &QAction::triggered, this, [this] { btnQListClick(); });
  if (!decl_.chart.tool.isEmpty())
    if (QAction* chart = Tool(decl_.chart.tool)) connect(chart, &QAction::triggered, this, [this] { ShowChart(); });

  for (const ListDecl::Action& a : decl_.actions) {
    QAction* tool = Tool(a.tool);
    if (!a.caption.isEmpty()) tool->setText(a.caption);
    connect(tool, &QAction::triggered, this, [this, name = a.tool] { ActionClick(name); });
  }
  if (decl_.requeryAfterSaves) RequeryAfterSaves([this] { RunQuery(false); });
  if (!decl_.rowTool.tool.isEmpty()) {
    QAction* tool = Tool(decl_.rowTool.tool);
    tool->setText(decl_.rowTool.caption);
    connect(tool, &QAction::triggered, this, [this] { RowToolClick(); });
  }

  if (decl_.group) {
    // the columns come with the first query
    groupDialog_ = new TfrmSelectGroup(*decl_.group);
    if (QAction* add = Tool(QStringLiteral("btnAdd"))) {
      add->setText(QStringLiteral("我的查询"));
      connect(add, &QAction::triggered, this, [this] { RunQuery(false, true); });
    }
  }
  BuildGrid(decl_.views.empty() ? decl_.grid : decl_.views.front().grid);
  BandedGrid* g = CurrentGrid();
  if (decl_.opensBill) connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
  else if (decl_.ledger) connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnQListClick(); });
  else if (!decl_.rowTool.tool.isEmpty())
    connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { RowToolClick(); });
  if (decl_.rowLedger.ledger) {
    connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { RowLedgerClick(); });
    connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { RowLedgerClick(); });
  }
}

const FilterResult& TfrmQList::Conditions() const { return conditions_ ? *conditions_ : dialog_->Result(); }

void TfrmQList::RowToolClick() {
  QAction* tool = Tool(decl_.rowTool.tool);
  if (!tool->isVisible() || !tool->isEnabled() || RowCount() == 0 || GetFocusedRow() < 0 || !decl_.rowTool.run) return;
  decl_.rowTool.run(*this);
}

TfrmQLedger* TfrmQList::RowLedgerClick() {
  const ListDecl::RowLedger& r = decl_.rowLedger;
  QAction* qlist = Tool(QStringLiteral("btnQList"));
  if (!r.ledger || !qlist || !qlist->isVisible() || !qlist->isEnabled() || RowCount() == 0) return nullptr;
  auto* ledger = new TfrmQLedger(*r.ledger);
  ledger->SetOpenedFrom(RightModule());
  ledger->SetBase(RowLedgerBase(decl_, lastQueryText_, Conditions(), FocusedText(r.field), GetOperatorId()));
  for (const QString& name : ledger->LabelNames())
    if (Label(name)) ledger->SetLabelText(name, LabelText(name));
  if (!r.label.isEmpty()) {
    ledger->SetLabelText(r.label, FocusedText(r.labelField));
    if (ledger->Label(r.label)) ledger->Label(r.label)->setVisible(true);
  }
  ShowAsPage(ledger, ledger->PageTitle());
  ledger->RunQuery();
  return ledger;
}

ParamList RowLedgerBase(const ListDecl& page, const QString& lastText, const FilterResult& filter, const QString& rowValue,
                        const QString& operatorId) {
  const ListDecl::RowLedger& r = page.rowLedger;
  ParamList base(lastText);
  const QString key = filter.keys[int(r.dim)].isEmpty() ? QStringLiteral("0") : filter.keys[int(r.dim)];
  base.setValue(Info(r.dim).key, QStringLiteral(";czy_id=") + operatorId + QStringLiteral(";id=") + key +
                                     QStringLiteral(";issub=1") + r.token + rowValue);
  return base;
}

void TfrmQList::BuildGrid(const std::vector<LedgerItem>& items) {
  PrepareGrid(decl_.redRows, decl_.markedRows, decl_.summaryFlag, decl_.lowFirstBlue);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddGridItems(items);
  // once the page is active the filter row follows the smart-filter box
  const QCheckBox* smart = cbqiyongzhinengguolv();
  g->setFilterRowVisible(!Activated() || (smart->isVisible() && smart->isChecked()));
  g->endUpdate();
  LoadGridLayout();
}

void TfrmQList::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(decl_.printRight, QStringLiteral("打印")));
  for (const ListDecl::Action& a : decl_.actions) Tool(a.tool)->setVisible(HasPageRight(a.right, a.rightCaption));
  if (!decl_.rowTool.tool.isEmpty()) Tool(decl_.rowTool.tool)->setVisible(CheckModuleRight(decl_.rowTool.module));
  if (!decl_.chart.tool.isEmpty())
    if (QAction* chart = Tool(decl_.chart.tool)) chart->setText(decl_.chart.caption);
}

void TfrmQList::ActionClick(const QString& tool) {
  QAction* t = Tool(tool);
  if (!t || !t->isVisible() || !t->isEnabled() || RowCount() == 0 || GetFocusedRow() < 0) return;
  for (const ListDecl::Action& a : decl_.actions)
    if (a.tool == tool && a.run && ActionAllowed(a.right)) a.run(*this);
}

bool TfrmQList::ActionAllowed(const QString& sub) {
  if (HasPageRight(sub)) return true;
  ShowInfo(QStringLiteral("提示"), QStringLiteral("您没有执行该操作的权限!"), this);
  return false;
}

void TfrmQList::SaveGridLayout() {
  if (layoutKey_.isEmpty()) return TfrmQPage::SaveGridLayout();
  if (CurrentGrid()->columnCount() > 0) SaveAutoColWidth(CurrentGrid(), layoutKey_);
}

bool TfrmQList::LoadGridLayout() {
  if (layoutKey_.isEmpty()) return TfrmQPage::LoadGridLayout();
  return LoadAutoColWidth(CurrentGrid(), layoutKey_);
}

bool TfrmQList::RunQuery(bool showDialog, bool chooseItems) {
  if (decl_.requeryAfterSaves) SavesSeen();
  if (showDialog && !dialog_->Execute(this, combo_)) return false;
  if (groupDialog_) {
    if (chooseItems && !groupDialog_->Execute(this)) return false;
    std::vector<LedgerItem> items = decl_.grid;
    std::vector<LedgerItem> members;
    for (const GroupMember& m : groupDialog_->Saved())
      if (m.id != 0)
        members.push_back({ColumnSet::None, {decl_.memberCaption + m.name.trimmed(), decl_.memberField + QString::number(m.id), 70}, 1});
    items.insert(items.begin() + std::ptrdiff_t(std::min(decl_.memberAt, items.size())), members.begin(), members.end());
    if (CurrentGrid()->columnCount() > 0) SaveGridLayout();
    BuildGrid(items);
  }
  const FilterResult& f = Conditions();
  const ListDecl::View* view = decl_.views.empty() ? nullptr : &ViewOf(decl_, f.state);
  if (view) {
    // each choice keeps its own layout under its title
    if (CurrentGrid()->columnCount() > 0) SaveGridLayout();
    lbltitle()->setText(view->title);
    layoutKey_ = view->layoutKey;
    BuildGrid(view->grid);
    for (const ListDecl::Action& a : decl_.actions)
      if (a.firstViewOnly) Tool(a.tool)->setEnabled(view == &decl_.views.front());
  }
  SetLabelText(QStringLiteral("lbDate"), f.begin + QStringLiteral(" 至 ") + f.end);
  SetLabelText(QStringLiteral("lbyear"), QString::number(f.year));
  if (!conditions_) SetPickerLabels(decl_.filter, f);  // an opener's conditions come with its labels
  for (size_t i = 0; i < decl_.filter.texts.size(); ++i)
    if (!decl_.filter.texts[i].label.isEmpty())
      SetLabelText(decl_.filter.texts[i].label, int(i) < f.texts.size() ? f.texts[int(i)] : QString());
  Params() = ListParams(decl_, f, combo_ ? combo_->ItemIndex() : f.state, GetOperatorId(), second_ ? second_->ItemIndex() : 0,
                        groupDialog_ ? groupDialog_->SavedGroupId() : 0);
  lastQueryText_ = Params().text();
  const int focused = GetFocusedRow();
  const QString proc = view ? view->proc : decl_.proc;
  if (!Fetch(proc, Params(), decl_.load)) return true;
  DerivePrices(decl_.prices);
  DeriveRowFigures(decl_.rowFigures);
  if (decl_.rowCells) {
    BandedGrid* g = CurrentGrid();
    g->beginUpdate();
    for (int row = 0; row < RowCount(); ++row)
      for (const auto& [field, value] : decl_.rowCells([this, row](const QString& f) { return GetCellValue(f, row).toDouble(); }))
        if (HasColumn(field)) SetCellValue(field, row, Value(value));
    g->endUpdate();
  }
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQList::btnBillClick(QAction* sender) { OpenFocusedDocument(sender); }

void TfrmQList::pmBillPopup() {
  TfrmQPage::pmBillPopup();
  if (RowCount() == 0) return;
  for (const ListDecl::PopupItem& item : decl_.popupItems)
    if (FocusedText(item.field).toLongLong() > 0)
      pmBill()->addAction(item.caption, this, [this, &item] { item.run(*this); });
}

TfrmQLedger* TfrmQList::btnQListClick() {
  QAction* qlist = Tool(QStringLiteral("btnQList"));
  if (!decl_.ledger || !qlist || !qlist->isVisible() || !qlist->isEnabled() || RowCount() == 0) return nullptr;
  const LedgerDecl& l = *decl_.ledger;
  // the row's own id keys the ledger unless the page names its keys (and then has no id column)
  const qint64 id = decl_.ledgerKeys.empty() ? qint64(GetCellValue(l.rowIdField, GetFocusedRow()).toInt()) : 0;
  auto* ledger = new TfrmQLedger(l);
  ledger->SetOpenedFrom(RightModule());
  for (const QString& name : ledger->LabelNames())
    if (Label(name)) ledger->SetLabelText(name, LabelText(name));
  if (!decl_.ledgerKeys.empty()) {
    ParamList base(lastQueryText_);
    for (const auto& [dim, field] : decl_.ledgerKeys)
      base = LedgerBase(base.text(), dim, FocusedText(field).toLongLong(), GetOperatorId());
    ledger->SetBase(base);
  } else if (l.rowToken.isEmpty()) {
    // the row's member narrows its dimension, as the dialog's choice says
    const ListDecl::View& view = ViewOf(decl_, Conditions().state);
    ledger->SetBase(LedgerBase(lastQueryText_, view.ledgerDim, id, GetOperatorId()));
    ledger->SetLabelText(Info(view.ledgerDim).label,
                         GetCellValue(Info(view.ledgerDim).nameField, GetFocusedRow()).toString());
    ledger->SetTitleLabel(view.ledgerTitle);
  } else {
    ledger->SetBase(l.rowOnly ? RowOnlyBase(GetOperatorId()) : ParamList(lastQueryText_));
    ledger->SetRowId(id);
  }
  if (!l.rowLabel.first.isEmpty())
    ledger->SetLabelText(l.rowLabel.first, GetCellValue(l.rowLabel.second, GetFocusedRow()).toString());
  for (const auto& [label, field] : l.rowLabels) ledger->SetLabelText(label, GetCellValue(field, GetFocusedRow()).toString());
  return TfrmQLedger::ShowAndQuery(ledger);
}

void TfrmQList::ShowChart() {
  if (RowCount() == 0) return;
  const int row = GetFocusedRow();
  std::vector<double> values;
  for (const QString& f : decl_.chart.fields) values.push_back(GetCellValue(f, row).toDouble());
  ShowChartComparison(decl_.chart.titlePrefix + GetCellValue(decl_.chart.nameField, row).toString().trimmed(),
                      NameValueLines(decl_.chart.labels, values), this);
}

void TfrmQList::btnPrintClick(QAction* sender) {
  const QAction* print = Tool(QStringLiteral("btnPrint"));
  const bool printing = !sender || (print->isVisible() && print->isEnabled());
  TfrmQPage::btnPrintClick(sender);
  // the question follows every print action, whatever the print engine did
  if (decl_.printCutoff.isEmpty() || !printing) return;
  if (AskChoice(QStringLiteral("提示"), QStringLiteral("是否记录打印时间？"), {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1,
                this) != 1)
    return;
  ParamList p = PrintCutoffParams(decl_, dialog_->Result());
  try {
    dmMain().ExecProc(QStringLiteral("P_SYS_Up_DataRow"), p, true);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
}

// ---------------------------------------------------------------- declarations

ParamList ListParams(const ListDecl& page, const FilterResult& filter, int comboIndex, const QString& operatorId,
                     int secondIndex, qint64 groupId) {
  ParamList p;
  if (page.docState > 0) p.setValue(QStringLiteral("dj_state"), qint64(page.docState));
  p.setValue(QStringLiteral("QueryType"), page.queryType);
  QString filterText = page.combo.token.isEmpty()
                           ? TextTokens(page.filter, filter) + page.filterSuffix
                           : (page.group ? QStringLiteral(";agroupid=%1").arg(groupId) : QString()) + page.combo.token +
                                 QString::number(comboIndex) +
                                 (page.second.name.isEmpty() ? QString() : page.second.token + QString::number(secondIndex)) +
                                 TextTokens(page.filter, filter) + page.filterSuffix;
  if (page.filter.yearOnly) filterText += QStringLiteral(";year=%1").arg(filter.year);
  if (!page.filter.dayAfterEndToken.isEmpty()) filterText += page.filter.dayAfterEndToken + DayAfter(filter.end);
  if (!filterText.isEmpty()) p.setValue(page.filterKey, filterText);
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  for (Dim d : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department})
    p.setValue(Info(d).key, (d == Dim::Partner && page.partnerKeyBare ? op.mid(1) : op) + (d == Dim::Employee && page.employeeCandel ? QStringLiteral(";candel=0") : QString()) +
                                filter.fragment(d));
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(Info(Dim::Goods).key, page.goodsPrefix + op + filter.fragment(Dim::Goods));
  p.setValue(QStringLiteral("djStr"), filter.docList);
  if (page.filter.sendsDates()) {
    p.setValue(QStringLiteral("BeginDate"), filter.begin);
    p.setValue(QStringLiteral("EndDate"), filter.end);
  }
  return p;
}

ParamList PrintCutoffParams(const ListDecl& page, const FilterResult& filter) {
  ParamList p;
  p.setEscaped(QStringLiteral("Name"), page.printCutoff);
  p.setEscaped(QStringLiteral("DefValue"), filter.end);
  return p;
}

const ListDecl::View& ViewOf(const ListDecl& page, int state) {
  return page.views[size_t(std::clamp(state, 0, int(page.views.size()) - 1))];
}

QStringList NameValueLines(const QStringList& labels, const std::vector<double>& values) {
  QStringList lines;
  for (int i = 0; i < labels.size() && i < int(values.size()); ++i)
    lines << labels[i] + u'=' + QString::number(RoundMoney(values[size_t(i)]), 'g', 15);
  return lines;
}

LedgerItem HiddenItem(const char* field) { return {ColumnSet::None, {QLatin1String(field), QLatin1String(field), 0}, 0}; }
LedgerItem ColumnItem(const char* caption, const char* field, int width, int band) {
  return {ColumnSet::None, {QString::fromUtf8(caption), QLatin1String(field), width}, band};
}
LedgerItem SetItem(ColumnSet set) { return {set, {}, 1}; }

std::vector<LedgerItem> DocumentLedgerHead() {
  return {HiddenItem("isred"),
          HiddenItem("id"),
          HiddenItem("djType"),
          ColumnItem("日期", "date", 100, 0),
          ColumnItem("编号", "code", 140, 0),
          ColumnItem("摘要", "summery", 100, 0)};
}

std::vector<LedgerItem> DocumentLineGrid(const std::vector<LedgerItem>& document, const std::vector<ColumnDecl>& figures) {
  std::vector<LedgerItem> g;
  for (const char* k : {"isred", "djType", "id", "sp_id", "dw_id", "zy_id", "bm_id", "ck_id"}) g.push_back(HiddenItem(k));
  g.insert(g.end(), document.begin(), document.end());
  for (ColumnSet s : {ColumnSet::Goods, ColumnSet::Partner, ColumnSet::Department, ColumnSet::Employee, ColumnSet::Warehouse})
    g.push_back(SetItem(s));
  for (const ColumnDecl& c : figures) g.push_back({ColumnSet::None, c, 1});
  for (const ColumnDecl& c : LineNoteColumns()) g.push_back({ColumnSet::None, c, 1});
  return g;
}

std::vector<ColumnDecl> LineNoteColumns() {
  std::vector<ColumnDecl> c;
  const char* numbers[] = {"一", "二", "三", "四", "五"};
  for (int n = 1; n <= 5; ++n)
    c.push_back({QStringLiteral("[%F%]附加信息") + QString::fromUtf8(numbers[n - 1]), QStringLiteral("rowbeizhu%1").arg(n), 100});
  return c;
}

namespace {
std::vector<const ListDecl*>& Pages() {
  static std::vector<const ListDecl*> pages;
  return pages;
}
}  // namespace

std::vector<const ListDecl*> AllListPages() { return Pages(); }

void AddListPage(const ListDecl& page) {
  Pages().push_back(&page);
  const ListDecl* s = &page;
  RegisterReport(s->module, s->title, s->order, [s] { return new TfrmQList(*s); },
                 [](QWidget* p) { return static_cast<TfrmQList*>(p)->RunQuery(true, true); });
}

}  // namespace tovrin::queries
