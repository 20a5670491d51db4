#include "client/system/SupportDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "common/AppDir.h"
#include "common/IniFile.h"

namespace tovrin::sysadmin {

SupportInfo LoadSupportInfo() {
  const IniFile& ini = ConfigIni();
  auto read = [&](const char* key) { return ini.readString(kSupportSection, QLatin1String(key)).trimmed(); };
  return {read("Company"),    read("Address"), read("Tel"),      read("ServiceTel"),
          read("ContactTel"), read("Web"),     read("HelpPage"), read("SmsWeb")};
}

namespace {
WebOpener& Opener() {
  static WebOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return opener;
}
}  // namespace

WebOpener SetWebOpener(WebOpener opener) {
  WebOpener old = Opener();
  Opener() = opener ? std::move(opener) : WebOpener([](const QUrl& url) { QDesktopServices::openUrl(url); });
  return old;
}

bool OpenWebAddress(const QString& address) {
  if (address.trimmed().isEmpty()) return false;
  QUrl url = QUrl::fromUserInput(address.trimmed());
  if (!url.isValid()) return false;
  Opener()(url);
  return true;
}

bool OpenSupportWebSite() { return OpenWebAddress(LoadSupportInfo().web); }
bool OpenSupportHelpPage() { return OpenWebAddress(LoadSupportInfo().helpPage); }
bool OpenSmsWebSite() { return OpenWebAddress(LoadSupportInfo().smsWeb); }

namespace {

QGroupBox* Group(const QString& title, const QStringList& lines, QWidget* parent, QVBoxLayout** layout = nullptr) {
  auto* box = new QGroupBox(title, parent);
  auto* v = new QVBoxLayout(box);
  for (const QString& line : lines) v->addWidget(new QLabel(line, box));
  if (layout) *layout = v;
  return box;
}

// The web label: the address as a link with a hand cursor; a click opens it.
QLabel* WebLabel(const QString& address, QWidget* parent) {
  auto* l = new QLabel(address, parent);
  l->setObjectName(QStringLiteral("lbWeb"));
  l->setCursor(Qt::PointingHandCursor);
  l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  QObject::connect(l, &QLabel::linkActivated, l, [address] { OpenWebAddress(address); });
  if (!address.isEmpty()) l->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(address.toHtmlEscaped()));
  return l;
}

// Only 关闭(&C) closes the support dialogs.
void CloseOnly(TfrmBaseDialog& d) {
  d.btnOK()->hide();
  d.btnExit()->setText(QStringLiteral("关闭(&C)"));
}

}  // namespace

TfrmSysVersionInfo::TfrmSysVersionInfo(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysVersionInfo"));
  SetTitle(QStringLiteral("版本信息"));
  const SupportInfo info = LoadSupportInfo();
  auto* row = new QHBoxLayout;
  auto* picture = new QLabel(clientArea());
  picture->setObjectName(QStringLiteral("Image2"));
  const QString icon = GetAppDir() + QStringLiteral("images/Version.ico");
  const QPixmap pixmap = QFile::exists(icon) ? QPixmap(icon) : qApp->windowIcon().pixmap(64, 64);
  if (!pixmap.isNull()) picture->setPixmap(pixmap.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  row->addWidget(picture, 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  QVBoxLayout* version = nullptr;
  column->addWidget(Group(QStringLiteral("版本信息"), {}, clientArea(), &version));
  lbversion_ = new QLabel(kProductVersion, clientArea());
  lbversion_->setObjectName(QStringLiteral("lbversion"));
  version->addWidget(lbversion_);
  version->addWidget(new QLabel(QStringLiteral("FOR WINDOWS XP/2003/WIN7/WIN8/WIN10"), clientArea()));
  QVBoxLayout* maker = nullptr;
  column->addWidget(Group(QStringLiteral("出品公司"),
                          {info.company, QStringLiteral("地址：") + info.address, QStringLiteral("电话：") + info.tel},
                          clientArea(), &maker));
  lbWeb_ = WebLabel(info.web, clientArea());
  maker->addWidget(lbWeb_);
  row->addLayout(column, 1);
  clientLayout()->addLayout(row);
  CloseOnly(*this);
}

TfrmSysFUWUZHICI::TfrmSysFUWUZHICI(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysFUWUZHICI"));
  SetTitle(QStringLiteral("服务支持"));
  const SupportInfo info = LoadSupportInfo();
  clientLayout()->addWidget(Group(QStringLiteral("高级服务"),
                                  {QStringLiteral("如果本软件不能满足贵公司的需求"),
                                   QStringLiteral("我们可提供定制开发，为您打造完全适合您企业的管理平台"),
                                   QStringLiteral("只适当收取工时费"), QStringLiteral("服务电话：") + info.serviceTel},
                                  clientArea()));
  QVBoxLayout* contact = nullptr;
  clientLayout()->addWidget(Group(QStringLiteral("联系我们"),
                                  {info.company, QStringLiteral("服务电话：") + info.serviceTel,
                                   QStringLiteral("地址：") + info.address, QStringLiteral("联系电话：") + info.contactTel},
                                  clientArea(), &contact));
  lbWeb_ = WebLabel(info.web, clientArea());
  contact->addWidget(lbWeb_);
  clientLayout()->addWidget(Group(QStringLiteral("服务承诺"),
                                  {QStringLiteral("1．提供1小时内的服务请求响应。")},
                                  clientArea()));
  CloseOnly(*this);
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kVersionInfoModule, QStringLiteral("版本信息"), ModuleKind::Dialog, [] { return new TfrmSysVersionInfo; });
  RegisterModule(kSupportModule, QStringLiteral("服务支持"), ModuleKind::Dialog, [] { return new TfrmSysFUWUZHICI; });
  RegisterAction(kSupportWebSiteModule, QStringLiteral("联系我们"), [] { OpenSupportWebSite(); });
  RegisterAction(kSupportHelpPageModule, QStringLiteral("在线问答"), [] { OpenSupportHelpPage(); });
  RegisterAction(kSmsWebSiteModule, QStringLiteral("短信服务网站"), [] { OpenSmsWebSite(); });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
