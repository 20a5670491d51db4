#include "client/queries/TfrmQReport.h"

#include "client/common/pages/GridZeros.h"

#include <QAction>
#include <algorithm>
#include <utility>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/dialogs/TfrmGetListType.h"
#include "client/common/pages/PageRules.h"
#include "client/common/picker/SelectBase.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmSelectGroup.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/IniFile.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::queries {

namespace {
const QString kQtyKey = QStringLiteral("cbqtyItemIndex");
}  // namespace

TfrmQReport::TfrmQReport(const StatsDecl& decl, QWidget* parent) : TfrmQClassPage(decl.dim, parent), decl_(decl) {
  SetExitRule(decl.exit);
  Create();
}

TfrmQReport::~TfrmQReport() {
  delete dialog_;
  delete groupDialog_;
}

void TfrmQReport::FormCreate() {
  TfrmQClassPage::FormCreate();
  SetStripHeight(decl_.stripHeight);
  SetZerosShown(this, decl_.zerosShown);
  if (decl_.levelRows) RememberLevelRows();
  for (const StatsDecl::FixedLabel& l : decl_.fixedLabels) {
    AddStripLabel(l.name, l.caption);
    SetLabelText(l.name, l.text);
  }
  if (decl_.dateRange.on()) {
    const QString login = CurrentQueryDateStore().loginDate().toString(QStringLiteral("yyyy-MM-dd"));
    dates_.begin = dates_.end = login;
    AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  } else if (!decl_.pageConditions) {
    dialog_ = new TfrmSelectItems(decl_.filter, decl_.dim);
    AddStripLabel(decl_.filter.yearOnly ? QStringLiteral("lbyear") : QStringLiteral("lbDate"),
                  decl_.filter.yearOnly      ? QStringLiteral("查询年度：")
                                            : decl_.filter.endDateOnly ? QStringLiteral("截至时间：")
                                                                       : QStringLiteral("查询时间："));
    if (decl_.filter.comparison) AddStripLabel(QStringLiteral("lbDate_"), QStringLiteral("对比时间："));
  }
  AddPickerLabels(decl_.filter);
  for (const QString& name : decl_.hiddenLabels)
    if (QWidget* l = Label(name)) l->hide();
  if (decl_.stripPicker.on()) {
    SelectBaseFlags flags;
    flags.all = true;
    flags.cls = decl_.stripPicker.classChoice;
    const DimInfo& info = Info(decl_.stripPicker.dim);
    stripPicker_ = AddScopePicker(decl_.stripPicker.name, decl_.stripPicker.caption, info.pickerKind, info.allText, flags);
    stripPicker_->SetKeyText(QStringLiteral("0"));
    stripPicker_->SetDisplayText(info.allText);
  }
  strip()->addStretch();
  if (!decl_.noCombo) {
    cbqty_ = AddStripCombo(decl_.comboName.isEmpty() ? QStringLiteral("cbqty") : decl_.comboName, ComboCaption(decl_),
                           ComboItems(decl_));
    cbqty_->SetItemIndex(decl_.comboStart);
    connect(cbqty_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
      if (Activated() || decl_.comboQueriesAlways) RunQuery(false);
      if (decl_.comboStored) StoreComboIndex(kQtyKey, index);
    });
  }
  if (!decl_.flag.name.isEmpty()) {
    flag_ = new QCheckBox(decl_.flag.caption, this);
    flag_->setObjectName(decl_.flag.name);
    flag_->setChecked(ConfigIni().readString(decl_.flag.section, decl_.flag.key, QStringLiteral("0")) == QLatin1String("1"));
    strip()->addWidget(flag_);
    connect(flag_, &QCheckBox::clicked, this, [this](bool on) {
      if (!Activated()) return;  // the state read on making the page is not written back
      RunQuery(false);
      ConfigIni().writeString(decl_.flag.section, decl_.flag.key, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
  }
  if (!decl_.choice.name.isEmpty()) {
    choice_ = AddStripCombo(decl_.choice.name, decl_.choice.caption, decl_.choice.items);
    choice_->SetItemIndex(0);
    connect(choice_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
      if (Activated()) RunQuery(false);
    });
  }
  // the partners are looked for as 往来单位
  const QString noun = decl_.dim == Dim::Partner ? QStringLiteral("往来单位") : Info(decl_.dim).noun;
  AddQuickFind(decl_.quickFindCaption.isEmpty() ? QStringLiteral("快速查找%1(Tab)").arg(noun) : decl_.quickFindCaption);
  if (decl_.noQuickFind) QuickFind()->setVisible(false);

  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  // 查询条件, unless a row tool of the page takes its place
  if (std::none_of(decl_.rowTools.begin(), decl_.rowTools.end(),
                   [](const StatsDecl::RowTool& t) { return t.tool == QLatin1String("btnQuery"); }))
    connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnList")), &QAction::triggered, this, [this] { btnListClick(); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });
  for (const StatsDecl::RowTool& t : decl_.rowTools)
    if (QAction* tool = Tool(t.tool))
      connect(tool, &QAction::triggered, this, [this, &t, tool] {
        if (!tool->isVisible() || !tool->isEnabled()) return;
        if (RowCount() == 0 || (t.leafOnly && FocusedText(QStringLiteral("sonnum")).toInt() > 0)) return;
        const qint64 id = FocusedText(QStringLiteral("id")).toLongLong();
        if (t.ledger) OpenLedger(*t.ledger, false);
        else if (t.runFiltered) t.runFiltered(id, FocusedText(Info(decl_.dim).nameField), CurrentFilter());
        else t.run(id, FocusedText(Info(decl_.dim).nameField));
      });

  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnDownLevelClick(); });
  if (decl_.group) {
    // the columns come with the first query (BuildBands)
    groupDialog_ = new TfrmSelectGroup(*decl_.group);
    if (QAction* add = Tool(QStringLiteral("btnAdd"))) {
      add->setText(QStringLiteral("我的查询"));
      connect(add, &QAction::triggered, this, [this] { RunQuery(false, true, QString()); });
    }
    return;
  }
  g->beginUpdate();
  int own = 1;
  if (!decl_.bands.empty()) {
    // the bands' captions (the months) show: the page's own columns in one band "商品信息"
    AddBand(decl_.ownBand.isEmpty() ? QStringLiteral("商品信息") : decl_.ownBand, 1, true);
    g->setBandsShown(true);
    own = 0;
  }
  if (decl_.dimColumns.empty()) {
    AddDimensionColumns(own);
  } else {
    AddLevelKeyColumns();
    for (const ColumnDecl& c : decl_.dimColumns) AddDeclaredColumn(c, own);
  }
  for (const ColumnDecl& c : decl_.columns) AddDeclaredColumn(c, own);
  for (const ColumnDecl& c : ReadServerColumns(decl_.accountColumns)) AddDeclaredColumn(c, own);
  for (const BandDecl& b : decl_.bands) {
    const int band = AddBand(b.caption, 140);
    for (const ColumnDecl& c : ReadServerColumns(b.accounts)) AddDeclaredColumn(c, band);
    for (const ColumnDecl& c : b.columns) AddDeclaredColumn(c, band);
  }
  g->endUpdate();
}

FilterResult TfrmQReport::CurrentFilter() const {
  if (decl_.dateRange.on()) return dates_;
  return dialog_ ? dialog_->Result() : InitialFilter();
}

std::vector<ColumnDecl> TfrmQReport::ReadServerColumns(const ServerColumns& decl) {
  if (!decl.on()) return {};
  DataSet rows;
  try {
    if (!decl.sql.isEmpty()) {
      dmMain().ExecQuery(decl.sql, rows);
    } else {
      ParamList p;
      p.setValue(QStringLiteral("QueryType"), decl.queryType);
      p.setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=") + GetOperatorId());
      dmMain().ExecProcQuery(decl.proc, p, rows);
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return {};
  }
  return ServerColumnDecls(decl, rows);
}

MemberChoice TfrmQReport::Members() const {
  if (!groupDialog_) return {};
  if (decl_.groupAsTicked) return {groupDialog_->GroupId(), MemberListText(groupDialog_->Ticked())};
  return {groupDialog_->SavedGroupId(), MemberListText(groupDialog_->Saved())};
}

std::vector<GroupMember> TfrmQReport::BandMembers() const {
  return decl_.groupAsTicked ? groupDialog_->Ticked() : groupDialog_->Saved();
}

QString TfrmQReport::layoutKey() const { return PageTitle() + (groupDialog_ ? Members().listText : QString()); }

void TfrmQReport::SaveGridLayout() {
  if (!groupDialog_) return TfrmQPage::SaveGridLayout();
  if (CurrentGrid()->columnCount() > 0) SaveAutoColWidth(CurrentGrid(), layoutKey());
}

bool TfrmQReport::LoadGridLayout() {
  if (!groupDialog_) return TfrmQPage::LoadGridLayout();
  return LoadAutoColWidth(CurrentGrid(), layoutKey());
}

void TfrmQReport::BuildBands() {
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QStringLiteral("商品信息"), 1, true);
  g->setBandsShown(true);
  g->setColumnMoving(false);  // each member's two columns stay under its band
  AddDimensionColumns(0);
  auto memberBand = [this](const QString& caption, const QString& qty, const QString& total) {
    const int band = AddBand(caption, 140);
    AddDeclaredColumn({QStringLiteral("[%SUM%Q%]数量"), qty, 70}, band);
    AddDeclaredColumn({QStringLiteral("[%SUM%M%Cost%]金额"), total, 70}, band);
  };
  if (decl_.group->quantityOnly) {
    AddDeclaredColumn({QStringLiteral("[%SUM%Q%]合计数量"), QStringLiteral("SumQty"), 70}, 0);
    const int band = AddBand(QString(), 1);
    for (const GroupMember& m : BandMembers())
      if (m.id != 0) AddDeclaredColumn({QStringLiteral("[%SUM%Q%]") + m.name, MemberBandFields(*decl_.group, m.id).first, 70}, band);
  } else {
    for (const GroupMember& m : BandMembers())
      if (m.id != 0 && !m.name.trimmed().isEmpty()) {
        const auto [qty, total] = MemberBandFields(*decl_.group, m.id);
        memberBand(m.name.trimmed(), qty, total);
      }
    if (decl_.memberTotals.caption.isEmpty()) {
      memberBand(QStringLiteral("合计"), QStringLiteral("SumQty"), QStringLiteral("SumTotal"));
    } else {
      const int band = AddBand(decl_.memberTotals.caption, 140);
      for (const ColumnDecl& c : decl_.memberTotals.columns) AddDeclaredColumn(c, band);
    }
  }
  // once the page is active the filter row follows the smart-filter box
  const QCheckBox* smart = cbqiyongzhinengguolv();
  g->setFilterRowVisible(!Activated() || (smart->isVisible() && smart->isChecked()));
  g->endUpdate();
  LoadGridLayout();
}

void TfrmQReport::showEvent(QShowEvent* e) {
  TfrmQClassPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  ShowTree(!decl_.noTree);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(decl_.printRight, QStringLiteral("打印")));
  for (const StatsDecl::RowTool& t : decl_.rowTools)
    if (QAction* tool = Tool(t.tool)) {
      tool->setText(t.caption);
      const QStringList modules = t.module.split(u',');
      tool->setVisible(std::all_of(modules.begin(), modules.end(),
                                   [](const QString& m) { return m.trimmed().isEmpty() || CheckModuleRight(m.trimmed(), false); }) &&
                       (t.subRight.isEmpty() || HasPageRight(t.subRight, t.caption)));
    }
  if (!decl_.ledgerCaption.isEmpty()) Tool(QStringLiteral("btnQList"))->setText(decl_.ledgerCaption);
  if (!decl_.ledgerRight.isEmpty())
    Tool(QStringLiteral("btnQList"))->setVisible(Tool(QStringLiteral("btnQList"))->isVisible() &&
                                                 HasPageRight(decl_.ledgerRight, QStringLiteral("明细账本")));
}

void TfrmQReport::setLabels() {
  if (decl_.dateRange.on()) SetLabelText(QStringLiteral("lbDate"), dates_.begin + QStringLiteral(" 至 ") + dates_.end);
  if (!dialog_) return;
  const FilterResult& f = dialog_->Result();
  SetLabelText(decl_.filter.yearOnly ? QStringLiteral("lbyear") : QStringLiteral("lbDate"),
               decl_.filter.yearOnly      ? QStringLiteral("%1 年").arg(f.year)
                                         : decl_.filter.endDateOnly ? f.end
                                                                    : f.begin + QStringLiteral(" 至 ") + f.end);
  if (decl_.filter.comparison) SetLabelText(QStringLiteral("lbDate_"), f.begin_ + QStringLiteral(" 至 ") + f.end_);
  SetPickerLabels(decl_.filter, f);
}

bool TfrmQReport::RunQueryForMember(qint64 id) {
  member_ = id;
  return RunQuery(false);
}

bool TfrmQReport::RunQuery(bool showDialog, bool chooseItems, const QString& allFilter) {
  if (showDialog && dialog_ && !dialog_->Execute(this)) return false;
  if (showDialog && decl_.dateRange.on()) {
    // the framework's rule: a cancel leaves the page's dates (and rows) as they were
    QString begin = dates_.begin, end = dates_.end;
    if (!SelectDateRange(begin, end, decl_.dateRange.caption, decl_.dateRange.title, this)) return false;
    dates_.begin = begin;
    dates_.end = end;
  }
  qint64 member = std::exchange(member_, 0);
  if (showDialog && dialog_ && decl_.pickedMemberNarrows) member = dialog_->Result().keys[int(decl_.dim)].toLongLong();
  // a group dialog with a goods picker is the page's conditions: asked with them
  const bool conditionsInGroup = groupDialog_ && decl_.group->goodsPicker;
  if (groupDialog_) {
    const bool asked = chooseItems || (showDialog && conditionsInGroup);
    if (asked && !groupDialog_->Execute(this)) return false;
    if (asked || !decl_.group->bandsWithItsDialog || CurrentGrid()->columnCount() == 0) BuildBands();
  }
  setLabels();
  Navigation nav = nav_;
  nav.allFilter = allFilter;
  nav.member = member;
  // its goods narrow this query in place of the level
  if (showDialog && conditionsInGroup && groupDialog_->SavedGoodsKey().toLongLong() > 0)
    nav.fragment = PickerFragment(groupDialog_->SavedGoodsKey());
  FilterResult conditions = decl_.dateRange.on() ? dates_ : dialog_ ? dialog_->Result() : FilterResult{};
  if (stripPicker_) conditions.keys[int(decl_.stripPicker.dim)] = stripPicker_->KeyText();
  Params() = StatsParams(decl_, conditions, nav, cbqty_ ? cbqty_->ItemIndex() : 0, GetOperatorId(),
                         choice_ ? choice_->ItemIndex() : 0, Members(), flag_ && flag_->isChecked());
  lastQueryText_ = Params().text();
  lastConditions_ = conditions;
  const int focused = GetFocusedRow();
  if (!Fetch(decl_.proc, Params(), decl_.load)) return true;
  DeriveRowFigures(decl_.rowFigures);
  if (decl_.levelRows && RowCount() > 0) SetFocusedRow(std::min(LevelRow(), RowCount() - 1));
  else if (focused >= 0) SetFocusedRow(focused);
  Tool(QStringLiteral("btnExit"))->setText(ExitCaption(nav_));
  return true;
}

void TfrmQReport::TreeNodeChange(QTreeWidgetItem* node) {
  ThjLabeledButtonEdit* picker = decl_.pickedMemberNarrows && dialog_ ? dialog_->Picker(decl_.dim) : nullptr;
  if (picker && node) {
    picker->SetKeyText(QString::number(TreeNodeId(node)));
    picker->SetDisplayText(node->text(0));
  }
  TfrmQClassPage::TreeNodeChange(node);
  if (picker && node) SetLabelText(Info(decl_.dim).label, node->text(0));
}

void TfrmQReport::btnDownLevelClick() {
  // a class row opens its class, a member row its ledger
  if (RowCount() > 0 && !EnterFocusedClass() && (decl_.ledger || decl_.openMember || decl_.openMemberFiltered))
    btnQListClick();
}

TfrmQLedger* TfrmQReport::btnQListClick() {
  QAction* qlist = Tool(QStringLiteral("btnQList"));
  if (decl_.openMember || decl_.openMemberFiltered) {
    if (qlist->isVisible() && qlist->isEnabled() && RowCount() > 0) {
      const qint64 id = FocusedText(QStringLiteral("id")).toLongLong();
      const QString name = FocusedText(Info(decl_.dim).nameField);
      if (decl_.openMemberFiltered) decl_.openMemberFiltered(id, name, CurrentFilter());
      else decl_.openMember(id, name);
    }
    return nullptr;
  }
  if (!decl_.ledger || !qlist->isVisible() || !qlist->isEnabled() || RowCount() == 0) return nullptr;
  return OpenLedger(*decl_.ledger, decl_.group && decl_.ledgerAsksMember);
}

TfrmQLedger* TfrmQReport::OpenLedger(const LedgerDecl& decl, bool asksMember) {
  if (RowCount() == 0) return nullptr;
  // a member-band page asks which member's ledger first
  TSelectInfo member;
  if (asksMember) {
    SelectBaseFlags flags;
    flags.cls = flags.all = true;
    if (!SelectBase(Info(decl_.group->members).pickerKind, member, QString(), flags, this)) return nullptr;
  }
  auto* ledger = new TfrmQLedger(decl);
  ledger->SetOpenedFrom(RightModule());
  ledger->SetTitleLabel(decl_.ledgerTitle);
  if (decl_.ledgerCaptioned && !decl_.ledgerTitle.isEmpty()) ledger->setWindowTitle(decl_.ledgerTitle);
  ParamList base = DrillBase(decl_, lastQueryText_, lastConditions_, FocusedText(QStringLiteral("id")).toLongLong(), GetOperatorId());
  if (asksMember)
    base.setValue(Info(decl_.group->members).key, LedgerBase({}, decl_.group->members, member.id.toLongLong(),
                                                              GetOperatorId()).value(Info(decl_.group->members).key));
  ledger->SetBase(base);
  for (const QString& name : ledger->LabelNames())
    if (Label(name)) ledger->SetLabelText(name, LabelText(name));
  ledger->SetLabelText(Info(decl_.dim).label, FocusedText(Info(decl_.dim).nameField));
  if (stripPicker_) ledger->SetLabelText(Info(decl_.stripPicker.dim).label, stripPicker_->DisplayText());
  if (asksMember) ledger->SetLabelText(Info(decl_.group->members).label, member.name);
  return TfrmQLedger::ShowAndQuery(ledger);
}

QString TfrmQReport::ListRefusal() const {
  return decl_.listRefusal.isEmpty() ? TfrmQClassPage::ListRefusal() : decl_.listRefusal;
}

void TfrmQReport::BuildPrintDetail(DataSet& detail) {
  if (!decl_.printShownOnly) return TfrmQPage::BuildPrintDetail(detail);
  BuildGridPrintDetail(*CurrentGrid(), detail, true);
}

void TfrmQReport::LoadTreeData() { FetchTree(TreeParams(decl_, GetOperatorId())); }

}  // namespace tovrin::queries
