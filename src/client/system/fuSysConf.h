#pragma once
// The user and system configuration "用户配置" (module 500401): the own
// company's data, the document-entry options (sysConf) and the system
// settings (sysData). 保存 on the options tab writes the options; on the
// other two tabs the company data and the settings, checked first and sent
// in one request. The client then reloads the shared settings.
#include <QString>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "platform/data/DataSet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace tovrin {
class ParamList;
class ThjLabeledButtonEdit;
class ThjLabeledTextEdit;
}  // namespace tovrin

namespace tovrin::sysadmin {

constexpr int kSysConfModule = 500401;

// The decimals of the dialog in the order price, tax, money, quantity, discount.
struct DecimalChoice {
  int current[5];
  int wanted[5];
};
// "系统已经开账，不能缩短小数位数！" when the books are opened and one
// shrinks; empty otherwise. *raised: one of them grows (the dialog asks).
QString DecimalRefusal(const DecimalChoice& d, bool booksOpened, bool* raised);

class TfrmSysConf : public TfrmBaseDialog {
 public:
  explicit TfrmSysConf(QWidget* parent = nullptr);

  // Fills every tab from the shared settings and loads the option rows.
  void LoadAll();
  // Saves by the active tab: 0 saved (and the settings reloaded), -1
  // refused, cancelled or failed (the message has been shown).
  int Save();
  // Tabs 0 and 2: the company data, the settings and the decimals.
  int SaveSettings();
  // Tab 1: every listed option; 0 also when there is none.
  int SaveOptions();
  void btnOKClick() override;
  void btnExitClick() override;
  bool Modified() const { return modified_; }

  QTabWidget* pc1() const { return pc1_; }
  ThjLabeledTextEdit* companyEditor(int i) const { return company_[size_t(i)]; }
  QTableWidget* optionsGrid() const { return options_; }
  DataSet& cdsX() { return cdsX_; }
  QCheckBox* cbfkc() const { return cbfkc_; }
  QComboBox* cbcbsf() const { return cbcbsf_; }
  QRadioButton* rbbf1() const { return rbbf1_; }
  QRadioButton* rbbf2() const { return rbbf2_; }
  QSpinBox* edbackDay() const { return edbackDay_; }
  QSpinBox* decimal(int i) const { return decimals_[i]; }
  QSpinBox* edBillDefaultRow() const { return edBillDefaultRow_; }
  ThjLabeledButtonEdit* receiptAccount() const { return account_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool AskSaveOnClose();
  bool Send(ParamList& p);
  void Reload();
  void ChooseEveryDays();
  void Touch();
  bool modified_ = false;
  bool loading_ = false;
  bool asked_ = false;
  DataSet cdsX_;
  QTabWidget* pc1_ = nullptr;
  std::vector<ThjLabeledTextEdit*> company_;
  QTableWidget* options_ = nullptr;
  QCheckBox* cbfkc_ = nullptr;
  QCheckBox* cbbdksdy_ = nullptr;
  QComboBox* cbcbsf_ = nullptr;
  QRadioButton* rbbf1_ = nullptr;
  QRadioButton* rbbf2_ = nullptr;
  QSpinBox* edbackDay_ = nullptr;
  QLabel* backupDays_ = nullptr;
  QComboBox* cbjsfs_ = nullptr;
  QComboBox* rglsms_ = nullptr;
  QSpinBox* decimals_[5] = {};
  QSpinBox* edBillDefaultRow_ = nullptr;
  ThjLabeledButtonEdit* account_ = nullptr;
  QCheckBox* cbmorenshoukuanjine_ = nullptr;
};

}  // namespace tovrin::sysadmin
