#pragma once
// The about box "版本信息" (module 5012, opened without a right check) and
// the support dialog "服务支持" (module 7004). The maker's name, address,
// telephone numbers and web addresses are data of the installation: the
// section [Support] of vuro3config.ini (Company, Address, Tel, ServiceTel,
// ContactTel, Web). A web label opens its address in the desktop's browser;
// nothing happens while the address is empty.
#include <QString>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QLabel;

namespace tovrin::sysadmin {

inline const QString kSupportSection = QStringLiteral("Support");
constexpr int kVersionInfoModule = 5012;
constexpr int kSupportModule = 7004;

struct SupportInfo {
  QString company, address, tel, serviceTel, contactTel, web;
};
SupportInfo LoadSupportInfo();

// Opens a web address in the desktop's browser; false (nothing done) when it is empty.
bool OpenWebAddress(const QString& address);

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
