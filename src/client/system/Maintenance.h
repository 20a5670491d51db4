#pragma once
// The maintenance dialogs of the whole account set: "系统重建" (module
// 500404), "账套修复" (500407) and "数据库升级" (500406). Rebuild and repair
// are server procedures of the administrator (P_SYS_Up_Restart,
// p_sys_Up_DatabaseRepair), each one transaction, asked twice. The upgrade
// reads a script of batches separated by "GO" lines and sends them as one
// request: all are applied or none, and a failure is shown with its text.
#include <QString>
#include <QStringList>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tovrin::sysadmin {

inline const QString kOrdersCarryPayments = QStringLiteral("订单使用了收款功能，做系统重建必须要清除订单");
inline const QString kUpgradeAdminOnly = QStringLiteral("只有管理员才能执行数据库升级！");
inline const QString kUpgradeFileMissing = QStringLiteral("升级文件不存在，请选择正确的升级文件！");

// Sends the batches one by one; the first that fails stops the script with
// its error text ("" when all ran), except a batch with a TRUNCATE line,
// whose failure is passed over. The batches before a failure stay applied.
QString RunSqlScript(const QStringList& batches);

// The batches of an upgrade script: separated by lines reading "GO" (any
// case, blanks around); lines beginning with "USE" or "--" and blank lines
// between batches are left out.
QStringList SqlScriptBatches(const QString& script);
// Why the upgrade cannot start ("" when it can).
QString UpgradeRefusal(const QString& operatorId, const QString& path);
// The default script: the program folder's workData/vuro3.DatabaseUpdate.sql when it exists, else "".
QString DefaultUpgradeScript();

class TfrmSysRestart : public TfrmBaseDialog {
 public:
  explicit TfrmSysRestart(QWidget* parent = nullptr);
  // The checks, the two questions and the request; true when rebuilt.
  bool Rebuild();
  void btnOKClick() override;
  QCheckBox* cb1() const { return cb1_; }
  QCheckBox* cb2() const { return cb2_; }
  QComboBox* cb3() const { return cb3_; }

 private:
  QCheckBox* cb1_ = nullptr;
  QCheckBox* cb2_ = nullptr;
  QComboBox* cb3_ = nullptr;
};

class TfrmSysDatabaseRepair : public TfrmBaseDialog {
 public:
  explicit TfrmSysDatabaseRepair(QWidget* parent = nullptr);
  bool Repair();
  void btnOKClick() override;
};

class TfrmSysUpgrade : public TfrmBaseDialog {
 public:
  explicit TfrmSysUpgrade(QWidget* parent = nullptr);
  // Runs the script; true when every batch was applied.
  bool Upgrade();
  void btnOKClick() override;
  QLineEdit* edName() const { return edName_; }

 private:
  QLineEdit* edName_ = nullptr;
};

}  // namespace tovrin::sysadmin
