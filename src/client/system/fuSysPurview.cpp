#include "client/system/fuSysPurview.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmBaseSet2.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/SystemGrids.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/SqlText.h"

namespace tovrin::sysadmin {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kErrorPrefix = QStringLiteral("错误：");
const QString kValidDaysName = QStringLiteral("密码有效期天数");
const QString kCopyLayoutKey = QStringLiteral("复制所选操作员的权限");

QTableWidget* RightsGrid(QWidget* parent, const char* name, const QString& caption) {
  return NumberedGrid(parent, QString::fromLatin1(name), {{caption, 264}, {QStringLiteral("授权"), 46}});
}

int CurrentRow(const QTableWidget* g) { return g->currentRow() < 0 ? 0 : g->currentRow(); }

}  // namespace

const std::vector<RightTypeEntry>& RightTypes() {
  static const std::vector<RightTypeEntry> t = {
      {"全部权限", 1},   {"基本信息资料", 19}, {"进货类单据", 2},  {"销售类单据", 3},  {"库存类单据", 4},
      {"财务类单据", 5}, {"代销类单据", 6},   {"代销类报表", 15}, {"委外类单据", 8},  {"委外类报表", 17},
      {"借欠类单据", 7}, {"进货类报表", 10},  {"销售类报表", 11}, {"库存类报表", 12}, {"往来账报表", 13},
      {"财务类报表", 14}, {"借欠类报表", 16}, {"其它类报表", 18}, {"期初建账", 20},   {"辅助功能", 21},
      {"开票管理", 27},  {"实物仓库", 25},   {"系统维护", 22},   {"其它权限", 23},
  };
  return t;
}

TfrmSysPurview::TfrmSysPurview(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(kSysPurviewTitle);
  setProperty("Tag", kSysPurviewModule);
  resize(900, 600);
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("操作员"), clientArea()));
  tvUser_ = new QListWidget(clientArea());
  tvUser_->setObjectName(QStringLiteral("tvUser"));
  left->addWidget(tvUser_, 1);
  left->addWidget(new QLabel(QStringLiteral("权限类型"), clientArea()));
  tvType_ = new QListWidget(clientArea());
  tvType_->setObjectName(QStringLiteral("tvType"));
  left->addWidget(tvType_, 2);
  body->addLayout(left, 1);
  auto* grids = new QVBoxLayout;
  main_ = RightsGrid(clientArea(), "dbtv", QStringLiteral("主权限"));
  list_ = RightsGrid(clientArea(), "cxGridDBTableView1", QStringLiteral("明细权限"));
  grids->addWidget(main_, 3);
  grids->addWidget(list_, 2);
  body->addLayout(grids, 3);
  clientLayout()->addLayout(body, 1);

  auto* buttons = new QHBoxLayout;
  auto button = [&](QPushButton*& b, const char* name, const char* caption, void (TfrmSysPurview::*slot)()) {
    b = new QPushButton(QString::fromUtf8(caption), clientArea());
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);  // Enter in the lists opens nothing
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
  };
  button(btnPassword_, "btnPassword", "修改密码", &TfrmSysPurview::btnPasswordClick);
  button(btnAddCzy_, "btnAddCzy", "添加操作员", &TfrmSysPurview::AddOperator);
  button(btnDel_, "btnDel", "删除操作员", &TfrmSysPurview::btnDelClick);
  button(btncopy_, "btncopy", "复制权限", &TfrmSysPurview::btncopyClick);
  button(btnPasswordDate_, "btnPasswordDate", "设置密码有效期", &TfrmSysPurview::btnPasswordDateClick);
  button(btnAll_, "btnAll", "全选", &TfrmSysPurview::btnAllClick);
  button(btnall__, "btnall_", "反选", &TfrmSysPurview::btnall_Click);
  buttons->addStretch(1);
  clientLayout()->addLayout(buttons);
  btnOK()->setText(QStringLiteral("保存(&S)"));
  btnOK()->hide();

  connect(tvUser_, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) tvUserClick();
  });
  connect(tvType_, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) tvTypeClick();
  });
  connect(main_, &QTableWidget::currentCellChanged, this, [this](int row, int, int old, int) {
    if (!filling_ && row != old) LoadDetailRights();
  });
  connect(main_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!filling_ && it->column() == 1) SaveMainRight(it->row(), it->checkState() == Qt::Checked);
  });
  connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (!filling_ && it->column() == 1) SaveDetailRight(it->row(), it->checkState() == Qt::Checked);
  });
  tvUser_->clear();
  type_ = 1;
  FillRightTypes();
}

void TfrmSysPurview::FormShow() {
  TfrmBaseDialog::FormShow();
  userId_ = 0;
  LoadOperators(0);
  btnPasswordDate_->show();
}

void TfrmSysPurview::FillRightTypes() {
  filling_ = true;
  tvType_->clear();
  for (const RightTypeEntry& t : RightTypes()) {
    auto* item = new QListWidgetItem(QString::fromUtf8(t.caption), tvType_);
    item->setData(Qt::UserRole, t.type);
  }
  tvType_->setCurrentRow(0);
  filling_ = false;
}

void TfrmSysPurview::LoadOperators(int id) {
  ParamList p;
  p.setValue(QStringLiteral("par_id"), CurrentUser().UserId);
  TdmMain::instance().ExecProcQuery(QStringLiteral("p_sys_Get_User"), p, cdsUser_);
  filling_ = true;
  tvUser_->clear();
  cdsUser_.first();
  if (id <= 0 && !cdsUser_.isEmpty()) id = int(cdsUser_.fieldByName(QStringLiteral("id")).asInteger());
  int chosen = -1;
  for (; !cdsUser_.eof(); cdsUser_.next()) {
    const int rowId = int(cdsUser_.fieldByName(QStringLiteral("id")).asInteger());
    auto* item = new QListWidgetItem(cdsUser_.fieldByName(QStringLiteral("fullname")).asString(), tvUser_);
    item->setData(Qt::UserRole, rowId);
    if (rowId == id) chosen = tvUser_->count() - 1;
  }
  if (chosen >= 0) tvUser_->setCurrentRow(chosen);
  filling_ = false;
  tvUserClick();
}

bool TfrmSysPurview::Editable() const {
  // the administrator's rights and one's own are not changed here
  return userId_ > 1 && QString::number(userId_) != CurrentUser().UserId.trimmed();
}

void TfrmSysPurview::tvUserClick() {
  if (tvUser_->count() == 0) {
    userId_ = 0;
    userName_.clear();
    tvType_->clear();
    cdsMain_.close();
    cdsList_.close();
    FillGrid(main_, cdsMain_);
    FillGrid(list_, cdsList_);
    return;
  }
  QListWidgetItem* item = tvUser_->currentItem();
  if (!item) return;
  const int id = item->data(Qt::UserRole).toInt();
  if (id == userId_) return;
  userId_ = id;
  userName_ = item->text();
  const bool editable = Editable();
  for (QPushButton* b : {btncopy_, btnDel_, btnAll_, btnall__}) b->setEnabled(editable);
  LoadMainRights();
}

void TfrmSysPurview::tvTypeClick() {
  QListWidgetItem* item = tvType_->currentItem();
  if (tvType_->count() == 0 || !item) return;
  const int type = item->data(Qt::UserRole).toInt();
  if (type == type_) return;
  type_ = type;
  LoadMainRights();
}

void TfrmSysPurview::FillGrid(QTableWidget* grid, DataSet& ds) {
  filling_ = true;
  const bool editable = Editable();
  grid->setRowCount(ds.active() ? ds.recordCount() : 0);
  if (ds.active()) {
    const int name = ds.fieldIndex(QStringLiteral("name")), isbj = ds.fieldIndex(QStringLiteral("isbj"));
    for (int r = 0; r < ds.recordCount(); ++r) {
      auto* caption = new QTableWidgetItem(ds.cellText(r, name));
      caption->setFlags(Qt::ItemIsEnabled);
      grid->setItem(r, 0, caption);
      auto* box = new QTableWidgetItem;
      box->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
      box->setCheckState(ds.cell(r, isbj).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
      grid->setItem(r, 1, box);
    }
  }
  filling_ = false;
}

void TfrmSysPurview::LoadMainRights() {
  if (tvType_->count() == 0) FillRightTypes();
  const int keep = CurrentRow(main_);
  ParamList p;
  p.setValue(QStringLiteral("userid"), qint64(userId_));
  p.setValue(QStringLiteral("czyid"), CurrentUser().UserId);
  p.setValue(QStringLiteral("type"), qint64(type_));
  TdmMain::instance().ExecProcQuery(QStringLiteral("p_sys_Get_purview"), p, cdsMain_);
  FillGrid(main_, cdsMain_);
  if (!cdsMain_.isEmpty()) {
    filling_ = true;
    main_->setCurrentCell(std::min(keep, cdsMain_.recordCount() - 1), 0);
    filling_ = false;
  }
  LoadDetailRights();
}

void TfrmSysPurview::LoadDetailRights() {
  if (!cdsMain_.active() || cdsMain_.isEmpty()) {
    cdsList_.close();
    FillGrid(list_, cdsList_);
    return;
  }
  const int keep = CurrentRow(list_);
  const int row = std::min(CurrentRow(main_), cdsMain_.recordCount() - 1);
  ParamList p;
  p.setValue(QStringLiteral("userid"), qint64(userId_));
  p.setValue(QStringLiteral("czyid"), CurrentUser().UserId);
  p.setValue(QStringLiteral("type"), qint64(type_));
  p.setValue(QStringLiteral("code"), cdsMain_.cellText(row, cdsMain_.fieldIndex(QStringLiteral("code"))));
  TdmMain::instance().ExecProcQuery(QStringLiteral("p_sys_Get_purview"), p, cdsList_);
  FillGrid(list_, cdsList_);
  if (!cdsList_.isEmpty()) {
    filling_ = true;
    list_->setCurrentCell(std::min(keep, cdsList_.recordCount() - 1), 0);
    filling_ = false;
  }
}

void TfrmSysPurview::SaveRight(DataSet& ds, int row, bool on, bool main) {
  if (!ds.active() || row < 0 || row >= ds.recordCount()) return;
  try {
    ParamList p;
    p.setValue(QStringLiteral("id"), ds.cell(row, ds.fieldIndex(QStringLiteral("id"))).toString());
    p.setValue(QStringLiteral("userid"), qint64(userId_));
    p.setValue(QStringLiteral("isbj"), on ? QStringLiteral("1") : QStringLiteral("0"));
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_up_purview"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, kErrorPrefix + e.message(), this);
    // the box shows the server's value again
    if (main) LoadMainRights();
    else LoadDetailRights();
    return;
  }
  if (main) LoadMainRights();
  else LoadDetailRights();
}

void TfrmSysPurview::SaveMainRight(int row, bool on) { SaveRight(cdsMain_, row, on, true); }
void TfrmSysPurview::SaveDetailRight(int row, bool on) { SaveRight(cdsList_, row, on, false); }

void TfrmSysPurview::GrantType(bool on) {
  if (!cdsMain_.active() || cdsMain_.isEmpty()) return;
  try {
    ParamList p;
    p.setValue(QStringLiteral("id"), qint64(-type_));
    p.setValue(QStringLiteral("userid"), qint64(userId_));
    p.setValue(QStringLiteral("isbj"), on ? QStringLiteral("1") : QStringLiteral("0"));
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_up_purview"), p);
    LoadMainRights();
  } catch (const Error& e) {
    ShowInfo(kTip, kErrorPrefix + e.message(), this);
  }
}

void TfrmSysPurview::btnAllClick() { GrantType(true); }
void TfrmSysPurview::btnall_Click() { GrantType(false); }

void TfrmSysPurview::AddOperator() {
  TSelectInfo info;
  if (!SelectBase(QStringLiteral("zhiyuan"), info, QString(), SelectBaseFlags(), this)) return;
  try {
    // the server starts the new operator's password validity itself
    ParamList p;
    p.setValue(QStringLiteral("id"), info.id);
    p.setValue(QStringLiteral("par_id"), CurrentUser().UserId);
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_Up_User"), p);
    LoadOperators(info.id.toInt());
  } catch (const Error& e) {
    ShowInfo(kTip, kErrorPrefix + e.message(), this);
  }
}

void TfrmSysPurview::btnDelClick() {
  if (userId_ <= 1) return;
  if (AskChoice(kTip, QStringLiteral("你确定要删除选择的操作员吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1,
                this) != 1)
    return;
  try {
    ParamList p;
    p.setValue(QStringLiteral("id"), qint64(-userId_));
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_Up_user"), p);
    userId_ = 0;
    LoadOperators(0);
  } catch (const Error& e) {
    ShowInfo(kTip, kErrorPrefix + e.message(), this);
  }
}

void TfrmSysPurview::btnPasswordClick() {
  if (tvUser_->count() == 0 || userId_ <= 0) return;
  if (userId_ == 1 && !CurrentUser().IsAdmin()) return;
  TfrmBaseSet2 dlg(TfrmBaseSet2::PasswordPage, this);
  dlg.edzy0()->setText(userName_);
  if (!dlg.Execute(this)) return;
  // the server keeps only the password's hash and refuses an empty or short one
  const QString password = dlg.edmm0()->text();
  try {
    ParamList p;
    p.setValue(QStringLiteral("UserId"), qint64(userId_));
    p.setValue(QStringLiteral("Password"), password);
    TdmMain::instance().ExecCommand(QStringLiteral("SetPassword"), p);
    if (QString::number(userId_) == CurrentUser().UserId.trimmed()) CurrentUser().Password = password;
  } catch (const Error& e) {
    ShowInfo(kTip, QStringLiteral("密码设置失败：") + e.message(), this);
  }
}

void TfrmSysPurview::btncopyClick() {
  if (!Editable()) return;
  TfrmSelectItems_CZY dlg(userName_, this);
  TdmMain::instance().ExecQuery(
      QStringLiteral("  SELECT a.id,b.code,b.fullname FROM sysuser AS a,baseZY AS b  WHERE a.id = b.id AND a.id <> 1 AND a.id <> ") +
          SqlNum(userId_),
      dlg.cdsczy());
  if (dlg.cdsczy().isEmpty()) {
    ShowInfo(kTip, QStringLiteral("没有可复制的操作员！"), this);
    return;
  }
  dlg.Fill();
  int source = 0;
  if (!dlg.Execute(&source)) return;
  try {
    ParamList p;
    p.setValue(QStringLiteral("itype"), QStringLiteral("1"));
    p.setValue(QStringLiteral("id"), qint64(source));
    p.setValue(QStringLiteral("userid"), qint64(userId_));
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_up_purview"), p);
    ShowInfo(kTip, QStringLiteral("权限复制成功！"), this);
    LoadMainRights();
  } catch (const Error& e) {
    ShowInfo(kTip, kErrorPrefix + e.message(), this);
  }
}

void TfrmSysPurview::btnPasswordDateClick() {
  QString value = QString::number(Sys().PasswordValidDays);
  if (!InputValue(value, 5, kValidDaysName, kValidDaysName, this)) return;
  bool ok = false;
  int days = value.trimmed().toInt(&ok);
  if (!ok) days = 0;
  ParamList p;
  p.setValue(QStringLiteral("Name"), kValidDaysName);
  p.setValue(QStringLiteral("DefValue"), qint64(days));
  TdmMain::instance().ExecProc(QStringLiteral("P_SYS_Up_DataRow"), p);
  Sys().PasswordValidDays = days;
  // every operator's validity restarts today (0: no expiry date)
  ParamList u;
  u.setValue(QStringLiteral("id"), qint64(0));
  TdmMain::instance().ExecProc(QStringLiteral("p_sys_Up_UserValidity"), u);
}

// ---------------------------------------------------------------- copy dialog

TfrmSelectItems_CZY::TfrmSelectItems_CZY(const QString& target, QWidget* parent) : TfrmBaseDialog(parent), target_(target) {
  SetTitle(QStringLiteral("复制所选操作员的权限"));
  setWindowTitle(QStringLiteral("复制权限"));
  grid_ = NumberedGrid(clientArea(), QStringLiteral("dbgvX"), {{QStringLiteral("职员编号"), 120}, {QStringLiteral("职员全名"), 182}});
  clientLayout()->addWidget(grid_);
  grid_->horizontalHeader()->setFixedHeight(24);
  PointAtCurrentRow(grid_);
  LoadTableLayout(grid_, kCopyLayoutKey);
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { cdsczyAfterScroll(); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { btnOKClick(); });
}

TfrmSelectItems_CZY::~TfrmSelectItems_CZY() { SaveTableLayout(grid_, kCopyLayoutKey); }

void TfrmSelectItems_CZY::Fill() {
  grid_->setRowCount(cdsczy_.recordCount());
  const int code = cdsczy_.fieldIndex(QStringLiteral("code")), name = cdsczy_.fieldIndex(QStringLiteral("fullname"));
  for (int r = 0; r < cdsczy_.recordCount(); ++r) {
    grid_->setItem(r, 0, new QTableWidgetItem(cdsczy_.cellText(r, code)));
    grid_->setItem(r, 1, new QTableWidgetItem(cdsczy_.cellText(r, name)));
  }
  if (cdsczy_.recordCount() > 0) grid_->setCurrentCell(0, 0);
  cdsczyAfterScroll();
}

void TfrmSelectItems_CZY::cdsczyAfterScroll() {
  const int r = grid_->currentRow();
  if (r < 0 || r >= cdsczy_.recordCount()) return;
  cdsczy_.setRecNo(r + 1);
  lbltitle()->setText(QStringLiteral("将[ ") + cdsczy_.fieldByName(QStringLiteral("fullname")).asString() +
                      QStringLiteral(" ]的权限复制给[ ") + target_ + QStringLiteral(" ]"));
}

void TfrmSelectItems_CZY::btnOKClick() {
  if (!cdsczy_.active() || cdsczy_.isEmpty()) return;
  TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectItems_CZY::Execute(int* sourceId) {
  const bool ok = ExecuteChecked(
      parentWidget(), true,
      [this] {
        AskedDialog a{QStringLiteral("selectczy"), windowTitle(), lbltitle()->text(), {}, 0, {}};
        for (int r = 0; r < cdsczy_.recordCount(); ++r)
          a.values << cdsczy_.cellText(r, cdsczy_.fieldIndex(QStringLiteral("code"))) + u'\t' +
                          cdsczy_.cellText(r, cdsczy_.fieldIndex(QStringLiteral("fullname")));
        return a;
      },
      [this](const DialogAnswer& a) {
        const QString want = a.texts.isEmpty() ? QString() : a.texts.front();
        for (int r = 0; r < cdsczy_.recordCount(); ++r)
          if (cdsczy_.cellText(r, cdsczy_.fieldIndex(QStringLiteral("code"))) == want ||
              cdsczy_.cellText(r, cdsczy_.fieldIndex(QStringLiteral("fullname"))) == want)
            grid_->setCurrentCell(r, 0);
      },
      [this] { return cdsczy_.active() && !cdsczy_.isEmpty() && grid_->currentRow() >= 0; });
  if (ok && sourceId) *sourceId = int(cdsczy_.cell(grid_->currentRow(), cdsczy_.fieldIndex(QStringLiteral("id"))).toInt());
  return ok;
}

TOVRIN_REGISTER_MODULE(500402, "操作员授权", ModuleKind::Dialog, [] { return new TfrmSysPurview; });

}  // namespace tovrin::sysadmin
