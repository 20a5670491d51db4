#include "client/queries/arap/Reconcile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/common/controls/NumberEdit.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kMark = QStringLiteral("√");

// The types of the rows without a chosen type.
const int kDealingTypes[] = {5,  6,  7,  4,  1,  2,  3,  11, 10, 21, 22, 19, 66, 18, 35, 36, 37, 40, 38, 39,
                             43, 44, 47, 49, 45, 46, 48, 50, 59, 60, 34, 29, 28, 30, 31, 23, 25, 53, 54, 55};

void Scopes(ParamList& p, const QString& op, const QString& partnerKey, const QString& employeeKey) {
  p.setValue(QStringLiteral("wldwStr"), op + PickerFragment(partnerKey));
  p.setValue(QStringLiteral("zyStr"), op + PickerFragment(employeeKey));
}
}  // namespace

ParamList ReconcileSummaryParams(const QString& partnerKey, const QString& employeeKey, int type, const QString& begin,
                                 const QString& end, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  Scopes(p, op, partnerKey, employeeKey);
  p.setValue(QStringLiteral("ckStr"), op + QStringLiteral(";Other=1"));
  p.setValue(QStringLiteral("bmStr"), op + QStringLiteral(";Other=1"));
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("GoodsStr"), op + QStringLiteral(";Other=1"));
  p.setValue(QStringLiteral("djStr"), type >= 1 ? QStringLiteral("(0,%1,0)").arg(type) : QStringLiteral("(1,2,3,40,44,0)"));
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

ParamList ReconcileParams(int mode, int redIndex, bool groupOrder, const QString& partnerKey, const QString& employeeKey,
                          int type, const QString& begin, const QString& end, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("WLDZ"));
  p.setValue(QStringLiteral("filter"), QStringLiteral(";isred=%1;groupid=%2;duizhangfangshi=%3")
                                           .arg(redIndex)
                                           .arg(groupOrder ? 1 : 0)
                                           .arg(mode));
  Scopes(p, op, partnerKey, employeeKey);
  p.setValue(QStringLiteral("ckStr"), op);
  p.setValue(QStringLiteral("bmStr"), op + QStringLiteral(";Other=1"));
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("GoodsStr"), op);
  QString types = QStringLiteral("(0,");
  if (type >= 1) {
    types += QString::number(type);
  } else {
    QStringList all;
    for (int t : kDealingTypes) all << QString::number(t);
    types += all.join(u',');
  }
  p.setValue(QStringLiteral("djStr"), types + QStringLiteral(",0)"));
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

std::vector<ReconcileBalance> ReconcileBalances(const std::vector<ReconcileMove>& moves, bool groupOrder) {
  std::vector<ReconcileBalance> out;
  Money balance, groupTotal;
  qint64 previous = 0;
  for (const ReconcileMove& m : moves) {
    const Money change = m.salesType ? Money() : m.increase - m.decrease;
    balance += change;
    ReconcileBalance b{balance, std::nullopt};
    if (groupOrder) {
      if (m.group != previous) groupTotal = Money();
      previous = m.group;
      if (m.group > 0) {
        groupTotal += change;
        b.groupTotal = groupTotal;
      }
    }
    out.push_back(b);
  }
  return out;
}

QString ReconcileLayoutKey(const QString& title, int mode) { return title + QString::number(mode); }

QString LineMarkSql(qint64 orderId, qint64 billId, qint64 kmId, bool mark) {
  const QString v = mark ? QStringLiteral("1") : QStringLiteral("0");
  if (orderId != 0) return QStringLiteral("Update djlist set isduizhang = %1 where orderid = %2").arg(v, SqlNum(orderId));
  return QStringLiteral("Update djKmDetail set isduizhang = %1 where id = %2  and km_id = %3").arg(v, SqlNum(billId), SqlNum(kmId));
}

QString DocumentMarkSql(qint64 billId, bool mark, const QString& note) {
  return QStringLiteral("Update djindex set isDuiZhang = %1,DuiZhangShuoMing = %2 where id = %3")
      .arg(mark ? QStringLiteral("1") : QStringLiteral("0"), QuotedStr(note), SqlNum(billId));
}

QString GroupSql(qint64 orderId, qint64 billId, qint64 kmId, qint64 group, bool wholeDocument) {
  const QString n = SqlNum(group);
  if (wholeDocument)
    return QStringLiteral("Update djlist set groupid = %1 where id = %2\r\n Update djKmDetail set groupid = %1 where id = %2")
        .arg(n, SqlNum(billId));
  if (orderId != 0) return QStringLiteral("Update djlist set groupid = %1 where orderid = %2").arg(n, SqlNum(orderId));
  return QStringLiteral("Update djKmDetail set groupid = %1 where id = %2  and km_id = %3").arg(n, SqlNum(billId), SqlNum(kmId));
}

// ---------------------------------------------------------------- dialog

TfrmSelectItems_WL2::TfrmSelectItems_WL2(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_WL2"));
  SetTitle(QStringLiteral("查询条件"));
  auto* base = new QGroupBox(QStringLiteral("选择基本信息"), clientArea());
  auto* bl = new QVBoxLayout(base);
  auto picker = [&](const char* name, const char* caption, const char* kind, bool cls) {
    auto* e = new ThjLabeledButtonEdit(base);
    e->setObjectName(QLatin1String(name));
    e->SetCaption(QString::fromUtf8(caption));
    e->SetUProperties(QLatin1String(kind));
    e->SetUbtnOne(true);
    e->SetUbtnClass(cls);
    e->SetUbtnAll(true);
    bl->addWidget(e);
    return e;
  };
  partner_ = picker("eddw0", "单位全名", "wldw", true);
  employee_ = picker("edzy0", "职员全名", "zhiyuan", true);
  docType_ = picker("eddjlx0", "单据类型", "djtype", false);
  dates_ = AddDateBox(clientArea(), QStringLiteral("0"));
  cbSaveDate_ = new QCheckBox(QStringLiteral("保存时间条件"), clientArea());
  cbSaveDate_->setObjectName(QStringLiteral("cbSaveDate"));
  clientLayout()->addWidget(base);
  clientLayout()->addWidget(dates_.box);
  clientLayout()->addWidget(cbSaveDate_);
  resize(359, 347);
  FormShow();
}

void TfrmSelectItems_WL2::FormShow() {
  TfrmBaseDialog::FormShow();
  dates_.LoadDefaults();
  cbSaveDate_->setChecked(CurrentQueryDateStore().keepDates());
}

QString TfrmSelectItems_WL2::BeginDate() const { return dates_.Begin(); }
QString TfrmSelectItems_WL2::EndDate() const { return dates_.End(); }
void TfrmSelectItems_WL2::SetDates(const QString& begin, const QString& end) {
  dates_.begin->SetDate(QDate::fromString(begin, QStringLiteral("yyyy-MM-dd")));
  dates_.end->SetDate(QDate::fromString(end, QStringLiteral("yyyy-MM-dd")));
}

bool TfrmSelectItems_WL2::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] { return dates_.Asked(*this); }, [this](const DialogAnswer& a) { dates_.Apply(a.texts); },
      [this] { return confirm(); });
}

bool TfrmSelectItems_WL2::confirm() {
  if (partner_->KeyText().toLongLong() <= 0) {
    ShowInfo(kTip, QStringLiteral("请选择") + partner_->Caption(), this);
    partner_->setFocus();
    return false;
  }
  dates_.StoreWhenKept(cbSaveDate_->isChecked());
  return true;
}

// the OK of the screen refuses and stores as an answered OK does
void TfrmSelectItems_WL2::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

// ---------------------------------------------------------------- group number

TfrmBaseSet2::TfrmBaseSet2(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseSet2"));
  SetTitle(QStringLiteral("组号设置"));
  number_ = new ThjLabeledCurrencyEdit(clientArea());
  number_->setObjectName(QStringLiteral("edzuhao2"));
  number_->SetCaption(QStringLiteral("请输入往来明细的新组号"));
  number_->numberEdit()->setDecimals(0);
  number_->SetMaxValue(99999999999.0);
  scope_ = new ThjRadioGroup(clientArea());
  scope_->setObjectName(QStringLiteral("rgtype2"));
  scope_->SetItems({QStringLiteral("只设置本行组号"), QStringLiteral("统一设置本单据组号")});
  scope_->SetItemIndex(0);
  clientLayout()->addWidget(number_);
  clientLayout()->addWidget(scope_);
}

bool TfrmBaseSet2::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        return AskedDialog{QStringLiteral("input"), windowTitle(), lbltitle()->text(), {}, 0,
                           {QString::number(qint64(number_->Value())), QString::number(scope_->ItemIndex())}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) number_->SetValue(a.texts[0].toDouble());
        if (a.texts.size() > 1) scope_->SetItemIndex(a.texts[1].toInt());
      },
      [] { return true; });
}

// ---------------------------------------------------------------- page

TfrmQWLDZ::TfrmQWLDZ(QWidget* parent) : TfrmQPage(parent) { Create(); }

TfrmQWLDZ::~TfrmQWLDZ() { delete dialog_; }

void TfrmQWLDZ::FormCreate() {
  TfrmQPage::FormCreate();
  SetStripHeight(48);
  dialog_ = new TfrmSelectItems_WL2;
  const char* labels[][2] = {{"lbwldw", "往来单位："}, {"lbDate", "查询时间："},   {"lbTotal", "此前余额："},
                             {"lbxsjshj", "本期销售："}, {"lbyouhui", "优惠："},   {"lbfeiyongtotal", "费用："},
                             {"lbqtsr", "其它收入："},   {"lbhkze", "本期回款："}, {"lbysye", "应收余额："}};
  for (const auto& l : labels) AddStripLabel(QLatin1String(l[0]), QString::fromUtf8(l[1]));
  strip()->addStretch();
  cbType_ = AddStripCombo(QStringLiteral("cbType"), QStringLiteral("对账方式"),
                          {QStringLiteral("按商品对账"), QStringLiteral("按单据对账")});
  cbred_ = AddStripCombo(QStringLiteral("cbred"), QStringLiteral("过滤"), {});
  cborder_ = new QCheckBox(QStringLiteral("组号排序"), panBillTitle());
  cborder_->setObjectName(QStringLiteral("cborder"));
  strip()->addWidget(cborder_);
  connect(cbType_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
    if (!Activated() || !ready_) return;
    ready_ = false;
    BuildColumns();
    RunQuery(false);
    ready_ = true;
  });
  connect(cbred_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!ready_) return;
    if (Activated()) RunQuery(false);
    StoreComboIndex(QStringLiteral("cbredItemIndex"), index);
  });
  connect(cborder_, &QCheckBox::toggled, this, [this] {
    if (Activated()) RunQuery(false);
  });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { OpenFocusedDocument(Tool("btnBill")); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { btnAddClick(); });
  PrepareGrid(true);
  connect(CurrentGrid(), &BandedGrid::cellDoubleClicked, this, [this](int, const QString& field) { GridCellDblClick(field); });
  BuildColumns();
}

void TfrmQWLDZ::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnAdd"))->setText(QStringLiteral("组号设置"));
  Tool(QStringLiteral("btnUpdate"))->setText(QStringLiteral("对账标记"));
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
  const bool marks = HasPageRight(QStringLiteral("02"), QStringLiteral("修改"));
  Tool(QStringLiteral("btnUpdate"))->setVisible(marks);
  Tool(QStringLiteral("btnAdd"))->setVisible(marks);
}

bool TfrmQWLDZ::byGoods() const { return cbType_->ItemIndex() == 0; }

void TfrmQWLDZ::SaveGridLayout() {
  if (layoutMode_ >= 0 && CurrentGrid()->columnCount() > 0) SaveAutoColWidth(CurrentGrid(), ReconcileLayoutKey(GetPageTitle(), layoutMode_));
}

bool TfrmQWLDZ::LoadGridLayout() { return LoadAutoColWidth(CurrentGrid(), ReconcileLayoutKey(GetPageTitle(), layoutMode_)); }

void TfrmQWLDZ::BuildColumns() {
  SaveGridLayout();  // the mode shown so far keeps its layout
  layoutMode_ = cbType_->ItemIndex();
  const bool goods = byGoods();
  const bool wasReady = ready_;
  ready_ = false;
  Tool(QStringLiteral("btnAdd"))->setEnabled(goods);
  cborder_->setEnabled(goods);
  cbred_->SetItems(goods ? QStringList{"全部显示", "显示无对账标记单据", "显示有对账标记单据", "只显示完成开票单据",
                                       "只显示未完成开票单据"}
                         : QStringList{"全部显示", "不显示红冲单据"});
  cbred_->SetItemIndex(0);
  ready_ = wasReady;
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), 1, true);
  AddBand(QStringLiteral("band2"), 500);
  const QStringList keys = goods ? QStringList{"isred", "djType", "id", "orderid", "sp_id", "dw_id", "zy_id", "ck_id", "km_id",
                                               "isDuiZhang"}
                                 : QStringList{"isred", "djType", "id", "dw_id", "zy_id", "ck_id", "km_id", "isDuiZhang"};
  for (const QString& k : keys) AddColumn(k, k, false, 0, 0);
  AddDeclaredColumn({QStringLiteral("单据编号"), QStringLiteral("code"), 140}, 0);
  AddDeclaredColumn({QStringLiteral("制单日期"), QStringLiteral("date")}, 0);
  AddDeclaredColumn({QStringLiteral("单据类型"), QStringLiteral("dj_Caption")}, 0);
  std::vector<ColumnDecl> figures;
  if (goods) {
    AddPartnerColumns(1);
    AddDeclaredColumn({QStringLiteral("[%F%]职员全名"), QStringLiteral("zy_zyqm")}, 1);
    AddDeclaredColumn({QStringLiteral("[%F%]仓库全名"), QStringLiteral("ck_ckqm")}, 1);
    AddGoodsColumns(1);
    figures = {{"[%SUM%Q%]商品数量", "Qty"}, {"[]辅助数量", "fzQty"}, {"[]计量单位", "unitName"}, {"[%P%]含税价", "TaxPrice"}};
    for (const ColumnDecl& c : figures) AddDeclaredColumn(c, 1);
    AddAccountColumns(1);
    figures = {{"销售类型", "xiaoshouleixing", 0},   {"[%SUM%M%]应收增加", "yszj"},    {"[%SUM%M%]应收减少", "ysjs"},
               {"[%M%]应收余额", "ysye"},             {"[%Q%F%]组号", "groupid"},       {"[%M%F%]组内余额", "groupTotal"},
               {"[]对账标记", "duizhangbiaoji"},      {"[%SUM%M%F%]开票金额", "kpTotal"}, {"[%SUM%M%F%]未开票金额", "wkpTotal"},
               {"[]摘要", "beizhu"},                  {"[%F%]附加说明", "fujiashuoming"}, {"[]行摘要", "commentRow"}};
    for (int i = 1; i <= 5; ++i)
      figures.push_back({QStringLiteral("[%F%]附加信息%1").arg(QString("一二三四五").at(i - 1)), QStringLiteral("rowbeizhu%1").arg(i)});
  } else {
    AddDeclaredColumn({QStringLiteral("对账标记"), QStringLiteral("DuiZhang")}, 0);
    AddDeclaredColumn({QStringLiteral("对账说明"), QStringLiteral("DuiZhangShuoMing")}, 0);
    AddPartnerColumns(1);
    AddEmployeeColumns(1);
    AddWarehouseColumns(1);
    AddAccountColumns(1);
    figures = {{"[%SUM%M%]应收增加", "yszj"}, {"[%SUM%M%]应收减少", "ysjs"}, {"[%M%]应收余额", "ysye"},
               {"[%SUM%M%]开票金额", "kpTotal"}, {"[%SUM%M%]未开票金额", "wkpTotal"}, {"[]摘要", "beizhu"},
               {"[]附加说明", "fujiashuoming"}};
  }
  for (const ColumnDecl& c : figures) AddDeclaredColumn(c, 1);
  g->endUpdate();
  LoadGridLayout();
}

bool TfrmQWLDZ::RunQuery(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  const QString partner = dialog_->Partner()->KeyText(), employee = dialog_->Employee()->KeyText();
  const int type = int(dialog_->DocType()->KeyText().toLongLong());
  const QString begin = dialog_->BeginDate(), end = dialog_->EndDate();
  // the summary first: the partner's figures of the period for the strip
  DataSet summary;
  try {
    ParamList s = ReconcileSummaryParams(partner, employee, type, begin, end, GetOperatorId());
    dmMain().ExecProcQuery(QStringLiteral("PX_Get_WLDWHKTJ"), s, summary);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return true;
  }
  if (summary.recordCount() == 1) {
    const char* fields[][2] = {{"lbTotal", "sqys"}, {"lbxsjshj", "xsjshj"}, {"lbyouhui", "youhui"},
                               {"lbfeiyongtotal", "feiyongtotal"}, {"lbqtsr", "qtsr"}, {"lbhkze", "hkze"},
                               {"lbysye", "ysye"}};
    for (const auto& f : fields)
      SetLabelText(QLatin1String(f[0]), FloatToStr(RoundMoney(summary.fieldByName(QLatin1String(f[1])).asFloat())));
  }
  SetLabelText(QStringLiteral("lbDate"), begin + QStringLiteral(" 至 ") + end);
  SetLabelText(QStringLiteral("lbwldw"),
               partner.toLongLong() > 0 ? dialog_->Partner()->DisplayText() : QStringLiteral("全部单位"));
  Params() = ReconcileParams(cbType_->ItemIndex(), cbred_->ItemIndex(), cborder_->isChecked(), partner, employee, type, begin,
                             end, GetOperatorId());
  const int focused = GetFocusedRow();
  if (!Fetch(QStringLiteral("PX_Get_WLDZ"), Params())) return true;
  const bool goods = byGoods();
  auto money = [this](const char* f, int r) { return Money::fromDouble(GetCellValue(QLatin1String(f), r).toDouble()); };
  std::vector<ReconcileMove> moves;
  for (int r = 0; r < RowCount(); ++r) {
    const bool sales = goods && !GetCellValue(QStringLiteral("xiaoshouleixing"), r).toString().isEmpty();
    moves.push_back({money("yszj", r), money("ysjs", r), sales, goods ? GetCellValue(QStringLiteral("groupid"), r).toInt() : 0});
  }
  const bool groups = goods && cborder_->isChecked() && cborder_->isVisible();
  const std::vector<ReconcileBalance> rows = ReconcileBalances(moves, groups);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int r = 0; r < RowCount(); ++r) {
    if (moves[size_t(r)].salesType) {
      SetCellValue(QStringLiteral("yszj"), r, Value());
      SetCellValue(QStringLiteral("ysjs"), r, Value());
    }
    SetCellValue(QStringLiteral("ysye"), r, Value(rows[size_t(r)].balance.toDouble()));
    if (rows[size_t(r)].groupTotal) SetCellValue(QStringLiteral("groupTotal"), r, Value(rows[size_t(r)].groupTotal->toDouble()));
  }
  g->endUpdate();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

bool TfrmQWLDZ::confirmUnmark() {
  return AskChoice(kTip, QStringLiteral("你确定要取消对账标记吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("退出(&C)")}, 1,
                   this) == 1;
}

void TfrmQWLDZ::toggleLine() {
  const int r = GetFocusedRow();
  if (r < 0) return;
  const bool marked = GetCellValue(QStringLiteral("isDuiZhang"), r).toInt() == 1;
  if (marked && !confirmUnmark()) return;
  try {
    dmMain().ExecUpdate(LineMarkSql(GetCellValue(QStringLiteral("orderid"), r).toInt(), GetCellValue(QStringLiteral("id"), r).toInt(),
                                    GetCellValue(QStringLiteral("km_id"), r).toInt(), !marked));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  SetCellValue(QStringLiteral("isDuiZhang"), r, Value(int64_t(marked ? 0 : 1)));
  SetCellValue(QStringLiteral("duizhangbiaoji"), r, Value(marked ? QString() : kMark));
}

void TfrmQWLDZ::toggleDocument(bool fromGrid) {
  const int r = GetFocusedRow();
  if (r < 0) return;
  const bool marked = GetCellValue(QStringLiteral("isDuiZhang"), r).toInt() == 1;
  if (marked && !confirmUnmark()) return;
  QString note = GetCellValue(QStringLiteral("DuiZhangShuoMing"), r).toString();
  if (!InputValue(note, 3, kTip, QStringLiteral("请输入对账说明："), this)) return;
  try {
    dmMain().ExecUpdate(DocumentMarkSql(GetCellValue(QStringLiteral("id"), r).toInt(), !marked, note));
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("操作失败：") + e.message(), this);
    return;
  }
  if (!fromGrid) {
    RunQuery(false);
    return;
  }
  SetCellValue(QStringLiteral("DuiZhangShuoMing"), r, Value(note));
  SetCellValue(QStringLiteral("isDuiZhang"), r, Value(int64_t(marked ? 0 : 1)));
  SetCellValue(QStringLiteral("DuiZhang"), r, Value(marked ? QString() : kMark));
}

void TfrmQWLDZ::btnUpdateClick() {
  if (RowCount() == 0) return;
  if (byGoods()) toggleLine();
  else toggleDocument(false);
}

void TfrmQWLDZ::GridCellDblClick(const QString& field) {
  QAction* update = Tool(QStringLiteral("btnUpdate"));
  if (RowCount() == 0 || !update->isVisible() || !update->isEnabled()) return;
  if (field.compare(QLatin1String("duizhangbiaoji"), Qt::CaseInsensitive) == 0) toggleLine();
  else if (field.compare(QLatin1String("DuiZhangShuoMing"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("DuiZhang"), Qt::CaseInsensitive) == 0)
    toggleDocument(true);
  else OpenFocusedDocument();
}

void TfrmQWLDZ::btnAddClick() {
  QAction* add = Tool(QStringLiteral("btnAdd"));
  if (RowCount() == 0 || !add->isVisible() || !add->isEnabled() || GetFocusedRow() < 0) return;
  const int r = GetFocusedRow();
  TfrmBaseSet2 dialog;
  dialog.edzuhao2()->SetValue(GetCellValue(QStringLiteral("groupid"), r).toDouble());
  if (!dialog.Execute(this)) return;
  const qint64 group = qint64(dialog.edzuhao2()->Value());
  const bool wholeDocument = dialog.rgtype2()->ItemIndex() == 1;
  try {
    // one text, one request: both statements of a whole document or neither
    dmMain().ExecUpdate(GroupSql(GetCellValue(QStringLiteral("orderid"), r).toInt(), GetCellValue(QStringLiteral("id"), r).toInt(),
                                 GetCellValue(QStringLiteral("km_id"), r).toInt(), group, wholeDocument));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  RunQuery(false);
}

TfrmQWLDZ* OpenReconciliation(qint64 partnerId, const QString& partnerName) {
  auto* page = new TfrmQWLDZ;
  page->SetModuleCode(QString::number(kReconcileModule));
  page->FilterDialog()->Partner()->SetKeyText(QString::number(partnerId));
  page->FilterDialog()->Partner()->SetDisplayText(partnerName);
  if (!page->RunQuery(true)) {
    delete page;
    return nullptr;
  }
  TfrmQPage::ShowAsPage(page, page->PageTitle());
  return page;
}

TfrmQWLDZ* OpenReconciliation(qint64 partnerId, const QString& partnerName, const QString& begin, const QString& end) {
  auto* page = new TfrmQWLDZ;
  page->SetModuleCode(QString::number(kReconcileModule));
  page->FilterDialog()->Partner()->SetKeyText(QString::number(partnerId));
  page->FilterDialog()->Partner()->SetDisplayText(partnerName);
  page->FilterDialog()->SetDates(begin, end);
  TfrmQPage::ShowAsPage(page, page->PageTitle());
  page->RunQuery(false);
  return page;
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kReconcileModule, QStringLiteral("往来对账"), ReportOrder::QueryFirst, [] { return new TfrmQWLDZ; },
                 [](QWidget* p) { return static_cast<TfrmQWLDZ*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
