#include "client/system/fuSysConf.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/SystemGrids.h"
#include "common/ConfigOptions.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/ParamList.h"

namespace tovrin::sysadmin {

namespace {

const QString kTip = QStringLiteral("提示");

// The company editors: name, label, key of the save.
struct CompanyField {
  const char* name;
  const char* label;
  const char* key;
  QString TCompanyInfo::*field;
};
const CompanyField kCompany[] = {
    {"eddwqm", "单位全名", "companyfullname", &TCompanyInfo::FullName},
    {"eddwjm", "单位简名", "companyname", &TCompanyInfo::ShortName},
    {"eddwdz", "单位地址", "address", &TCompanyInfo::Address},
    {"edDH", "电话号码", "tel", &TCompanyInfo::Tel},
    {"edfrdb", "法人代表", "LegalMan", &TCompanyInfo::LegalMan},
    {"edczhm", "传真号码", "FaxNo", &TCompanyInfo::Fax},
    {"edyzbm", "邮政编码", "PostCode", &TCompanyInfo::PostCode},
    {"edsh", "税    号", "taxno", &TCompanyInfo::TaxNo},
    {"edYHZH", "开户银行", "bankandtaxno", &TCompanyInfo::BankAccount},
    {"edbzxx", "备注信息", "UnitMemo", &TCompanyInfo::Memo},
};

struct DecimalField {
  const char* name;
  const char* label;
  const char* key;
  int DecimalSettings::*field;
};
const DecimalField kDecimals[] = {
    {"edprice", "单价", "pricedot", &DecimalSettings::PriceDot},
    {"edtax", "税率", "taxdot", &DecimalSettings::TaxDot},
    {"edtotal", "金额", "totaldot", &DecimalSettings::TotalDot},
    {"edqty", "数量", "qtydot", &DecimalSettings::QtyDot},
    {"eddiscount", "折扣", "discountdot", &DecimalSettings::DiscountDot},
};

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(low, high);
  return s;
}

}  // namespace

QString DecimalRefusal(const DecimalChoice& d, bool booksOpened, bool* raised) {
  bool up = false, down = false;
  for (int i = 0; i < 5; ++i) {
    up = up || d.wanted[i] > d.current[i];
    down = down || d.wanted[i] < d.current[i];
  }
  if (raised) *raised = up;
  return booksOpened && down ? QStringLiteral("系统已经开账，不能缩短小数位数！") : QString();
}

TfrmSysConf::TfrmSysConf(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(QStringLiteral("用户配置"));
  setProperty("Tag", kSysConfModule);
  btnOK()->setText(QStringLiteral("保存(&S)"));
  pc1_ = new QTabWidget(clientArea());
  pc1_->setObjectName(QStringLiteral("pc1"));
  clientLayout()->addWidget(pc1_, 1);

  // tab 0: the company
  auto* company = new QWidget(pc1_);
  auto* cl = new QVBoxLayout(company);
  for (const CompanyField& f : kCompany) {
    auto* e = new ThjLabeledTextEdit(company);
    e->setObjectName(QString::fromLatin1(f.name));
    e->SetCaption(QString::fromUtf8(f.label));
    cl->addWidget(e);
    company_.push_back(e);
  }
  cl->addStretch(1);
  pc1_->addTab(company, QStringLiteral("用户注册"));

  // tab 1: the options
  options_ = NumberedGrid(pc1_, QStringLiteral("dbgvX"), {{QStringLiteral("配置类名称"), 325}, {QStringLiteral("允许"), 46}});
  connect(options_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (it->column() == 1) Touch();
  });
  // the caption column takes no focus: the current cell stays on 允许, so Space ticks it
  connect(options_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column == 0) options_->setCurrentCell(row, 1);
  });
  pc1_->addTab(options_, QStringLiteral("录单配置"));

  // tab 2: the system settings
  auto* system = new QWidget(pc1_);
  auto* sl = new QVBoxLayout(system);
  cbfkc_ = new QCheckBox(QStringLiteral("系统使用负库存(只适用于加权平均算法)"), system);
  cbfkc_->setObjectName(QStringLiteral("cbfkc"));
  cbbdksdy_ = new QCheckBox(QStringLiteral("本地快速打印"), system);
  cbbdksdy_->setObjectName(QStringLiteral("cbbdksdy"));
  sl->addWidget(cbfkc_);
  sl->addWidget(cbbdksdy_);
  auto* form = new QFormLayout;
  cbcbsf_ = new QComboBox(system);
  cbcbsf_->setObjectName(QStringLiteral("cbcbsf"));
  cbcbsf_->addItems({QStringLiteral("不使用同一成本算法"), QStringLiteral("移动加权平均法"), QStringLiteral("手工指定法"),
                     QStringLiteral("先进先出法"), QStringLiteral("后进先出法")});
  form->addRow(QStringLiteral("成本算法"), cbcbsf_);
  cbjsfs_ = new QComboBox(system);
  cbjsfs_->setObjectName(QStringLiteral("cbjsfs"));
  cbjsfs_->addItems({QStringLiteral("按单据结算"), QStringLiteral("按金额结算")});
  form->addRow(QStringLiteral("收付款结算方式"), cbjsfs_);
  rglsms_ = new QComboBox(system);
  rglsms_->setObjectName(QStringLiteral("rglsms"));
  rglsms_->addItems({QStringLiteral("零售POS模式"), QStringLiteral("普通零售模式")});
  rglsms_->hide();  // its value is kept
  edBillDefaultRow_ = Spin(system, "edBillDefaultRow", 50, 500);
  form->addRow(QStringLiteral("默认的单据行数"), edBillDefaultRow_);
  sl->addLayout(form);
  auto* backup = new QGroupBox(QStringLiteral("自动备份设置"), system);
  auto* bl = new QHBoxLayout(backup);
  rbbf1_ = new QRadioButton(QStringLiteral("每"), backup);
  rbbf1_->setObjectName(QStringLiteral("rbbf1"));
  edbackDay_ = Spin(backup, "edbackDay", 1, 10);
  rbbf2_ = new QRadioButton(QStringLiteral("每次退出时备份"), backup);
  rbbf2_->setObjectName(QStringLiteral("rbbf2"));
  bl->addWidget(rbbf1_);
  bl->addWidget(edbackDay_);
  backupDays_ = new QLabel(QStringLiteral("天备份一次"), backup);
  bl->addWidget(backupDays_);
  bl->addWidget(rbbf2_);
  bl->addStretch(1);
  sl->addWidget(backup);
  connect(rbbf1_, &QRadioButton::toggled, this, [this](bool on) { edbackDay_->setEnabled(on); });
  connect(rbbf1_, &QRadioButton::clicked, this, [this] { ChooseEveryDays(); });
  // a click on the (disabled) day count or its label chooses "every n days"
  backup->installEventFilter(this);
  backupDays_->installEventFilter(this);
  auto* decimals = new QGroupBox(QStringLiteral("小数位数设置"), system);
  auto* dl = new QVBoxLayout(decimals);
  auto* drow = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    decimals_[i] = Spin(decimals, kDecimals[i].name, 0, 8);
    drow->addWidget(new QLabel(QString::fromUtf8(kDecimals[i].label), decimals));
    drow->addWidget(decimals_[i]);
  }
  dl->addLayout(drow);
  auto* warning = new QLabel(QStringLiteral("特别提示：修改小数点位数前，必须先退出其它客户端程序，否则会导致数据混乱！"), decimals);
  warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  dl->addWidget(warning);
  sl->addWidget(decimals);
  account_ = new ThjLabeledButtonEdit(system);
  account_->setObjectName(QStringLiteral("edxiaoshoudanmorenshoukuanzhanghu"));
  account_->SetCaption(QStringLiteral("销售单默认收款账户"));
  account_->SetUProperties(QStringLiteral("skkm"));
  sl->addWidget(account_);
  cbmorenshoukuanjine_ = new QCheckBox(QStringLiteral("默认收款金额"), system);
  cbmorenshoukuanjine_->setObjectName(QStringLiteral("cbmorenshoukuanjine"));
  sl->addWidget(cbmorenshoukuanjine_);
  sl->addStretch(1);
  pc1_->addTab(system, QStringLiteral("系统配置"));
  // the tabs by keys from anywhere in the dialog
  for (const auto& [keys, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1}}) {
    auto* sc = new QShortcut(keys, this);
    connect(sc, &QShortcut::activated, this, [this, step = step] {
      pc1_->setCurrentIndex((pc1_->currentIndex() + step + pc1_->count()) % pc1_->count());
    });
  }
  LoadAll();
}

void TfrmSysConf::ChooseEveryDays() {
  rbbf1_->setChecked(true);
  edbackDay_->setEnabled(true);
  edbackDay_->setFocus();
}

bool TfrmSysConf::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (watched == backupDays_ || (watched == edbackDay_->parentWidget() && edbackDay_->geometry().contains(me->pos()))) {
      ChooseEveryDays();
      return true;
    }
  }
  return TfrmBaseDialog::eventFilter(watched, e);
}

void TfrmSysConf::Touch() {
  if (!loading_) modified_ = true;
}

void TfrmSysConf::LoadAll() {
  loading_ = true;
  const TSysSettings& s = Sys();
  for (size_t i = 0; i < company_.size(); ++i) company_[i]->SetText(s.CompanyInfo.*(kCompany[i].field));
  cbfkc_->setChecked(s.AllowNegativeStock);
  cbbdksdy_->setChecked(s.LocalQuickPrint);
  cbcbsf_->setCurrentIndex(std::clamp(s.CostMethod + 1, 0, 4));
  cbcbsf_->setEnabled(!s.BooksOpened);
  if (s.AutoBackupDays > 0) {
    rbbf1_->setChecked(true);
    edbackDay_->setValue(s.AutoBackupDays);
  } else {
    rbbf2_->setChecked(true);
    edbackDay_->setValue(1);
  }
  edbackDay_->setEnabled(rbbf1_->isChecked());
  cbjsfs_->setCurrentIndex(std::clamp(s.SettlementMode, 0, 1));
  rglsms_->setCurrentIndex(std::clamp(s.RetailMode, 0, 1));
  for (int i = 0; i < 5; ++i) decimals_[i]->setValue(Decimals().*(kDecimals[i].field));
  edBillDefaultRow_->setValue(s.DefaultBillRows);
  account_->SetKeyText(QString::number(s.DefaultReceiptAccountId));
  account_->SetDisplayText(s.DefaultReceiptAccountName);
  cbmorenshoukuanjine_->setChecked(s.DefaultReceiptAmount);
  TdmMain::instance().ExecQuery(QStringLiteral("SELECT * FROM sysConf  WHERE type = 1 and isuse = 1 AND ID IN (-1,") +
                                    QString::fromLatin1(kConfigOptionIds) + QStringLiteral(")  ORDER BY name"),
                                cdsX_);
  options_->setRowCount(cdsX_.recordCount());
  const int name = cdsX_.fieldIndex(QStringLiteral("name")), value = cdsX_.fieldIndex(QStringLiteral("sysValue"));
  for (int r = 0; r < cdsX_.recordCount(); ++r) {
    auto* caption = new QTableWidgetItem(cdsX_.cellText(r, name));
    caption->setFlags(Qt::ItemIsEnabled);
    options_->setItem(r, 0, caption);
    auto* box = new QTableWidgetItem;
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    box->setCheckState(cdsX_.cell(r, value).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
    options_->setItem(r, 1, box);
  }
  pc1_->setCurrentIndex(0);
  loading_ = false;
  modified_ = false;
}

int TfrmSysConf::Save() { return pc1_->currentIndex() == 1 ? SaveOptions() : SaveSettings(); }

int TfrmSysConf::SaveSettings() {
  DecimalChoice d{};
  for (int i = 0; i < 5; ++i) {
    d.current[i] = Decimals().*(kDecimals[i].field);
    d.wanted[i] = decimals_[i]->value();
  }
  // checked before anything is sent: a refused save leaves nothing half written
  bool raised = false;
  const QString refusal = DecimalRefusal(d, Sys().BooksOpened, &raised);
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return -1;
  }
  if (raised && AskChoice(kTip, QStringLiteral("小数位数放长后，系统开账后将不能缩短\r\n是否确定放长小数位数？"),
                          {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return -1;

  ParamList p;
  for (size_t i = 0; i < company_.size(); ++i) p.setEscaped(QString::fromLatin1(kCompany[i].key), company_[i]->Text());
  bool ok = false;
  int accountId = account_->KeyText().trimmed().toInt(&ok);
  if (!ok) accountId = 0;
  const std::vector<std::pair<QString, QString>> settings = {
      {QStringLiteral("系统使用负库存"), cbfkc_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("本地快速打印"), cbbdksdy_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("成本算法"), QString::number(cbcbsf_->currentIndex() - 1)},
      {QStringLiteral("自动备份天数"), rbbf1_->isChecked() ? QString::number(edbackDay_->value()) : QStringLiteral("0")},
      {QStringLiteral("收付款结算方式"), QString::number(cbjsfs_->currentIndex())},
      {QStringLiteral("零售模式"), QString::number(rglsms_->currentIndex())},
      {QStringLiteral("默认单据行数"), QString::number(edBillDefaultRow_->value())},
      {QStringLiteral("销售单默认收款账户ID"), QString::number(accountId)},
      {QStringLiteral("销售单默认收款账户名"), account_->DisplayText()},
      {QStringLiteral("销售单默认收款金额"), cbmorenshoukuanjine_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
  };
  p.setValue(QStringLiteral("n"), qint64(settings.size()));
  for (size_t i = 0; i < settings.size(); ++i) {
    p.setEscaped(QStringLiteral("Name%1").arg(i + 1), settings[i].first);
    p.setEscaped(QStringLiteral("DefValue%1").arg(i + 1), settings[i].second);
  }
  // the decimals and the server's rounding functions, changed or not
  for (int i = 0; i < 5; ++i) p.setValue(QString::fromLatin1(kDecimals[i].key), qint64(decimals_[i]->value()));
  if (!Send(p)) return -1;
  Reload();
  return 0;
}

int TfrmSysConf::SaveOptions() {
  // every listed option is written, changed or not
  if (cdsX_.isEmpty()) return 0;
  QStringList opts;
  const int id = cdsX_.fieldIndex(QStringLiteral("id"));
  for (int r = 0; r < cdsX_.recordCount() && r < options_->rowCount(); ++r)
    opts << cdsX_.cellText(r, id) + (options_->item(r, 1)->checkState() == Qt::Checked ? QStringLiteral("=1") : QStringLiteral("=0"));
  ParamList p;
  p.setValue(QStringLiteral("opts"), opts.join(u','));
  if (!Send(p)) return -1;
  modified_ = false;
  Reload();
  return 0;
}

bool TfrmSysConf::Send(ParamList& p) {
  try {
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_Up_SysConf"), p);
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("信息保存失败：") + e.message(), this);
    return false;
  }
  return true;
}

void TfrmSysConf::Reload() {
  // the running client works with the new values at once; a failed reload
  // has shown its own message and the save still counts as done
  LoadSysConfig();
}

void TfrmSysConf::btnOKClick() {
  if (Save() < 0) return;
  ShowInfo(kTip, QStringLiteral("保存成功！"), this);
  asked_ = true;
  TfrmBaseDialog::btnOKClick();
}

bool TfrmSysConf::AskSaveOnClose() {
  if (asked_ || !modified_) return true;
  asked_ = true;
  if (AskChoice(kTip, QStringLiteral("是否保存你已经修改的配置？"), {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) == 1)
    SaveOptions();
  return true;
}

void TfrmSysConf::btnExitClick() {
  AskSaveOnClose();
  TfrmBaseDialog::btnExitClick();
}

void TfrmSysConf::reject() {
  AskSaveOnClose();
  TfrmBaseDialog::reject();
}

void TfrmSysConf::closeEvent(QCloseEvent* e) {
  AskSaveOnClose();
  TfrmBaseDialog::closeEvent(e);
}

TOVRIN_REGISTER_MODULE(500401, "用户配置", ModuleKind::Dialog, [] { return new TfrmSysConf; });

}  // namespace tovrin::sysadmin
