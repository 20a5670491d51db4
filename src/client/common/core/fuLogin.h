#pragma once
// Login and the operator session: the current operator (TLoginedUser), the
// login sequence (TSysLogin) and the login window (TfrmLogin).
//
// Login request (server method "Login", name=value text):
//   Profile, UserId (picked from the list or typed as a number), UserName,
//   Password (as typed), LoginDate ("yyyy-MM-dd"), ComputerName, IP, MAC.
// Login reply text (result >= 0 on success, else error = the refusal):
//   UserId, UserName (escaped), ProfileName (the account set's database
//   name), ProfileText (escaped, its display name), DbName (optional, else
//   ProfileName), DbUserName, PasswordEmpty or AdminPasswordEmpty ("1" when
//   the password is empty), NoBillDateEdit ("1" = 客户端不允许修改制单日期).
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "link/AppServer.h"

class QComboBox;
class QLineEdit;
class QDateEdit;
class QLabel;
class QPushButton;

namespace tovrin {

class TMenuRights;

class TLoginedUser {
 public:
  QString ServerAddress;
  QString UserId;         // operator id text; "1" is the administrator
  QString UserName;
  QString Password;       // typed at login, kept in memory only
  QString ComputerName;
  QString IP;
  QString MAC;
  QString ProfileName;    // account set
  QString ProfileDbName;  // database of the account set
  QString DbUserName;
  bool LoggedIn = false;
  bool PasswordExpired = false;  // the server let the login in only to set a new password

  bool IsAdmin() const { return UserId == QLatin1String("1"); }
  // The operator's rights data (the menu-rights dataset, loaded after login).
  TMenuRights& Rights() const;
  void clear() { *this = TLoginedUser(); }
  // One row of the operation log through p_sys_Up_Log: type 0 "执行菜单[%s]",
  // 1 "打开窗口[%s]", 2 "关闭窗口[%s]". Skipped while the program ends, when
  // not connected, or for an empty caption; a failure is not raised.
  void WriteOperationLog(int messageType, const QString& caption) const;
};

TLoginedUser& CurrentUser();

// Set while the program ends: the operation log is no longer written.
void SetApplicationEnding(bool ending);

// Makes a server for an address: "(内置)" the embedded stand-in, else
// "host:port" a remote one. main() installs it (the core knows no concrete
// server class).
using ServerFactory = std::function<std::shared_ptr<link::IAppServer>(const QString& address)>;
void SetServerFactory(ServerFactory factory);
std::shared_ptr<link::IAppServer> MakeServer(const QString& address);

inline const QString kEmbeddedServer = QStringLiteral("(内置)");

struct TLoginInput {
  QString ServerAddress;
  QString Profile;
  QString UserId;    // when picked from the list; may be empty
  QString UserName;  // as typed
  QString Password;
  QDate LoginDate;
};

class TSysLogin {
 public:
  // The remote servers kept in vuro3config.ini ("Servers", host:port lines
  // joined by ';'); the embedded default comes first in ServerList().
  static QStringList RemoteServers();
  static void AddRemoteServer(const QString& hostPort);
  static void RemoveRemoteServer(const QString& hostPort);
  static QStringList ServerList();
  // "host:port" with a port of 1..65535 and a host of letters, digits, '.', '-'.
  static bool IsValidHostPort(const QString& text);

  // The account sets of the connected server (GetProfileList: a packet with
  // profileName and profileText, or name lines in the text): (name, text).
  static std::vector<std::pair<QString, QString>> Profiles();
  static QStringList ProfileList();  // the names
  // The operators of an account set (GetProfileUserInfo), "id" and "name".
  static std::vector<std::pair<QString, QString>> ProfileUsers(const QString& profile);

  // Connects to the server when needed, InitDataBase, Login, fills
  // CurrentUser(), sets the login date. Raises the server's refusal.
  // Returns true when the administrator's password is still empty.
  static bool Login(const TLoginInput& input);
  // Sets the administrator's password (after a login that said it is empty):
  // ExecCommand "SetPassword" with UserId 1, Password and an empty OldPassword.
  static void SetAdminPassword(const QString& password);

  // This workstation's client id ("ClientID", "Client_ID" of "_CLIENT_").
  static QString ReadClientId();
  static void SetClientId(const QString& id);

  // The last choices of the login window (no password).
  static void RememberLast(const TLoginInput& input);

  static QString LocalComputerName();
  static QString LocalIP();
  static QString LocalMAC();
};

// The login window. Exec() returns QDialog::Accepted after a successful login.
class TfrmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLogin(QWidget* parent = nullptr);
  // Reads the account sets of the chosen server.
  void RefreshProfiles();
  // The login button: validates, logs in, offers the administrator password.
  void btnOKClick();

  QComboBox* cbServer() const { return cbServer_; }
  QComboBox* cbProfile() const { return cbProfile_; }
  QComboBox* cbUser() const { return cbUser_; }
  QLineEdit* edPassword() const { return edPassword_; }
  QDateEdit* edDate() const { return edDate_; }

 private:
  void profileChanged();
  void addServerClick();
  void removeServerClick();
  QString profileName() const;
  QComboBox* cbServer_;
  QComboBox* cbProfile_;
  QComboBox* cbUser_;
  QLineEdit* edPassword_;
  QDateEdit* edDate_;
  QLabel* lbStatus_;
  QPushButton* btnDelServer_;
};

// Shows the login window and, after a login, loads the configuration under
// the progress text "正在加载系统配置，请稍后...". False when cancelled or
// when the configuration could not be loaded. When an earlier RunLogin of
// this run succeeded and the operator is still logged in, it returns true at
// once unless force is set (so the start-up and the main window's first
// activation do not ask twice).
bool RunLogin(QWidget* parent = nullptr, bool force = false);

// The administrator's first password, asked at a login without one: the
// new password (at least kAdminPasswordMinLength characters, checked
// before the confirmation is asked) and its confirmation; a refusal (too
// short, the two differ, the server's) is said and asks again. False when
// the user cancelled an entry.
inline constexpr int kAdminPasswordMinLength = 6;
bool SetFirstAdminPassword(QWidget* parent);

}  // namespace tovrin
