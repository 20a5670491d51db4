#include "client/system/Maintenance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kConfirm = QStringLiteral("确认");
const QStringList kConfirmButtons = {QStringLiteral("确认(&O)"), QStringLiteral("取消(&C)")};

QGroupBox* Explanation(const QString& title, const QString& text, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* l = new QLabel(text, box);
  l->setWordWrap(true);
  (new QVBoxLayout(box))->addWidget(l);
  return box;
}

// Both questions answered with the first button.
bool AskedTwice(const QString& what, QWidget* parent) {
  return AskChoice(kConfirm, QStringLiteral("《%1》前先做账套备份，您确定已经做了备份吗？").arg(what), kConfirmButtons, 1, parent) == 1 &&
         AskChoice(kConfirm, QStringLiteral("请再次确认《%1》").arg(what), kConfirmButtons, 1, parent) == 1;
}

bool RunProcedure(const QString& proc, ParamList& p, QWidget* parent) {
  try {
    dmMain().ExecProc(proc, p);
  } catch (const Error& e) {
    ShowInfo(kTip, QStringLiteral("操作失败：") + e.message(), parent);
    return false;
  }
  ShowInfo(kTip, QStringLiteral("操作已成功！"), parent);
  return true;
}
}  // namespace

QStringList SqlScriptBatches(const QString& script) {
  QStringList batches;
  QStringList current;
  auto flush = [&] {
    const QString batch = current.join(QStringLiteral("\r\n")).trimmed();
    if (!batch.isEmpty()) batches << batch;
    current.clear();
  };
  for (const QString& line : script.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
    const QString t = line.trimmed();
    if (t.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
      flush();
      continue;
    }
    if (t.startsWith(QLatin1String("USE"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("--"))) continue;
    if (t.isEmpty() && current.isEmpty()) continue;
    current << line;
  }
  flush();
  return batches;
}

QString RunSqlScript(const QStringList& batches) {
  static const QRegularExpression truncateLine(QStringLiteral("^\\s*TRUNCATE"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  for (const QString& batch : batches) {
    try {
      dmMain().ExecUpdate(batch);
    } catch (const Error& e) {
      // a batch that empties a table may fail where the table is missing or already empty
      if (truncateLine.match(batch).hasMatch()) continue;
      return e.message().isEmpty() ? QStringLiteral("升级脚本执行失败") : e.message();
    }
  }
  return {};
}

QString UpgradeRefusal(const QString& operatorId, const QString& path) {
  if (operatorId != QLatin1String("1")) return kUpgradeAdminOnly;
  if (path.trimmed().isEmpty() || !QFileInfo(path.trimmed()).isFile()) return kUpgradeFileMissing;
  return {};
}

QString DefaultUpgradeScript() {
  const QString path = GetAppDir() + QStringLiteral("workData/vuro3.DatabaseUpdate.sql");
  return QFileInfo::exists(path) ? path : QString();
}

// ---------------------------------------------------------------- rebuild

TfrmSysRestart::TfrmSysRestart(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysRestart"));
  SetTitle(QStringLiteral("系统重建"));
  clientLayout()->addWidget(Explanation(QStringLiteral("重建提示"),
                                        QStringLiteral("系统重建是非常重要的操作，请根据你的需要选择重建项目：\n\n1、所有明细账和单据将不再存在；\n\n"
                                                       "2、重建后不能查询重建前的明细账和往来账；\n\n3、在做重建之前先做数据备份；\n\n"
                                                       "4、在重建期不要使用机器和账套，不要按动键盘；"),
                                        clientArea()));
  auto* options = new QGroupBox(QStringLiteral("重建选项"), clientArea());
  auto* v = new QVBoxLayout(options);
  cb1_ = new QCheckBox(QStringLiteral("清除库存商品和会计科目的期初值"), options);
  cb1_->setObjectName(QStringLiteral("cb1"));
  cb2_ = new QCheckBox(QStringLiteral("清除草稿库"), options);
  cb2_->setObjectName(QStringLiteral("cb2"));
  cb3_ = new QComboBox(options);
  cb3_->setObjectName(QStringLiteral("cb3"));
  cb3_->addItems({QStringLiteral("保留订单"), QStringLiteral("清除所有订单")});
  auto* orders = new QFormLayout;
  orders->addRow(QStringLiteral("系统重建订单选项"), cb3_);
  v->addWidget(cb1_);
  v->addWidget(cb2_);
  v->addLayout(orders);
  clientLayout()->addWidget(options);
  resize(460, 420);
}

bool TfrmSysRestart::Rebuild() {
  if (cb3_->currentIndex() == 0) {
    DataSet ds;
    try {
      dmMain().ExecQuery(QStringLiteral(" SELECT top 1 id FROM djIndex  WHERE ((djname = '销售订单') or (djname = '进货订单')) and "
                                        "dj_state = 2 and sfktotal <> 0"),
                         ds);
    } catch (const Error& e) {
      ShowInfo(kTip, QStringLiteral("操作失败：") + e.message(), this);
      return false;
    }
    if (!ds.isEmpty()) {
      ShowInfo(kTip, kOrdersCarryPayments, this);
      return false;
    }
  }
  if (!AskedTwice(QStringLiteral("系统重建"), this)) return false;
  ParamList p;
  p.setValue(QStringLiteral("DelDraft"), cb2_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  p.setValue(QStringLiteral("DelKmInfo"), cb1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  p.setValue(QStringLiteral("DelOrderform"), qint64(cb3_->currentIndex()));
  return RunProcedure(QStringLiteral("P_SYS_Up_Restart"), p, this);
}

void TfrmSysRestart::btnOKClick() {
  if (Rebuild()) TfrmBaseDialog::btnOKClick();
}

// ---------------------------------------------------------------- repair

TfrmSysDatabaseRepair::TfrmSysDatabaseRepair(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysDatabaseRepair"));
  SetTitle(QStringLiteral("账套修复"));
  clientLayout()->addWidget(Explanation(QStringLiteral("重要提示"),
                                        QStringLiteral("账套修复是非常重要的操作，请慎重操作：\n\n1、所有单据按照日期先后顺序重新过账；\n\n"
                                                       "2、账套修复将重算您的明细账和往来账；\n\n3、在做账套修复之前先做数据备份；\n\n"
                                                       "4、在修复期不要使用机器和账套，不要按动键盘。"),
                                        clientArea()));
  resize(420, 300);
}

bool TfrmSysDatabaseRepair::Repair() {
  if (!AskedTwice(QStringLiteral("账套修复"), this)) return false;
  ParamList p;
  return RunProcedure(QStringLiteral("p_sys_Up_DatabaseRepair"), p, this);
}

void TfrmSysDatabaseRepair::btnOKClick() {
  if (Repair()) TfrmBaseDialog::btnOKClick();
}

// ---------------------------------------------------------------- upgrade

TfrmSysUpgrade::TfrmSysUpgrade(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysUpgrade"));
  SetTitle(QStringLiteral("数据库升级"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("升级文件名"), clientArea()));
  edName_ = new QLineEdit(DefaultUpgradeScript(), clientArea());
  edName_->setObjectName(QStringLiteral("edName"));
  row->addWidget(edName_, 1);
  auto* pick = new QPushButton(QStringLiteral("选择升级文件"), clientArea());
  pick->setObjectName(QStringLiteral("btnSelectPath"));
  connect(pick, &QPushButton::clicked, this, [this] {
    const QString chosen = AskOpenFileName(QStringLiteral("选择升级文件"), QStringLiteral("*.sql (*.sql)"), this,
                                           GetAppDir() + QStringLiteral("workData"));
    if (!chosen.isEmpty()) edName_->setText(chosen);
  });
  row->addWidget(pick);
  clientLayout()->addLayout(row);
  btnOK()->setText(QStringLiteral("立即升级"));
  resize(520, 160);
}

bool TfrmSysUpgrade::Upgrade() {
  if (const QString refusal = UpgradeRefusal(CurrentUser().UserId, edName_->text()); !refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return false;
  }
  QFile file(edName_->text().trimmed());
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(QStringLiteral("错误"), QStringLiteral("操作失败：") + file.errorString(), this);
    return false;
  }
  const QStringList batches = SqlScriptBatches(QString::fromUtf8(file.readAll()));
  TfrmProgressor progress;
  progress.SetMax(100);
  progress.Start(this, QStringLiteral("系统正在处理中，请等待....."));
  const QString error = RunSqlScript(batches);
  progress.Finish();
  if (!error.isEmpty()) {
    ShowError(QStringLiteral("错误"), QStringLiteral("操作失败：") + error, this);
    return false;
  }
  ShowInfo(kTip, QStringLiteral("操作已完成！"), this);
  return true;
}

void TfrmSysUpgrade::btnOKClick() { Upgrade(); }  // the dialog stays open either way

namespace {
const bool kRegistered = [] {
  RegisterModule(500404, QStringLiteral("系统重建"), ModuleKind::Dialog, [] { return new TfrmSysRestart; });
  RegisterModule(500406, QStringLiteral("数据库升级"), ModuleKind::Dialog, [] { return new TfrmSysUpgrade; });
  RegisterModule(500407, QStringLiteral("账套修复"), ModuleKind::Dialog, [] { return new TfrmSysDatabaseRepair; });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
