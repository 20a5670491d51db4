#include "client/system/fuDbBackupRestore.h"

#include "client/system/SystemGrids.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "client/common/core/AppFiles.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "client/system/SystemGrids.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "common/ParamList.h"
#include "common/SqlText.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");

std::function<void()>& restartSlot() {
  static std::function<void()> slot;
  return slot;
}

void RestartProgram() {
  if (restartSlot()) {
    restartSlot()();
    return;
  }
  QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1), GetAppDir());
  QCoreApplication::quit();
}

QString LocalBackupFolder() { return GetAppDir() + QStringLiteral("backupData/"); }

QLineEdit* Editor(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  return e;
}

QRadioButton* Radio(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

link::Reply Call(const QString& method, const QString& params, const std::vector<Value>& data = {}) {
  return dmMain().Call(link::Request{method, CurrentUser().ProfileDbName, {}, params, data});
}
}  // namespace

QString DefaultBackupName(const QString& profile, const QDateTime& when) {
  return QStringLiteral("%1.%2.db").arg(profile, when.toString(QStringLiteral("yyyyMMdd.hhmm")));
}

QString LocalBackupRefusal(const QString& folder, const QString& file) {
  if (folder.trimmed().isEmpty() || !QFileInfo(folder.trimmed()).isDir())
    return QStringLiteral("本地备份文件路径设置错误，请检查！");
  if (QFileInfo::exists(QDir(folder.trimmed()).filePath(file.trimmed())))
    return QStringLiteral("本地备份文件已经存在，请重新命名文件名称！");
  return {};
}

void SetRestartProgram(std::function<void()> restart) { restartSlot() = std::move(restart); }

TfrmDbBackupRestore::TfrmDbBackupRestore(bool backup, QWidget* parent) : TfrmBase(parent), backup_(backup) {
  setObjectName(QStringLiteral("frmDbBackupRestore"));
  setWindowTitle(backup ? QStringLiteral("账套备份") : QStringLiteral("账套恢复"));
  auto* v = new QVBoxLayout(this);
  auto* account = new QFormLayout;
  edUserName_ = Editor("edUserName", this);
  edUserName_->setText(CurrentUser().DbUserName);
  edUserPass_ = Editor("edUserPass", this);
  edUserPass_->setEchoMode(QLineEdit::Password);
  account->addRow(QStringLiteral("管理员帐号"), edUserName_);
  account->addRow(QStringLiteral("管理员口令"), edUserPass_);
  v->addLayout(account);
  pc1_ = new QStackedWidget(this);

  // page 0: restore
  auto* restore = new QWidget(pc1_);
  auto* rv = new QVBoxLayout(restore);
  auto* sources = new QHBoxLayout;
  btnCltRest_ = Radio("btnCltRest", QStringLiteral("从本地文件恢复"), restore);
  btnSvrRest_ = Radio("btnSvrRest", QStringLiteral("从服务器备份恢复"), restore);
  btnSvrRest_->setChecked(true);
  sources->addWidget(btnCltRest_);
  sources->addWidget(btnSvrRest_);
  rv->addLayout(sources);
  auto* local = new QHBoxLayout;
  local->addWidget(new QLabel(QStringLiteral("备份文件名称"), restore));
  edCltRest_ = Editor("edCltRest", restore);
  local->addWidget(edCltRest_, 1);
  btnSelectRest_ = new QPushButton(QStringLiteral("..."), restore);
  btnSelectRest_->setObjectName(QStringLiteral("btnSelectRest"));
  local->addWidget(btnSelectRest_);
  rv->addLayout(local);
  rv->addWidget(new QLabel(QStringLiteral("请选择或输入要恢复的备份："), restore));
  edSvrRest_ = Editor("edSvrRest", restore);
  rv->addWidget(edSvrRest_);
  list_ = new QTableWidget(0, 5, restore);
  list_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("账套名称"), QStringLiteral("账套数据库"),
                                    QStringLiteral("备份时间"), QStringLiteral("备份文件名称")});
  list_->setColumnHidden(0, true);
  list_->setColumnHidden(2, true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->horizontalHeader()->setStretchLastSection(true);
  for (auto [column, width] : {std::pair{0, 41}, {1, 92}, {2, 72}, {3, 132}, {4, 254}}) list_->setColumnWidth(column, width);
  list_->verticalHeader()->setDefaultSectionSize(22);
  list_->verticalHeader()->setFixedWidth(40);
  list_->horizontalHeader()->setFixedHeight(24);
  PointAtCurrentRow(list_);
  rv->addWidget(list_, 1);
  lbWarn_ = new QLabel(QStringLiteral("恢复账套后请重新启动"), restore);
  btnDelete_ = new QPushButton(QStringLiteral("删除"), restore);
  auto* warn = new QHBoxLayout;
  warn->addWidget(lbWarn_);
  warn->addStretch();
  warn->addWidget(btnDelete_);
  rv->addLayout(warn);
  pc1_->addWidget(restore);

  // page 1: backup
  auto* back = new QWidget(pc1_);
  auto* bv = new QFormLayout(back);
  edBackName_ = Editor("edBackName", back);
  edBackName_->setText(DefaultBackupName(CurrentUser().ProfileName, QDateTime::currentDateTime()));
  bv->addRow(QStringLiteral("备份文件"), edBackName_);
  auto* kinds = new QHBoxLayout;
  btnSvrBck_ = Radio("btnSvrBck", QStringLiteral("服务器备份"), back);
  btnCltBck_ = Radio("btnCltBck", QStringLiteral("本地备份"), back);
  btnSvrBck_->setChecked(true);
  kinds->addWidget(btnSvrBck_);
  kinds->addWidget(btnCltBck_);
  bv->addRow(kinds);
  auto* dir = new QHBoxLayout;
  edLocalDir_ = Editor("edLocalDir", back);
  edLocalDir_->setEnabled(false);
  btnSelectDir_ = new QPushButton(QStringLiteral("..."), back);
  btnSelectDir_->setObjectName(QStringLiteral("btnSelectDir"));
  btnSelectDir_->setEnabled(false);
  dir->addWidget(edLocalDir_, 1);
  dir->addWidget(btnSelectDir_);
  bv->addRow(QStringLiteral("本地备份路径"), dir);
  bv->addRow(new QLabel(QStringLiteral("服务器备份将把当前的数据备份下来，放在服务器上的BACKUP目录下。"), back));
  bv->addRow(new QLabel(QStringLiteral("注意：本地备份会同时做服务器备份。\n            本地备份路径和服务器路径不能为同一路径。"), back));
  pc1_->addWidget(back);
  pc1_->setCurrentIndex(backup ? 1 : 0);
  v->addWidget(pc1_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
  ok->setObjectName(QStringLiteral("Button3"));
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  v->addLayout(buttons);
  btnDelete_->setVisible(!backup);
  lbWarn_->setVisible(!backup);
  if (!backup) {
    auto* blink = new QTimer(this);
    connect(blink, &QTimer::timeout, this, [this] {
      static bool red = false;
      red = !red;
      lbWarn_->setStyleSheet(red ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
    });
    blink->start(500);
  }
  connect(ok, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    closed_ = true;
    close();
  });
  connect(btnSvrBck_, &QRadioButton::clicked, this, [this] { backupKind(0); });
  connect(btnCltBck_, &QRadioButton::clicked, this, [this] { backupKind(1); });
  connect(btnCltRest_, &QRadioButton::clicked, this, [this] { restoreSource(0); });
  connect(btnSvrRest_, &QRadioButton::clicked, this, [this] { restoreSource(1); });
  connect(btnSelectDir_, &QPushButton::clicked, this, [this] {
    QDir().mkpath(LocalBackupFolder());
    const QString chosen = AskSaveFileName(QStringLiteral("本地备份"), LocalBackupFolder() + edBackName_->text(),
                                           QStringLiteral("*.db (*.db)"), this);
    if (chosen.isEmpty()) return;
    edBackName_->setText(QFileInfo(chosen).fileName());
    edLocalDir_->setText(QFileInfo(chosen).absolutePath() + QLatin1Char('/'));
  });
  connect(btnSelectRest_, &QPushButton::clicked, this, [this] {
    QDir().mkpath(LocalBackupFolder());
    const QString chosen = AskOpenFileName(QStringLiteral("选择备份文件"), QStringLiteral("*.db (*.db)"), this, LocalBackupFolder());
    if (!chosen.isEmpty()) edCltRest_->setText(chosen);
  });
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    if (QTableWidgetItem* i = list_->item(row, 4)) edSvrRest_->setText(i->text());
  });
  connect(btnDelete_, &QPushButton::clicked, this, [this] { DeleteBackupRecord(); });
  restoreSource(1);
  resize(560, 460);
}

void TfrmDbBackupRestore::backupKind(int tag) {
  edLocalDir_->clear();
  if (tag == 0) edBackName_->setText(DefaultBackupName(CurrentUser().ProfileName, QDateTime::currentDateTime()));
  btnSvrBck_->setChecked(tag == 0);
  btnCltBck_->setChecked(tag == 1);
  edLocalDir_->setEnabled(tag == 1);
  btnSelectDir_->setEnabled(tag == 1);
}

void TfrmDbBackupRestore::restoreSource(int tag) {
  edCltRest_->clear();
  edSvrRest_->clear();
  btnDelete_->setVisible(!backup_ && tag == 1);
  edCltRest_->setEnabled(tag == 0);
  btnSelectRest_->setEnabled(tag == 0);
  edSvrRest_->setEnabled(tag == 1);
  list_->setEnabled(tag == 1);
}

void TfrmDbBackupRestore::Button3Click() {
  if (edUserName_->text().trimmed().isEmpty()) {
    ShowInfo(kTip, QStringLiteral("管理员账号不能为空"), this);
    edUserName_->setFocus();
    return;
  }
  if (backup_) Backup();
  else Restore();
}

bool TfrmDbBackupRestore::Backup() {
  const bool local = !btnSvrBck_->isChecked();
  QString localPath;
  if (local) {
    if (const QString refusal = LocalBackupRefusal(edLocalDir_->text(), edBackName_->text()); !refusal.isEmpty()) {
      ShowInfo(kTip, refusal, this);
      return false;
    }
    localPath = QDir(edLocalDir_->text().trimmed()).filePath(edBackName_->text().trimmed());
  }
  ParamList p;
  p.setEscaped(QStringLiteral("backFileName"), edBackName_->text().trimmed());
  p.setValue(QStringLiteral("kind"), local ? QStringLiteral("1") : QStringLiteral("0"));
  if (local) p.setValue(QStringLiteral("Password"), edUserPass_->text());
  ShowProgress(QStringLiteral("系统正在备份数据库，请耐心等待..."), 0, 100);
  ShowProgress(QStringLiteral("系统正在备份账套，请耐心等待..."), 0, 100);
  link::Reply r;
  try {
    r = Call(QStringLiteral("BackupProfile"), p.text());
  } catch (const Error& e) {
    r.result = -1;
    r.error = e.message();
  }
  QString message = r.ok() ? QStringLiteral("数据备份到服务器成功完成") : r.error;
  if (r.ok() && local) {
    QFile f(localPath);
    if (f.open(QIODevice::NewOnly | QIODevice::WriteOnly) && f.write(r.packet) == r.packet.size()) {
      message = QStringLiteral("账套成功备份到文件: %1 中, 文件大小 %2 K。").arg(localPath).arg(r.packet.size() / 1024);
    } else {
      f.remove();
      message = QStringLiteral("备份已保存在服务器上，但写入本地文件失败：") + f.errorString();
    }
  }
  HideProgress();
  ShowInfo(kTip, message, this);
  closed_ = true;
  close();
  return r.ok();
}

bool TfrmDbBackupRestore::Restore() {
  TdmMain& dm = dmMain();
  const bool timerWasOn = dm.ConnectionTimer().isActive();
  dm.ConnectionTimer().stop();
  auto resume = [&] {
    if (timerWasOn) dm.ConnectionTimer().start();
  };
  const bool fromFile = btnCltRest_->isChecked();
  std::vector<Value> data;
  ParamList p;
  p.setValue(QStringLiteral("kind"), fromFile ? QStringLiteral("1") : QStringLiteral("0"));
  p.setValue(QStringLiteral("Password"), edUserPass_->text());
  if (fromFile) {
    QFile f(edCltRest_->text().trimmed());
    if (edCltRest_->text().trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
      ShowInfo(kTip, QStringLiteral("要恢复的本地文件不存在，请检查"), this);
      resume();
      return false;
    }
    data.push_back(Value::packet(f.readAll()));
    p.setEscaped(QStringLiteral("backFileName"), QFileInfo(f).fileName());
  } else {
    if (edSvrRest_->text().trimmed().isEmpty()) {
      ShowInfo(kTip, QStringLiteral("请先选择你要恢复的服务器备份"), this);
      resume();
      return false;
    }
    p.setEscaped(QStringLiteral("backFileName"), edSvrRest_->text().trimmed());
  }
  ShowProgress(QStringLiteral("系统正在恢复账套，请耐心等待..."), 0, 100);
  link::Reply r;
  try {
    r = Call(QStringLiteral("RestoreProfile"), p.text(), data);
  } catch (const Error& e) {
    r.result = -1;
    r.error = e.message();
  }
  HideProgress();
  if (!r.ok()) {
    ShowInfo(kTip, r.error.trimmed().isEmpty() ? kRestoreNoAnswer : r.error, this);
    resume();
    return false;
  }
  IniFile& ini = ConfigIni();
  const QString prefix = CurrentUser().ProfileName;
  ini.writeString(kClientSection, prefix + QStringLiteral("spUpdateDate_") + CurrentUser().UserId, QStringLiteral("2000-01-01"));
  ini.writeString(kClientSection, prefix + QStringLiteral("wldwUpdateDate_") + CurrentUser().UserId, QStringLiteral("2000-01-01"));
  dm.Disconnect();
  ShowInfo(kTip, kRestoreRestart, this);
  closed_ = true;
  close();
  RestartProgram();
  return true;
}

void TfrmDbBackupRestore::LoadBackupList() {
  link::Reply r = Call(QStringLiteral("GetProfileBackups"), {});
  if (!r.ok()) throw Error(r.error);
  cdsX_.loadFromPacket(r.packet);
  list_->setRowCount(0);
  int row = 0;
  for (cdsX_.first(); !cdsX_.eof(); cdsX_.next(), ++row) {
    list_->insertRow(row);
    const QStringList cells = {QStringLiteral("%1").arg(row + 1, 4, 10, QLatin1Char('0')),
                               cdsX_.fieldByName(QStringLiteral("profileText")).asString(),
                               cdsX_.fieldByName(QStringLiteral("profileName")).asString(),
                               cdsX_.fieldByName(QStringLiteral("backDateTime")).asString(),
                               cdsX_.fieldByName(QStringLiteral("backFileName")).asString()};
    for (int c = 0; c < 5; ++c) list_->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
}

void TfrmDbBackupRestore::DeleteBackupRecord() {
  const int row = list_->currentRow();
  if (row < 0 || !list_->item(row, 4)) return;
  if (AskChoice(kTip, QStringLiteral("您确定要删除备份记录吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  try {
    dmMain().ExecUpdate(QStringLiteral("DELETE FROM qelbDbLog \r\n WHERE backFileName = ") + QuotedStr(list_->item(row, 4)->text()) +
                        QStringLiteral("\r\n AND backDateTime = ") + QuotedStr(list_->item(row, 3)->text()));
    LoadBackupList();
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
}

int ShowBackupRestore(bool isBackup, int moduleNumber) {
  TfrmMain* main = TfrmMain::instance();
  if (!isBackup && main && main->PageCount() > 1) {
    if (AskChoice(QStringLiteral("警告"), QStringLiteral("系统在恢复账套之前，将关闭所有的业务处理窗口,是否继续?"),
                  {QStringLiteral("继续"), QStringLiteral("放弃")}, 2) != 1)
      return -1;
    main->CloseAllPages(false);
    if (main->PageCount() > 1) return -1;  // a page kept its unsaved work
  }
  auto* d = new TfrmDbBackupRestore(isBackup);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->SetModuleCode(QString::number(moduleNumber));
  if (!isBackup) {
    try {
      d->LoadBackupList();
    } catch (const Error& e) {
      delete d;
      ShowInfo(kTip, e.message());
      return -1;
    }
  }
  d->setWindowModality(Qt::ApplicationModal);
  if (main) d->move(main->geometry().center() - d->rect().center());
  d->show();
  d->activateWindow();
  // a restore starts in the list of the server's backups
  if (!isBackup) d->Backups()->setFocus();
  return 0;
}

namespace {
const bool kRegistered = [] {
  RegisterAction(5005, QStringLiteral("账套恢复"), [] { ShowBackupRestore(false, 5005); });
  RegisterAction(5006, QStringLiteral("账套备份"), [] { ShowBackupRestore(true, 5006); });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
