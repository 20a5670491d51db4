#include "client/system/SmsDialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/common/core/BillTypes.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
constexpr int kSalesType = 1;
const char* const kSalesPlaceholders[] = {"[单位]",     "[职员]",     "[部门]",     "[仓库]",     "[录单日期]", "[单据编号]",
                                          "[折前金额]", "[折后金额]", "[税金]",     "[含税金额]", "[零售金额]", "[优惠金额]",
                                          "[优惠后金额]", "[收款账户]", "[收款金额]", "[上次应收]", "[本次应收]", "[累计应收]",
                                          "[上次预收]", "[本次预收]", "[累计预收]"};

QPlainTextEdit* Memo(const char* name, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(QLatin1String(name));
  return m;
}
}  // namespace

QStringList SmsPlaceholders(int billType) {
  QStringList out;
  if (billType == kSalesType)
    for (const char* p : kSalesPlaceholders) out << QString::fromUtf8(p);
  return out;
}

QString AppendPlaceholder(const QString& memo, const QString& placeholder) {
  if (memo.isEmpty()) return placeholder;
  return memo.endsWith(QLatin1Char('\n')) ? memo + placeholder : memo + QStringLiteral("\r\n") + placeholder;
}

QString MobileOfLine(const QString& line) {
  const int comma = line.indexOf(QLatin1Char(','));
  return (comma < 0 ? line : line.left(comma)).trimmed();
}

QString SmsRuleSql(int billType, int smsType, const QString& text) {
  return QStringLiteral(" update sysDjb  set DuanXinType=%1 , DuanXinFaSongGuiZe= %2 where id= %3")
      .arg(smsType)
      .arg(QuotedStr(text))
      .arg(billType);
}

// ---------------------------------------------------------------- account

Tfrmbasedxzhsz::Tfrmbasedxzhsz(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmbasedxzhsz"));
  SetTitle(QStringLiteral("短信账号设置"));
  auto* form = new QFormLayout;
  user_ = new QLineEdit(Sys().SmsUserName, clientArea());
  user_->setObjectName(QStringLiteral("eduser"));
  password_ = new QLineEdit(clientArea());
  password_->setObjectName(QStringLiteral("edpassword"));
  password_->setEchoMode(QLineEdit::Password);
  password_->setPlaceholderText(QStringLiteral("不修改请留空"));
  gateway_ = new QLineEdit(clientArea());
  gateway_->setObjectName(QStringLiteral("edgateway"));
  try {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT sysValue FROM sysData WHERE name = '短信网关地址'"), ds);
    if (!ds.isEmpty()) gateway_->setText(ds.field(0).asString());
  } catch (const Error&) {
  }
  form->addRow(QStringLiteral("用户名"), user_);
  form->addRow(QStringLiteral("密  码"), password_);
  form->addRow(QStringLiteral("网关地址"), gateway_);
  clientLayout()->addLayout(form);
}

bool Tfrmbasedxzhsz::SaveAccount() {
  ParamList p;
  p.setEscaped(QStringLiteral("UserName"), user_->text().trimmed());
  p.setEscaped(QStringLiteral("Gateway"), gateway_->text().trimmed());
  if (!password_->text().isEmpty()) p.setEscaped(QStringLiteral("Password"), password_->text());
  try {
    dmMain().ExecProc(QStringLiteral("p_sys_Up_SmsAccount"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  Sys().SmsUserName = user_->text().trimmed();
  password_->clear();
  return true;
}

void Tfrmbasedxzhsz::btnOKClick() {
  if (SaveAccount()) TfrmBaseDialog::btnOKClick();
}

// ---------------------------------------------------------------- rules

Tfrmbasedjdxgz::Tfrmbasedjdxgz(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmbasedjdxgz"));
  setWindowTitle(QStringLiteral("单据短信规则"));
  auto* row = new QHBoxLayout(this);
  types_ = new QListWidget(this);
  types_->setObjectName(QStringLiteral("lbBillType"));
  types_->setMaximumWidth(140);
  row->addWidget(types_);
  auto* page = new QGroupBox(QStringLiteral("短信规则"), this);
  auto* v = new QVBoxLayout(page);
  memo_ = Memo("edDuanXinFaSongGuiZe", page);
  v->addWidget(memo_, 1);
  auto* kinds = new QHBoxLayout;
  const char* names[] = {"不发短信", "过账后立即发送", "手动发送"};
  for (int i = 0; i < 3; ++i) {
    kinds_[i] = new QRadioButton(QString::fromUtf8(names[i]), page);
    kinds_[i]->setObjectName(QStringLiteral("rbDuanXinType%1").arg(i));
  }
  for (int i : {1, 2, 0}) kinds->addWidget(kinds_[i]);
  v->addLayout(kinds);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral("保存(&O)"), page);
  save->setObjectName(QStringLiteral("btnSetSNFormat"));
  auto* cancel = new QPushButton(QStringLiteral("退出(&C)"), page);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  v->addLayout(buttons);
  row->addWidget(page, 1);
  placeholders_ = new QListWidget(this);
  placeholders_->setObjectName(QStringLiteral("lbBillguize"));
  placeholders_->setMaximumWidth(140);
  row->addWidget(placeholders_);
  try {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("select id, fullname from sysDjb where sonnum=0 and id in (0 ,%1) order by orderly ").arg(kSalesType),
                       ds);
    for (ds.first(); !ds.eof(); ds.next()) {
      auto* item = new QListWidgetItem(ds.fieldByName(QStringLiteral("fullname")).asString(), types_);
      item->setData(Qt::UserRole, int(ds.fieldByName(QStringLiteral("id")).asInteger()));
    }
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) modified_ = true;
  });
  for (QRadioButton* k : kinds_)
    connect(k, &QRadioButton::clicked, this, [this] { modified_ = true; });
  connect(types_, &QListWidget::itemClicked, this, [this] { LoadRule(); });
  connect(placeholders_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* i) { AddPlaceholder(placeholders_->row(i)); });
  connect(save, &QPushButton::clicked, this, [this] { SaveRule(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Exit(); });
  if (types_->count() > 0) {
    types_->setCurrentRow(0);
    LoadRule();
  }
  resize(600, 380);
}

bool Tfrmbasedjdxgz::askToSave() {
  if (!modified_) return true;
  if (AskChoice(QStringLiteral("系统问题"), QStringLiteral("数据已经变化，是否保存修改？"),
                {QStringLiteral("确定"), QStringLiteral("放弃")}, 1, this) == 1)
    return SaveRule();
  return true;
}

void Tfrmbasedjdxgz::LoadRule() {
  if (!askToSave()) return;
  QListWidgetItem* item = types_->currentItem();
  if (!item) return;
  shown_ = item->data(Qt::UserRole).toInt();
  DataSet ds;
  try {
    dmMain().ExecQuery(QStringLiteral(" select * from sysDjb where id=%1 ").arg(shown_), ds);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  loading_ = true;
  memo_->setPlainText(ds.isEmpty() ? QString() : ds.fieldByName(QStringLiteral("DuanXinFaSongGuiZe")).asString());
  const int type = ds.isEmpty() ? 0 : int(ds.fieldByName(QStringLiteral("DuanXinType")).asInteger());
  kinds_[type == 1 || type == 2 ? type : 0]->setChecked(true);
  loading_ = false;
  placeholders_->clear();
  placeholders_->addItems(SmsPlaceholders(shown_));
  modified_ = false;
}

bool Tfrmbasedjdxgz::SaveRule() {
  const int type = kinds_[1]->isChecked() ? 1 : kinds_[2]->isChecked() ? 2 : 0;
  try {
    dmMain().ExecUpdate(SmsRuleSql(shown_, type, memo_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  modified_ = false;
  ShowNotice(kTip, QStringLiteral("保存成功！"), this);
  TSysConfigLoader().LoadBillAuditConfig();
  return true;
}

void Tfrmbasedjdxgz::Exit() {
  if (askToSave()) close();
}

void Tfrmbasedjdxgz::AddPlaceholder(int row) {
  if (row < 0 || row >= placeholders_->count()) return;
  memo_->setPlainText(AppendPlaceholder(memo_->toPlainText(), placeholders_->item(row)->text()));
}

// ---------------------------------------------------------------- sending

TfrmBasefasongduanxin::TfrmBasefasongduanxin(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBasefasongduanxin"));
  SetTitle(QStringLiteral("发送短信"));
  btnOK()->setText(QStringLiteral("发送"));
  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("短信接收列表"), clientArea()));
  recipients_ = Memo("edsjhm", clientArea());
  left->addWidget(recipients_, 1);
  auto* picks = new QHBoxLayout;
  auto* partners = new QPushButton(QStringLiteral("选择单位"), clientArea());
  partners->setObjectName(QStringLiteral("btnwldw"));
  auto* employees = new QPushButton(QStringLiteral("选择职员"), clientArea());
  employees->setObjectName(QStringLiteral("btnzy"));
  picks->addWidget(partners);
  picks->addWidget(employees);
  left->addLayout(picks);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("发送内容"), clientArea()));
  message_ = Memo("edduanxinneirong", clientArea());
  right->addWidget(message_, 1);
  row->addLayout(left, 1);
  row->addLayout(right, 1);
  clientLayout()->addLayout(row);
  connect(partners, &QPushButton::clicked, this, [this] {
    TSelectInfo info;
    SelectBaseFlags flags;
    flags.cls = flags.all = true;
    if (SelectBase(QStringLiteral("wldw"), info, QString(), flags, this)) AddPartners(info.id);
  });
  connect(employees, &QPushButton::clicked, this, [this] {
    TSelectInfo info;
    SelectBaseFlags flags;
    flags.cls = flags.all = true;
    if (SelectBase(QStringLiteral("zhiyuan"), info, QString(), flags, this)) AddEmployees(info.id);
  });
  resize(600, 400);
}

void TfrmBasefasongduanxin::addLines(const QString& sql, const char* number) {
  DataSet ds;
  try {
    dmMain().ExecQuery(sql, ds);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  for (ds.first(); !ds.eof(); ds.next())
    recipients_->appendPlainText(ds.fieldByName(QLatin1String(number)).asString().trimmed() + QLatin1Char(',') +
                                 ds.fieldByName(QStringLiteral("fullname")).asString());
}

void TfrmBasefasongduanxin::AddPartners(const QString& id) {
  const qint64 n = id.trimmed().toLongLong();
  addLines(n == 0 ? QStringLiteral(" SELECT a.fullname,a.sjhm FROM baseWLDW AS a WHERE a.sjhm <> '' ")
                  : QStringLiteral(" SELECT a.fullname,a.sjhm FROM baseWLDW AS a,baseWLDW AS b WHERE a.par_jl LIKE b.par_jl + '%' "
                                   "AND ((b.id = %1) OR (%1 = 0)) AND a.sjhm <> '' ")
                        .arg(n),
           "sjhm");
}

void TfrmBasefasongduanxin::AddEmployees(const QString& id) {
  const qint64 n = id.trimmed().toLongLong();
  addLines(n == 0 ? QStringLiteral(" SELECT a.fullname,a.tel FROM basezy AS a WHERE a.tel <> '' ")
                  : QStringLiteral(" SELECT a.fullname,a.tel FROM basezy AS a,basezy AS b WHERE a.par_jl LIKE b.par_jl + '%' AND "
                                   "(b.id = %1) AND a.tel <> '' ")
                        .arg(n),
           "tel");
}

int TfrmBasefasongduanxin::SendAll() {
  QStringList lines = recipients_->toPlainText().split(QLatin1Char('\n'));
  while (!lines.isEmpty() && lines.back().trimmed().isEmpty()) lines.removeLast();
  if (lines.isEmpty()) {
    ShowNotice(kTip, kNoRecipient, this);
    return 0;
  }
  TfrmProgressor progress;
  progress.SetMax(lines.size());
  progress.Start(this, QStringLiteral("正在发送短信，请稍等......"));
  int sent = 0;
  bool stopped = false;
  for (int i = 0; i < lines.size() && !stopped; ++i) {
    progress.SetPosition(i);
    QString reply;
    if (SendSms(MobileOfLine(lines[i]), reply, message_->toPlainText())) {
      lines[i] += QStringLiteral(",发送成功");
      ++sent;
    } else {
      lines[i] += QStringLiteral(",发送失败：") + reply;
      stopped = true;
    }
  }
  progress.Finish();
  recipients_->setPlainText(lines.join(QLatin1Char('\n')));
  if (!stopped && sent > 0) ShowInfo(kTip, QStringLiteral("发送成功，本次供发送 %1 条").arg(sent), this);
  return sent;
}

void TfrmBasefasongduanxin::btnOKClick() { SendAll(); }  // the dialog stays for the next message

namespace {
const bool kRegistered = [] {
  RegisterModule(kSmsAccountModule, QStringLiteral("短信账号设置"), ModuleKind::Dialog, [] { return new Tfrmbasedxzhsz; });
  RegisterModule(kSmsRulesModule, QStringLiteral("单据短信规则"), ModuleKind::Page, [] { return new Tfrmbasedjdxgz; });
  RegisterModule(kSmsSendModule, QStringLiteral("发送短信"), ModuleKind::Dialog, [] { return new TfrmBasefasongduanxin; });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
