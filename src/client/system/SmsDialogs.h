#pragma once
// Text messages: the gateway account "短信账号设置" (module 401101), the
// documents' message rules "单据短信规则" (401102) and free sending
// "发送短信" (401103). The account's password goes to the server and is never
// read back: the dialog shows it blank, and a blank password keeps the one
// the server has. Messages are sent by the server (SendSms).
#include <QString>
#include <QStringList>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/pages/fuBase.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace tovrin::sysadmin {

constexpr int kSmsAccountModule = 401101;
constexpr int kSmsRulesModule = 401102;
constexpr int kSmsSendModule = 401103;
inline const QString kNoRecipient = QStringLiteral("请添加短信接收手机号");

// The placeholders a document type's template may use (the sales document's 21).
QStringList SmsPlaceholders(int billType);
// The template with a placeholder added as its new last line.
QString AppendPlaceholder(const QString& memo, const QString& placeholder);
// The mobile number of a recipient line: the text before the first comma.
QString MobileOfLine(const QString& line);
// The rule's statement for a document type.
QString SmsRuleSql(int billType, int smsType, const QString& text);

class Tfrmbasedxzhsz : public TfrmBaseDialog {
 public:
  explicit Tfrmbasedxzhsz(QWidget* parent = nullptr);
  bool SaveAccount();
  void btnOKClick() override;
  QLineEdit* eduser() const { return user_; }
  QLineEdit* edpassword() const { return password_; }
  QLineEdit* edgateway() const { return gateway_; }

 private:
  QLineEdit *user_, *password_, *gateway_;
};

class Tfrmbasedjdxgz : public TfrmBase {
  Q_OBJECT
 public:
  explicit Tfrmbasedjdxgz(QWidget* parent = nullptr);
  // Shows the rule of the selected type (asks about unsaved changes first).
  void LoadRule();
  bool SaveRule();
  // 退出: asks about unsaved changes, then closes.
  void Exit();
  void AddPlaceholder(int row);
  bool Modified() const { return modified_; }
  int ShownType() const { return shown_; }
  QListWidget* lbBillType() const { return types_; }
  QListWidget* lbBillguize() const { return placeholders_; }
  QPlainTextEdit* edDuanXinFaSongGuiZe() const { return memo_; }
  QRadioButton* rbDuanXinType(int type) const { return kinds_[type]; }

 private:
  bool askToSave();

  QListWidget* types_;
  QListWidget* placeholders_;
  QPlainTextEdit* memo_;
  QRadioButton* kinds_[3];
  int shown_ = 0;
  bool modified_ = false;
  bool loading_ = false;
};

class TfrmBasefasongduanxin : public TfrmBaseDialog {
 public:
  explicit TfrmBasefasongduanxin(QWidget* parent = nullptr);
  // Appends the mobile numbers of a partner (or class, or all: id "0") / an employee.
  void AddPartners(const QString& id);
  void AddEmployees(const QString& id);
  // Sends line by line; stops at the first refusal. The number sent.
  int SendAll();
  void btnOKClick() override;
  QPlainTextEdit* edsjhm() const { return recipients_; }
  QPlainTextEdit* edduanxinneirong() const { return message_; }

 private:
  void addLines(const QString& sql, const char* number);

  QPlainTextEdit* recipients_;
  QPlainTextEdit* message_;
};

}  // namespace tovrin::sysadmin
