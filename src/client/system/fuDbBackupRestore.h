#pragma once
// Backup and restore of the account set (modules 5006 "账套备份" and 5005
// "账套恢复") on the server's backups. The administrator's program password
// confirms a download or a restore on the server (the link is encrypted);
// names travel as parameters. A local backup is a server backup whose bytes
// come back and are written here; a restore replaces the set on the server,
// then the program starts again. A restore that ends without an answer is
// reported as such, never taken as done.
#include <QString>
#include <functional>

#include "client/common/pages/fuBase.h"
#include "platform/data/DataSet.h"

class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QLabel;
class QPushButton;

namespace tovrin::sysadmin {

inline const QString kRestoreRestart = QStringLiteral("账套恢复成功，系统即将重新启动");
inline const QString kRestoreNoAnswer =
    QStringLiteral("应用服务器没有回答恢复的结果（连接已断开），请重新登录后检查账套是否已经恢复");

// "<account set>.yyyyMMdd.hhmm.db".
QString DefaultBackupName(const QString& profile, const QDateTime& when);
// The local backup's refusal ("" when it may go on).
QString LocalBackupRefusal(const QString& folder, const QString& file);

// Who starts the program again after a restore (QProcess::startDetached of
// this program by default; tests replace it).
void SetRestartProgram(std::function<void()> restart);

class TfrmDbBackupRestore : public TfrmBase {
  Q_OBJECT
 public:
  explicit TfrmDbBackupRestore(bool backup, QWidget* parent = nullptr);

  bool IsBackup() const { return backup_; }
  // The three exchanges with the server; false (shown) when refused.
  bool Backup();
  bool Restore();
  void LoadBackupList();
  void DeleteBackupRecord();
  // OK: the account first, then Backup or Restore by the mode.
  void Button3Click();

  QLineEdit* edUserName() const { return edUserName_; }
  QLineEdit* edUserPass() const { return edUserPass_; }
  QLineEdit* edBackName() const { return edBackName_; }
  QLineEdit* edLocalDir() const { return edLocalDir_; }
  QLineEdit* edCltRest() const { return edCltRest_; }
  QLineEdit* edSvrRest() const { return edSvrRest_; }
  QRadioButton* btnSvrBck() const { return btnSvrBck_; }
  QRadioButton* btnCltBck() const { return btnCltBck_; }
  QRadioButton* btnCltRest() const { return btnCltRest_; }
  QRadioButton* btnSvrRest() const { return btnSvrRest_; }
  QTableWidget* Backups() const { return list_; }
  DataSet& cdsX() { return cdsX_; }
  bool Closed() const { return closed_; }

 private:
  void backupKind(int tag);
  void restoreSource(int tag);

  bool backup_;
  bool closed_ = false;
  QLineEdit *edUserName_, *edUserPass_, *edBackName_, *edLocalDir_, *edCltRest_, *edSvrRest_;
  QRadioButton *btnSvrBck_, *btnCltBck_, *btnCltRest_, *btnSvrRest_;
  QPushButton *btnSelectDir_, *btnSelectRest_, *btnDelete_;
  QStackedWidget* pc1_;
  QTableWidget* list_;
  QLabel* lbWarn_;
  DataSet cdsX_;
};

// Opens the dialog; -1 when the restore was declined before it opened.
int ShowBackupRestore(bool isBackup, int moduleNumber);

}  // namespace tovrin::sysadmin
