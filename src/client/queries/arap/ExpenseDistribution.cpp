#include "client/queries/arap/ExpenseDistribution.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmSelectGroup.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::queries {

namespace {
// The member group of a mode: kind 5 to 8, the mode's word in the box, the
// messages and the INI key, and its candidates (the departments, employees
// or partners of P_JXC_Get_Base, or the regions with "其它地区" as 0).
GroupDecl ExpenseGroup(int kind, const QString& word, Dim members, bool regions = false) {
  GroupDecl g{kind, word + QStringLiteral("费用分布选择组"), members};
  g.messageNoun = g.memberBoxCaption = word;
  g.addGroupCaption = QStringLiteral("新增");
  g.deleteGroupCaption = QStringLiteral("删除");
  g.size = QSize(477, 384);
  const QString listed = QStringLiteral(";Other=1;isList=1");
  if (regions) {
    g.candidatesSql = QStringLiteral(
        "  SELECT a.id,a.fullname,a.leveal FROM baseDQ AS a WHERE a.del = 0  UNION ALL  SELECT 0 AS id ,'其它地区' AS "
        "fullname,0 AS leveal  ");
    g.candidateId = QStringLiteral("id");
    g.candidateName = QStringLiteral("fullname");
    return g;
  }
  switch (members) {
    case Dim::Department:
    case Dim::Employee:
      g.candidateParams = [members, listed](const QString& op) {
        ParamList p;
        p.setValue(QStringLiteral("QueryType"), members == Dim::Department ? QStringLiteral("BM") : QStringLiteral("ZY"));
        for (Dim d : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department, Dim::Goods})
          p.setValue(Info(d).key, QStringLiteral(";czy_id=") + op + (d == members ? listed : QString()));
        p.setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=") + op);
        return p;
      };
      g.candidateId = QStringLiteral("id");
      g.candidateName = QStringLiteral("fullname");
      break;
    default:
      g.candidateParams = [listed](const QString& op) {
        ParamList p;
        p.setValue(QStringLiteral("QueryType"), QStringLiteral("DW_"));
        p.setValue(QStringLiteral("wldwStr"), QStringLiteral(";czy_id=") + op + listed);
        return p;
      };
      g.candidateId = QStringLiteral("dw_id");
      g.candidateName = QStringLiteral("dw_dwqm");
  }
  return g;
}
}  // namespace

const std::vector<ExpenseDecl>& ExpensePages() {
  static const std::vector<ExpenseDecl> pages = {
      {"部门费用分布", 30070601, 0, 0, "zyStr", ExpenseGroup(5, "部门", Dim::Department), "bmStr", ";selectid=", "PX_Get_BMFYFB"},
      {"职员费用分布", 30070602, 1, 1, "bmStr", ExpenseGroup(6, "职员", Dim::Employee), "zyStr", ";selectid=", "PX_Get_ZYFYFB"},
      {"地区费用分布", 30070603, 2, -1, "", ExpenseGroup(7, "地区", Dim::Partner, true), "wldwStr", ";DQselectid=", "PX_Get_DQFYFB"},
      {"单位费用分布", 30070604, 3, -1, "", ExpenseGroup(8, "单位", Dim::Partner), "wldwStr", ";selectid=", "PX_Get_DWFYFB"},
  };
  return pages;
}

ExpenseMembers ExpenseMemberList(const std::vector<GroupMember>& ticked) {
  ExpenseMembers m;
  m.ids = QStringLiteral("(");
  for (const GroupMember& g : ticked) {
    if (g.id == 0 && g.name.trimmed().isEmpty()) continue;
    if (g.id == 0) m.other = QStringLiteral(";Other=1");
    m.ids += QString::number(g.id) + u',';
    m.shown.push_back({g.id, g.name.trimmed()});
  }
  m.ids += QStringLiteral("-1)");
  return m;
}

QString ExpenseFilterFragment(const QString& key) {
  const qint64 id = key.trimmed().toLongLong();
  return id > 0 ? QStringLiteral(";id=%1;issub=1").arg(id) : QStringLiteral(";Other=1");
}

void SetExpenseParams(ParamList& p, const ExpenseDecl& d, const ExpenseMembers& members, qint64 groupId,
                      const QString& begin, const QString& end, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  p.setValue(d.memberKey, op + d.memberToken + members.ids + QStringLiteral(";isSub=1") + members.other);
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("FYFBB"));
  p.setValue(QStringLiteral("Filter"), QStringLiteral(";listType=%1;agroupid=%2").arg(d.mode).arg(groupId));
  p.setValue(QStringLiteral("kmStr"), op + QStringLiteral(";QueryType=费用类型合计"));
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
}

// ---------------------------------------------------------------- dialog

TfrmSelectItems_CW1::TfrmSelectItems_CW1(int sheet, QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_CW1"));
  SetTitle(QStringLiteral("查询条件"));
  auto* base = new QGroupBox(sheet == 0 ? QStringLiteral("部门费用分布") : QStringLiteral("职员费用分布"), clientArea());
  auto* bl = new QVBoxLayout(base);
  picker_ = new ThjLabeledButtonEdit(base);
  picker_->setObjectName(sheet == 0 ? QStringLiteral("edzy0") : QStringLiteral("edbm1"));
  picker_->SetCaption(sheet == 0 ? QStringLiteral("职员全名") : QStringLiteral("部门全名"));
  picker_->SetUProperties(sheet == 0 ? QStringLiteral("zhiyuan") : QStringLiteral("bumen"));
  picker_->SetUbtnOne(true);
  picker_->SetUbtnClass(true);
  picker_->SetUbtnAll(true);
  bl->addWidget(picker_);
  dates_ = AddDateBox(clientArea(), QString::number(sheet));
  clientLayout()->addWidget(base);
  clientLayout()->addWidget(dates_.box);
  resize(352, 293);
}

void TfrmSelectItems_CW1::FormShow() {
  TfrmBaseDialog::FormShow();
  dates_.LoadDefaults();
}

QString TfrmSelectItems_CW1::BeginDate() const { return dates_.Begin(); }
QString TfrmSelectItems_CW1::EndDate() const { return dates_.End(); }

bool TfrmSelectItems_CW1::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] { return dates_.Asked(*this); }, [this](const DialogAnswer& a) { dates_.Apply(a.texts); },
      [] { return true; });
}

// ---------------------------------------------------------------- page

TfrmQFYFBB::TfrmQFYFBB(const ExpenseDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

TfrmQFYFBB::~TfrmQFYFBB() {
  delete conditions_;
  delete groups_;
}

void TfrmQFYFBB::FormCreate() {
  TfrmQPage::FormCreate();
  const QDate login = CurrentQueryDateStore().loginDate();
  begin_ = end_ = login.toString(QStringLiteral("yyyy-MM-dd"));
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  strip()->addStretch();
  if (decl_.sheet >= 0) conditions_ = new TfrmSelectItems_CW1(decl_.sheet);
  groups_ = new TfrmSelectGroup(decl_.group);
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false, false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true, false); });
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { RunQuery(false, true); });
  PrepareGrid(false);
}

void TfrmQFYFBB::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  ShowTree(false);
  Tool(QStringLiteral("btnQList"))->setVisible(false);
  Tool(QStringLiteral("btnList"))->setVisible(false);
  Tool(QStringLiteral("btnAdd"))->setText(QStringLiteral("我的查询"));
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

void TfrmQFYFBB::SaveGridLayout() {
  if (CurrentGrid()->columnCount() > 0) SaveAutoColWidth(CurrentGrid(), decl_.title + members_.ids);
}

void TfrmQFYFBB::SetupColumns() {
  members_ = ExpenseMemberList(groups_->Ticked());
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), 1, true);
  const int band = AddBand(QStringLiteral("band2"), 500);
  // the accounts keep the order of their classes, the columns their places
  g->setHeaderSorting(false);
  g->setColumnMoving(false);
  for (const char* key : {"sonnum", "id", "par_id", "par_jl", "fullname"})
    AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
  // the account columns under the configured captions
  auto caption = [](const char* code) { return Sys().BaseFieldCaption(FieldKind::Account + QLatin1String(code)); };
  const QString hidden = QStringLiteral("[%F%]");
  const std::vector<ColumnDecl> fixed = {{caption("22"), "code", 100},          {caption("21"), "kmname", 200},
                                         {hidden + caption("23"), "name", 100}, {hidden + caption("24"), "pym", 80},
                                         {hidden + caption("25"), "comment", 80}, {"[%M%]合计", "sumtotal", 80}};
  for (const ColumnDecl& c : fixed) AddDeclaredColumn(c, 0);
  for (const GroupMember& m : members_.shown)
    AddDeclaredColumn({QStringLiteral("[%M%]") + m.name, QStringLiteral("Total%1").arg(m.id), 70}, band);
  // no filter row until the page is active; then as 启用智能过滤 says
  const QCheckBox* smart = cbqiyongzhinengguolv();
  g->setFilterRowVisible(Activated() && smart->isVisible() && smart->isChecked());
  g->endUpdate();
  SetLabelText(QStringLiteral("lbltitle"), decl_.title);
  lbltitle()->setText(decl_.title);
  setWindowTitle(decl_.title);
  LoadAutoColWidth(g, decl_.title + members_.ids);
}

bool TfrmQFYFBB::RunQuery(bool showDialog, bool chooseItems) {
  if (showDialog) {
    Params().clear();
    if (conditions_) {
      if (!conditions_->Execute(this)) return false;
      begin_ = conditions_->BeginDate();
      end_ = conditions_->EndDate();
      Params().setValue(decl_.filterKey, QStringLiteral(";czy_id=") + GetOperatorId() +
                                             ExpenseFilterFragment(conditions_->Picker()->KeyText()));
    } else {
      QString b = begin_, e = end_;
      if (!SelectDateRange(b, e, QStringLiteral("查询条件"), QStringLiteral("查询条件"), this)) return false;
      begin_ = b;
      end_ = e;
    }
  }
  if (chooseItems && !groups_->Execute(this)) return false;
  SetupColumns();
  SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  SetExpenseParams(Params(), decl_, members_, groups_->GroupId(), begin_, end_, GetOperatorId());
  const int focused = GetFocusedRow();
  // no progress window
  if (Fetch(decl_.proc, Params(), kQuietKeepingRows) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

namespace {
const bool kRegistered = [] {
  for (const ExpenseDecl& d : ExpensePages())
    RegisterReport(d.module, d.title, ReportOrder::QueryFirst, [&d] { return new TfrmQFYFBB(d); },
                   [](QWidget* p) { return static_cast<TfrmQFYFBB*>(p)->RunQuery(true, true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
