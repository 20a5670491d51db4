#include "client/system/fuBasePurview.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
}  // namespace

const std::vector<PurviewKind>& PurviewKinds() {
  static const std::vector<PurviewKind> k = {
      {"rbsp", "商品授权", "SPSQ", "GoodsStr", "基本信息授权(商品授权)", false, "sp_id", &TfrmXAbstract::AddGoodsColumns},
      {"rbdw", "单位授权", "DWSQ", "wldwStr", "基本信息授权(单位授权)", false, "dw_id", &TfrmXAbstract::AddPartnerColumns},
      {"rbck", "仓库授权", "CKSQ", "ckStr", "基本信息授权(仓库授权)", false, "ck_id", &TfrmXAbstract::AddWarehouseColumns},
      {"rbyhzh", "银行账户授权", "YHZHSQ", "kmStr", "基本信息授权(银行账户授权)", true, "km_id", nullptr},
      {"rbzy", "职员授权", "ZYSQ", "zyStr", "基本信息授权(职员授权)", false, "zy_id", &TfrmXAbstract::AddEmployeeColumns},
      {"rbbm", "部门授权", "BMSQ", "BMStr", "基本信息授权(部门授权)", false, "bm_id", &TfrmXAbstract::AddDepartmentColumns},
  };
  return k;
}

TfrmBasePurview::TfrmBasePurview() {
  Create();
  auto* row = new QHBoxLayout;
  for (int i = 0; i < int(PurviewKinds().size()); ++i) {
    const PurviewKind& k = PurviewKinds()[size_t(i)];
    auto* rb = new QRadioButton(QString::fromUtf8(k.caption), panBillTitle());
    rb->setObjectName(QString::fromLatin1(k.radio));
    row->addWidget(rb);
    radios_.push_back(rb);
    connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on && i != kind_) SelectKind(i);
    });
  }
  radios_.front()->setChecked(true);
  lbczy_ = new QLabel(QStringLiteral("选择的操作员："), panBillTitle());
  lbczy_->setObjectName(QStringLiteral("lbczy"));
  auto* hint = new QLabel(QStringLiteral("双击授权列可快速操作"), panBillTitle());
  hint->setObjectName(QStringLiteral("Label1"));
  row->addSpacing(20);
  row->addWidget(lbczy_);
  row->addStretch(1);
  row->addWidget(hint);
  panBillTitleLayout()->addLayout(row);
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(Tool(QStringLiteral("btnSelecAll")), &QAction::triggered, this, [this] { GrantAll(true); });
  connect(Tool(QStringLiteral("btnSelecAll_")), &QAction::triggered, this, [this] { GrantAll(false); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { LoadRights(); });
  connect(CurrentGrid(), &BandedGrid::cellDoubleClicked, this, [this](int, const QString& field) { GridCellDblClick(field); });
  Tool(QStringLiteral("btnUpdate"))->setText(QStringLiteral("单个授权"));
  Tool(QStringLiteral("btnUpdate"))->setToolTip(QStringLiteral("双击授权列可快速操作"));
  Tool(QStringLiteral("btnSelecAll"))->setText(QStringLiteral("全部授权"));
  Tool(QStringLiteral("btnSelecAll_"))->setText(QStringLiteral("全部取消"));
  SetTreeWidthDefault(145);  // the operators' names only
  BuildColumns();
}

PageFeatureSet TfrmBasePurview::GetPageFeatures() const {
  using namespace PageFeature;
  return MakeFeatures({0, 1, 2, ColConfigure, Update, Print, Refurbish, SelectAll});
}

bool TfrmBasePurview::Open() {
  ShowTree(true);
  if (tvMenu()->topLevelItemCount() == 0) {
    ShowInfo(kTip, QStringLiteral("没有可以授权的操作员"), this);
    return false;
  }
  tvMenu()->setCurrentItem(tvMenu()->topLevelItem(0));
  return true;
}

void TfrmBasePurview::LoadTreeData() {
  TdmMain::instance().ExecQuery(
      QStringLiteral("  SELECT a.* FROM basezy AS a,sysUser AS b WHERE a.id = b.id AND a.sonnum = 0  AND a.del = 0 AND a.candel = 1 "
                     "AND a.id <> ") +
          SqlNum(qint64(CurrentUser().UserId.toLongLong())),
      cdsTV());
  // one root-level node per operator
  const int level = cdsTV().fieldIndex(QStringLiteral("leveal"));
  for (int r = 0; level >= 0 && r < cdsTV().recordCount(); ++r) cdsTV().setCell(r, level, Value(int64_t(0)));
}

void TfrmBasePurview::TreeNodeChange(QTreeWidgetItem* node) {
  if (!node || !IsTreeVisible() || cdsTV().isEmpty()) return;
  operatorId_ = int(TreeNodeId(node));
  lbczy_->setText(QStringLiteral("选择的操作员：") + node->text(0));
  LoadRights();
}

void TfrmBasePurview::BuildColumns() {
  const PurviewKind& k = PurviewKinds()[size_t(kind_)];
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), 325, true);
  AddBand(QStringLiteral("band1"), 325);
  for (const char* hidden : {"sonnum", "id", "par_id", "par_jl", k.key})
    AddColumn(QLatin1String(hidden), QLatin1String(hidden), false, 0, 0);
  if (k.flat) {
    AddColumn(QStringLiteral("账户编号"), QStringLiteral("km_code"), false, 100, 0);
    AddColumn(QStringLiteral("账户全名"), QStringLiteral("km_name"), false, 100, 0);
  } else {
    (this->*k.columns)(1, false);
  }
  AddColumn(QStringLiteral("[]授权"), QStringLiteral("isbj"), false, 80, 1);
  g->endUpdate();
  // each kind keeps its own layout
  lbltitle()->setText(QString::fromUtf8(k.title));
  LoadGridLayout();
}

void TfrmBasePurview::SelectKind(int kind) {
  kind_ = kind;
  classId_ = 0;
  classPath_.clear();
  BuildColumns();
  LoadRights();
}

void TfrmBasePurview::LoadRights() {
  const int focused = GetFocusedRow();
  SetRowCount(0);
  if (tvMenu()->topLevelItemCount() == 0 || operatorId_ <= 0) return;
  const PurviewKind& k = PurviewKinds()[size_t(kind_)];
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QString::fromLatin1(k.queryType));
  FilterString scope;
  scope.addRaw(QStringLiteral("czy_id"), CurrentUser().UserId);
  if (!k.flat) scope.add(QStringLiteral("par_id"), classId_);
  p.setValue(QString::fromLatin1(k.rightKey), scope.text());
  p.setValue(QStringLiteral("filter"), FilterString().add(QStringLiteral("zy_id"), qint64(operatorId_)).text());
  TdmMain::instance().ExecProcQuery(QStringLiteral("P_JXC_Get_Base"), p, cdsx());
  FillGridFromDataset(cdsx(), true);
  if (focused >= 0) SetFocusedRow(std::min(focused, RowCount() - 1));
  Tool(QStringLiteral("btnExit"))->setText(classId_ == 0 ? QStringLiteral("退出(&C)") : QStringLiteral("返回(&C)"));
}

void TfrmBasePurview::Grant(const QStringList& ids, int value) {
  const PurviewKind& k = PurviewKinds()[size_t(kind_)];
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QString::fromLatin1(k.queryType));
  p.setValue(QStringLiteral("zy_id"), qint64(operatorId_));
  p.setValue(QStringLiteral("isbj"), qint64(value));
  p.setValue(QStringLiteral("ids"), ids.join(u','));
  TdmMain::instance().ExecProc(QStringLiteral("p_base_Up_Purview"), p);
}

void TfrmBasePurview::btnUpdateClick() {
  const int row = GetFocusedRow();
  if (RowCount() == 0 || row < 0 || !Tool(QStringLiteral("btnUpdate"))->isVisible() ||
      !Tool(QStringLiteral("btnUpdate"))->isEnabled())
    return;
  const QString cell = GetCellValue(QStringLiteral("isbj"), row).toString().trimmed();
  const int value = cell.isEmpty() || cell == QLatin1String("0") ? 1 : 0;
  try {
    Grant({GetCellValue(QStringLiteral("id"), row).toString()}, value);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  LoadRights();
}

void TfrmBasePurview::GrantAll(bool on) {
  if (RowCount() == 0 || !Tool(QStringLiteral("btnUpdate"))->isVisible() || !Tool(QStringLiteral("btnUpdate"))->isEnabled()) return;
  QStringList ids;
  for (int r = 0; r < RowCount(); ++r) ids << GetCellValue(QStringLiteral("id"), r).toString();
  // one request: every row with its subtree, then the classes recounted
  try {
    Grant(ids, on ? 1 : 0);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  LoadRights();
}

void TfrmBasePurview::btnDownLevelClick() {
  const int row = GetFocusedRow();
  if (RowCount() == 0 || row < 0 || GetCellValue(QStringLiteral("sonnum"), row).toInt() == 0) return;
  classPath_ = GetCellValue(QStringLiteral("par_jl"), row).toString();
  classId_ = GetCellValue(QStringLiteral("id"), row).toInt();
  LoadRights();
}

void TfrmBasePurview::btnExitClick() {
  const PurviewKind& k = PurviewKinds()[size_t(kind_)];
  if (!k.flat && classId_ != 0) {
    classId_ = PathLevelUp(classPath_).toLongLong();
    LoadRights();
    return;
  }
  TfrmXAbstract::btnExitClick();
}

void TfrmBasePurview::GridCellDblClick(const QString& field) {
  if (field.compare(QLatin1String("isbj"), Qt::CaseInsensitive) == 0) btnUpdateClick();
  else btnDownLevelClick();
}

TOVRIN_REGISTER_MODULE(500403, "基本信息授权", ModuleKind::Page, []() -> QWidget* {
  if (!Sys().SysOption(2004)) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("系统配置中没有使用基本信息授权控制！"));
    return nullptr;
  }
  auto* page = new TfrmBasePurview;
  if (!page->Open()) {
    delete page;
    return nullptr;
  }
  return page;
});

}  // namespace tovrin::sysadmin
