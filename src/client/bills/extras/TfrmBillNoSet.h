#pragma once
// The numbering rules editor "单据编号规则及样式" (module 4008): the global
// numbering rules (sysData 208042000 .. 208042004), the number format of each
// document type (sysDjb.SNFormat, its prefix in sysDjb.comment), this
// workstation's machine number (the client id of the login) and the reset of
// the sequence counters (sysbillNo). The numbers themselves are drawn by the
// server; this editor only stores the settings.
#include <QStringList>

#include "client/bills/extras/BillNoFormat.h"
#include "client/common/dialogs/TfrmBaseDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace tovrin {

class ThjRadioGroup;

inline const QString kBillNoSetTitle = QStringLiteral("单据编号规则及样式");
inline const QString kBillNoChangedQuestion = QStringLiteral("数据已经变化，是否保存修改？");
inline const QString kBillNoResetQuestion = QStringLiteral("是否将系统所有的计数器复位？");
inline const QString kBillNoMachineMissing = QStringLiteral("请输入机器号码");

class TfrmBillNoSet : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBillNoSet(QWidget* parent = nullptr);

  // ---- handlers
  void FormCreate();                  // loads the type list and the first type
  void lbBillTypeClick(int row);      // asks for unsaved changes, then loads the type of the row
  void LoadType(int typeId);
  // Saves the rules and the selected type's format. False when refused
  // (rule four without a machine number): nothing is written and the
  // modified flag stays.
  bool btnSetSNFormatClick();
  void btnSetAllSNFormatClick();      // every other type takes parts 2..10, then this one is saved
  void btnSetStyleClick();            // the chosen common style first, then as above
  void gbStylePropertiesChange(int index);
  void btnResetCounterClick();
  void btnCancelClick();              // asks for unsaved changes, then closes
  void btnOKClick() override { btnSetSNFormatClick(); }
  void btnExitClick() override { btnCancelClick(); }

  // ---- state
  int SelectedType() const { return typeId_; }
  bool IsModified() const { return modified_; }
  QStringList Parts() const;          // the ten boxes
  void SetParts(const QStringList& parts);  // as loading does (no modified flag)
  QString SampleText() const;         // the sample number shown after "样式例子："
  QString LoadedPrefix() const { return prefix_; }

  // ---- controls
  QListWidget* lbBillType() const { return lbBillType_; }
  QComboBox* cbSNFormat(int n) const { return boxes_[n - 1]; }  // 1..10
  QCheckBox* ckAutoSN() const { return ckAutoSN_; }
  ThjRadioGroup* gbRule(int n) const { return rules_[n - 1]; }  // 1..3
  QCheckBox* ckSetComputerID() const { return ckSetComputerID_; }
  QLineEdit* edComputerID() const { return edComputerID_; }
  ThjRadioGroup* gbStyle() const { return gbStyle_; }
  QTabWidget* pages() const { return pages_; }
  QLabel* lbSample() const { return lbSample_; }

 protected:
  void reject() override;  // Esc and the close box ask as the exit button does

 private:
  void build();
  void refreshSample();
  void partChanged();
  void ruleChanged();
  void machineToggled(bool on);
  billno::NumberingRules rulesFromControls() const;

  QListWidget* lbBillType_ = nullptr;
  QComboBox* boxes_[billno::kPartCount] = {};
  QCheckBox* ckAutoSN_ = nullptr;
  ThjRadioGroup* rules_[3] = {};
  QCheckBox* ckSetComputerID_ = nullptr;
  QLineEdit* edComputerID_ = nullptr;
  ThjRadioGroup* gbStyle_ = nullptr;
  QTabWidget* pages_ = nullptr;
  QLabel* lbSample_ = nullptr;
  QPushButton* btnSetAllSNFormat_ = nullptr;
  QPushButton* btnSetStyle_ = nullptr;
  QPushButton* btnResetCounter_ = nullptr;

  int typeId_ = 0;
  QString prefix_;
  bool loading_ = false;
  bool modified_ = false;
  bool activated_ = false;
};

// Creates the editor, shows it modally and frees it.
void ShowBillNoSet(QWidget* parent = nullptr);

}  // namespace tovrin
