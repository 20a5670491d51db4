#pragma once
// The about box "版本信息" (module 5012, opened without a right check) and
// the support dialog "服务支持" (module 7004), and the web pages of the
// maker's site (7002 "联系我们", 7003 "在线问答") and of the SMS service
// (401100 "短信服务网站"). The maker's name, address, telephone numbers and
// web addresses are data of the installation: the section [Support] of
// vuro3config.ini (Company, Address, Tel, ServiceTel, ContactTel, Web,
// HelpPage, SmsWeb). A web label or module opens its address in the
// desktop's browser; nothing happens while the address is empty.
#include <QString>
#include <functional>

class QUrl;

#include "client/common/dialogs/TfrmBaseDialog.h"

class QLabel;

namespace tovrin::sysadmin {

inline const QString kSupportSection = QStringLiteral("Support");
constexpr int kVersionInfoModule = 5012;
constexpr int kSupportModule = 7004;
constexpr int kSupportWebSiteModule = 7002;
constexpr int kSupportHelpPageModule = 7003;
constexpr int kSmsWebSiteModule = 401100;

struct SupportInfo {
  QString company, address, tel, serviceTel, contactTel, web, helpPage, smsWeb;
};
SupportInfo LoadSupportInfo();

// Opens a web address in the desktop's browser; false (nothing done) when it is empty.
bool OpenWebAddress(const QString& address);
// What opens the addresses (the desktop's browser; tests record them).
using WebOpener = std::function<void(const QUrl&)>;
WebOpener SetWebOpener(WebOpener opener);

// The modules 7002, 7003 and 401100: the configured address, when there is one.
bool OpenSupportWebSite();
bool OpenSupportHelpPage();
bool OpenSmsWebSite();

class TfrmSysVersionInfo : public TfrmBaseDialog {
 public:
  explicit TfrmSysVersionInfo(QWidget* parent = nullptr);
  QLabel* lbversion() const { return lbversion_; }
  QLabel* lbWeb() const { return lbWeb_; }

 private:
  QLabel* lbversion_ = nullptr;
  QLabel* lbWeb_ = nullptr;
};

class TfrmSysFUWUZHICI : public TfrmBaseDialog {
 public:
  explicit TfrmSysFUWUZHICI(QWidget* parent = nullptr);
  QLabel* lbWeb() const { return lbWeb_; }

 private:
  QLabel* lbWeb_ = nullptr;
};

}  // namespace tovrin::sysadmin
