#include "client/common/core/fuLogin.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVBoxLayout>

#include "client/common/core/AppFiles.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "platform/grid/DateEditor.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "common/DateUtil.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin {

namespace {
bool g_ending = false;

ServerFactory& factorySlot() {
  static ServerFactory f;
  return f;
}

const QString kTitle = QStringLiteral("提示");
}  // namespace

TLoginedUser& CurrentUser() {
  static TLoginedUser user;
  return user;
}

void SetApplicationEnding(bool ending) { g_ending = ending; }

void SetServerFactory(ServerFactory factory) { factorySlot() = std::move(factory); }

std::shared_ptr<link::IAppServer> MakeServer(const QString& address) {
  if (!factorySlot()) throw Error(kNoServerText);
  auto s = factorySlot()(address);
  if (!s) throw Error(QStringLiteral("无法连接应用服务器:") + address);
  return s;
}

void TLoginedUser::WriteOperationLog(int messageType, const QString& caption) const {
  if (g_ending || caption.isEmpty()) return;
  TdmMain& dm = TdmMain::instance();
  if (!dm.Connected() || dm.Busy()) return;
  static const char* formats[] = {"执行菜单[%1]", "打开窗口[%1]", "关闭窗口[%1]"};
  const QString text = QString::fromUtf8(formats[std::clamp(messageType, 0, 2)]).arg(caption);
  ParamList p;
  p.setEscaped("logUserName", UserName);
  p.setValue("logUserId", UserId);
  p.setEscaped("logHostName", ComputerName);
  p.setValue("logIpAddr", IP);
  p.setValue("logMacAddr", MAC);
  p.setValue("logMsgType", qint64(messageType));
  p.setEscaped("logMsgCont", text);
  try {
    dm.ExecProc("p_sys_Up_Log", p, false);
  } catch (const Error&) {
    // the operation log never stops the user's work
  }
}

// ---------------------------------------------------------------- TSysLogin

QStringList TSysLogin::RemoteServers() {
  QStringList out;
  for (const QString& s : ConfigIni().readString(kClientSection, "Servers").split(';', Qt::SkipEmptyParts)) {
    const QString t = s.trimmed();
    if (IsValidHostPort(t) && !out.contains(t)) out << t;
  }
  return out;
}

void TSysLogin::AddRemoteServer(const QString& hostPort) {
  const QString t = hostPort.trimmed();
  if (!IsValidHostPort(t)) throw Error(QStringLiteral("服务器地址格式应为 主机:端口"));
  QStringList list = RemoteServers();
  if (list.contains(t)) return;
  list << t;
  ConfigIni().writeString(kClientSection, "Servers", list.join(';'));
}

void TSysLogin::RemoveRemoteServer(const QString& hostPort) {
  QStringList list = RemoteServers();
  if (list.removeAll(hostPort.trimmed()) > 0) ConfigIni().writeString(kClientSection, "Servers", list.join(';'));
  ForgetServerKey(hostPort);
}

QStringList TSysLogin::ServerList() { return QStringList{kEmbeddedServer} + RemoteServers(); }

bool TSysLogin::IsValidHostPort(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9.\\-]+):(\\d{1,5})$"));
  auto m = re.match(text.trimmed());
  if (!m.hasMatch()) return false;
  const int port = m.captured(2).toInt();
  return port >= 1 && port <= 65535;
}

std::vector<std::pair<QString, QString>> TSysLogin::Profiles() {
  link::Reply r = TdmMain::instance().Call({"GetProfileList", {}, {}, {}, {}});
  if (!r.ok()) throw Error(r.error.isEmpty() ? QStringLiteral("读取账套列表失败") : r.error);
  std::vector<std::pair<QString, QString>> out;
  if (!r.packet.isEmpty()) {
    DataSet ds;
    ds.loadFromPacket(r.packet);
    Field* name = ds.findField("profileName");
    if (!name) name = ds.findField("name");
    if (!name && ds.fieldCount() > 0) name = &ds.field(0);
    Field* text = ds.findField("profileText");
    if (name)
      for (ds.first(); !ds.eof(); ds.next()) {
        const QString n = name->asString().trimmed();
        const QString t = text ? text->asString().trimmed() : QString();
        if (!n.isEmpty()) out.emplace_back(n, t.isEmpty() ? n : t);
      }
  } else {
    for (const QString& line : r.text.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts)) {
      const int eq = line.indexOf('=');
      const QString n = (eq >= 0 ? line.mid(eq + 1) : line).trimmed();
      if (!n.isEmpty()) out.emplace_back(n, n);
    }
  }
  return out;
}

QStringList TSysLogin::ProfileList() {
  QStringList out;
  for (const auto& p : Profiles()) out << p.first;
  return out;
}

std::vector<std::pair<QString, QString>> TSysLogin::ProfileUsers(const QString& profile) {
  std::vector<std::pair<QString, QString>> out;
  link::Reply r = TdmMain::instance().Call({"GetProfileUserInfo", profile, {}, {}, {}});
  if (!r.ok() || r.packet.isEmpty()) return out;
  DataSet ds;
  ds.loadFromPacket(r.packet);
  Field* id = ds.findField("id");
  if (!id) id = ds.findField("UserId");
  Field* name = ds.findField("name");
  if (!name) name = ds.findField("UserName");
  if (!id || !name) return out;
  for (ds.first(); !ds.eof(); ds.next()) out.emplace_back(id->asString(), name->asString());
  return out;
}

QString TSysLogin::LocalComputerName() {
  QString n = QSysInfo::machineHostName();
  return n.isEmpty() ? QHostInfo::localHostName() : n;
}

QString TSysLogin::LocalIP() {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
  return QStringLiteral("127.0.0.1");
}

QString TSysLogin::LocalMAC() {
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    if (i.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
    const QString mac = i.hardwareAddress();
    if (!mac.isEmpty() && mac != QLatin1String("00:00:00:00:00:00")) return mac;
  }
  return QString();
}

bool TSysLogin::Login(const TLoginInput& input) {
  TdmMain& dm = TdmMain::instance();
  if (input.Profile.trimmed().isEmpty()) throw Error(QStringLiteral("请选择账套"));
  if (input.UserName.trimmed().isEmpty() && input.UserId.trimmed().isEmpty())
    throw Error(QStringLiteral("请输入操作员"));
  if (!dm.Connected() || dm.ServerAddress() != input.ServerAddress) dm.Connect(MakeServer(input.ServerAddress));

  link::Reply r = dm.Call({"InitDataBase", input.Profile, {}, {}, {}});
  if (!r.ok()) throw Error(r.error.isEmpty() ? QStringLiteral("账套初始化失败") : r.error);

  TLoginedUser user;
  user.ServerAddress = dm.ServerAddress();
  user.ComputerName = LocalComputerName();
  user.IP = LocalIP();
  user.MAC = LocalMAC();
  const QDate date = input.LoginDate.isValid() ? input.LoginDate : QDate::currentDate();

  ParamList p;
  p.setEscaped("Profile", input.Profile);
  p.setValue("UserId", input.UserId.trimmed());
  p.setEscaped("UserName", input.UserName.trimmed());
  p.setValue("Password", input.Password);  // as typed: the server compares it with the stored hash
  p.setValue("LoginDate", FormatDate(date));
  p.setEscaped("ComputerName", user.ComputerName);
  p.setValue("IP", user.IP);
  p.setValue("MAC", user.MAC);
  r = dm.Call({"Login", {}, {}, p.text(), {}});
  if (!r.ok()) throw Error(r.error.isEmpty() ? QStringLiteral("操作员或密码错误") : r.error);

  ParamList back(r.text);
  user.UserId = back.value("UserId", input.UserId).trimmed();
  if (user.UserId.isEmpty()) throw Error(QStringLiteral("应用服务器没有返回操作员编号"));
  user.UserName = back.contains("UserName") ? back.escaped("UserName") : input.UserName.trimmed();
  user.Password = input.Password;
  // the account set's name is its database name; the text is what users see
  user.ProfileDbName = back.value("DbName", back.value("ProfileName", input.Profile));
  user.ProfileName = back.contains("ProfileText") && !back.escaped("ProfileText").isEmpty()
                         ? back.escaped("ProfileText")
                         : input.Profile;
  user.DbUserName = back.value("DbUserName");
  user.LoggedIn = true;
  user.PasswordExpired = back.value("PasswordExpired").trimmed() == QLatin1String("1");
  CurrentUser() = user;
  // nothing of a previous operator or account set stays in memory
  MenuRights().Clear();
  LocalCache().Reset();

  TSysSettings& s = Sys();
  s.resetToDefaults();
  s.setLoginDate(date);
  s.BillDateEditable = back.value("NoBillDateEdit").trimmed().toInt() == 0;
  RememberLast(input);
  const bool emptyPassword = back.value("AdminPasswordEmpty").trimmed() == QLatin1String("1") ||
                             back.value("PasswordEmpty").trimmed() == QLatin1String("1");
  return emptyPassword && user.IsAdmin();
}

void TSysLogin::SetAdminPassword(const QString& password) {
  if (password.isEmpty()) throw Error(QStringLiteral("密码不能为空"));
  // the server stores only a hash; the old password is the empty one
  ParamList p;
  p.setValue("UserId", "1");
  p.setValue("Password", password);
  p.setValue("OldPassword", QString());
  TdmMain::instance().ExecCommand("SetPassword", p);
}

QString TSysLogin::ReadClientId() {
  IniFile& ini = ConfigIni();
  QString id = ini.readString(kClientSection, "ClientID");
  if (id.isEmpty()) id = ini.readString(kClientSection, "Client_ID");
  return id.trimmed();
}

void TSysLogin::SetClientId(const QString& id) {
  IniFile& ini = ConfigIni();
  ini.setAutoSave(false);
  ini.writeString(kClientSection, "ClientID", id.trimmed());
  ini.writeString(kClientSection, "Client_ID", id.trimmed());
  ini.setAutoSave(true);
  ini.save();
}

void TSysLogin::RememberLast(const TLoginInput& input) {
  IniFile& ini = ConfigIni();
  ini.setAutoSave(false);
  ini.writeString(kClientSection, "LastServer", input.ServerAddress);
  ini.writeString(kClientSection, "LastProfile", input.Profile);
  ini.writeString(kClientSection, "LastUser", input.UserName.trimmed());
  ini.setAutoSave(true);
  ini.save();
}

// ---------------------------------------------------------------- TfrmLogin

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("系统登录"));
  setObjectName("frmLogin");
  auto* form = new QFormLayout;
  cbServer_ = new QComboBox(this);
  cbServer_->setObjectName("cbServer");
  cbServer_->addItems(TSysLogin::ServerList());
  auto* btnAdd = new QPushButton(QStringLiteral("添加..."), this);
  btnAdd->setObjectName("btnAddServer");
  btnDelServer_ = new QPushButton(QStringLiteral("删除"), this);
  btnDelServer_->setObjectName("btnDelServer");
  auto* serverRow = new QHBoxLayout;
  serverRow->addWidget(cbServer_, 1);
  serverRow->addWidget(btnAdd);
  serverRow->addWidget(btnDelServer_);
  form->addRow(QStringLiteral("服务器"), serverRow);
  cbProfile_ = new QComboBox(this);
  cbProfile_->setObjectName("cbProfile");
  form->addRow(QStringLiteral("账套"), cbProfile_);
  cbUser_ = new QComboBox(this);
  cbUser_->setObjectName("cbUser");
  cbUser_->setEditable(true);
  form->addRow(QStringLiteral("操作员"), cbUser_);
  edPassword_ = new QLineEdit(this);
  edPassword_->setObjectName("edPassword");
  edPassword_->setEchoMode(QLineEdit::Password);
  edPassword_->setMaxLength(20);
  form->addRow(QStringLiteral("密码"), edPassword_);
  edDate_ = new DateEditor(QDate::currentDate(), this);
  edDate_->setObjectName("edDate");
  form->addRow(QStringLiteral("登录日期"), edDate_);
  lbStatus_ = new QLabel(this);
  lbStatus_->setObjectName("lbStatus");
  lbStatus_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QStringLiteral("登录(&O)"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("退出(&C)"), QDialogButtonBox::RejectRole)->setObjectName("btnExit");
  auto* box = new QVBoxLayout(this);
  // a long status text makes the window taller, never the fields flatter
  box->setSizeConstraint(QLayout::SetMinimumSize);
  setMinimumWidth(400);
  box->addLayout(form);
  box->addWidget(lbStatus_);
  box->addWidget(buttons);

  IniFile& ini = ConfigIni();
  const int last = cbServer_->findText(ini.readString(kClientSection, "LastServer"));
  if (last >= 0) cbServer_->setCurrentIndex(last);
  cbUser_->setEditText(ini.readString(kClientSection, "LastUser"));

  connect(buttons, &QDialogButtonBox::accepted, this, &TfrmLogin::btnOKClick);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(btnAdd, &QPushButton::clicked, this, &TfrmLogin::addServerClick);
  connect(btnDelServer_, &QPushButton::clicked, this, &TfrmLogin::removeServerClick);
  connect(cbServer_, &QComboBox::currentIndexChanged, this, [this] { RefreshProfiles(); });
  connect(cbProfile_, &QComboBox::currentIndexChanged, this, [this] { profileChanged(); });
  RefreshProfiles();
  // with the operator known, the password is what is typed next
  if (cbUser_->currentText().isEmpty())
    cbUser_->setFocus();
  else
    edPassword_->setFocus();
}

void TfrmLogin::removeServerClick() {
  const QString address = cbServer_->currentText();
  if (address == kEmbeddedServer) return;
  TSysLogin::RemoveRemoteServer(address);
  cbServer_->removeItem(cbServer_->currentIndex());
}

void TfrmLogin::addServerClick() {
  QString address;
  if (!InputValue(address, 1, QStringLiteral("添加服务器"), QStringLiteral("服务器地址(主机:端口)"), this)) return;
  try {
    TSysLogin::AddRemoteServer(address);
    const QString t = address.trimmed();
    if (cbServer_->findText(t) < 0) cbServer_->addItem(t);
    cbServer_->setCurrentIndex(cbServer_->findText(t));
  } catch (const Error& e) {
    ShowInfo(kTitle, e.message(), this);
  }
}

void TfrmLogin::RefreshProfiles() {
  btnDelServer_->setEnabled(cbServer_->currentText() != kEmbeddedServer);
  QSignalBlocker block(cbProfile_);
  cbProfile_->clear();
  lbStatus_->clear();
  try {
    TdmMain& dm = TdmMain::instance();
    const QString address = cbServer_->currentText();
    if (!dm.Connected() || dm.ServerAddress() != address) dm.Connect(MakeServer(address));
    lbStatus_->setText(ServerKeyNote(address));
    for (const auto& [name, text] : TSysLogin::Profiles()) cbProfile_->addItem(text, name);
    const int last = cbProfile_->findData(ConfigIni().readString(kClientSection, "LastProfile"));
    if (last >= 0) cbProfile_->setCurrentIndex(last);
  } catch (const Error& e) {
    lbStatus_->setText(e.message());
    // a wrapped text needs more height for the width the window has
    layout()->activate();
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > height()) resize(width(), needed);
  }
  profileChanged();
}

QString TfrmLogin::profileName() const {
  const QString name = cbProfile_->currentData().toString();
  return name.isEmpty() ? cbProfile_->currentText() : name;
}

void TfrmLogin::profileChanged() {
  const QString typed = cbUser_->currentText();
  QSignalBlocker block(cbUser_);
  cbUser_->clear();
  if (!profileName().isEmpty() && TdmMain::instance().Connected()) {
    try {
      for (const auto& [id, name] : TSysLogin::ProfileUsers(profileName())) cbUser_->addItem(name, id);
    } catch (const Error&) {
    }
  }
  // a first start offers the first operator of the set (the administrator)
  if (typed.isEmpty() && cbUser_->count() > 0)
    cbUser_->setCurrentIndex(0);
  else
    cbUser_->setEditText(typed);
}

void TfrmLogin::btnOKClick() {
  TLoginInput in;
  in.ServerAddress = cbServer_->currentText();
  in.Profile = profileName();
  in.UserName = cbUser_->currentText().trimmed();
  const int idx = cbUser_->findText(in.UserName);
  if (idx >= 0) {
    in.UserId = cbUser_->itemData(idx).toString();
  } else {
    // an operator typed by number
    bool numeric = false;
    in.UserName.toLongLong(&numeric);
    if (numeric) in.UserId = in.UserName;
  }
  in.Password = edPassword_->text();
  in.LoginDate = edDate_->date();
  bool adminEmpty = false;
  try {
    adminEmpty = TSysLogin::Login(in);
  } catch (const Error& e) {
    edPassword_->clear();
    ShowInfo(kTitle, e.message(), this);
    return;
  }
  edPassword_->clear();
  if (adminEmpty && CurrentUser().IsAdmin()) {
    // a refused password asks again; only 跳过 logs in without one
    for (int choice = 1; choice == 1;) {
      choice = AskChoice(kTitle, QStringLiteral("系统管理员还没有设置密码，是否现在设置？"),
                         {QStringLiteral("设置密码(&S)"), QStringLiteral("跳过(&K)")}, 1, this);
      if (choice != 1) break;
      if (SetFirstAdminPassword(this)) break;
    }
  }
  accept();
}

bool SetFirstAdminPassword(QWidget* parent) {
  const QString title = QStringLiteral("设置管理员密码");
  for (;;) {
    QString first, second;
    if (!InputValue(first, 2, title, QStringLiteral("新密码"), parent)) return false;
    // the length is checked before the second entry is asked
    if (first.size() < kAdminPasswordMinLength) {
      ShowInfo(kTitle, QStringLiteral("密码至少要有 %1 个字符").arg(kAdminPasswordMinLength), parent);
      continue;
    }
    if (!InputValue(second, 2, title, QStringLiteral("确认密码"), parent)) return false;
    if (first != second) {
      ShowInfo(kTitle, QStringLiteral("新密码和确认密码不符！"), parent);
      continue;
    }
    try {
      TSysLogin::SetAdminPassword(first);
      CurrentUser().Password = first;
      ShowInfo(kTitle, QStringLiteral("密码设置成功！"), parent);
      return true;
    } catch (const Error& e) {
      ShowInfo(kTitle, QStringLiteral("密码保存失败：") + e.message(), parent);
    }
  }
}

bool RunLogin(QWidget* parent, bool force) {
  static bool done = false;
  if (done && !force && CurrentUser().LoggedIn && TdmMain::instance().Connected()) return true;
  done = false;
  TfrmLogin dlg(parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  ShowProgress(nullptr, kLoadingConfigText);
  const bool ok = LoadSysConfig();
  HideProgress(nullptr);
  done = ok;
  return ok;
}

}  // namespace tovrin
