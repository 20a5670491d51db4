#pragma once
// The master-data rule settings "基础资料规则设置" (module 1000): for each
// kind of master data whether the full name and the code of a new or changed
// entry may repeat, and whether goods barcodes may repeat. The rules are
// sysConf rows; the server keeps them (p_sys_Up_BaseRules: all eight rows
// in one transaction, rows that are missing are added) and applies them when
// master data are saved.
#include <QMap>
#include <QString>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QCheckBox;
class QButtonGroup;
class QListWidget;

namespace tovrin::sysadmin {

constexpr int kBaseRulesModule = 1000;
inline constexpr int kAccountsRule = 1114;
inline constexpr int kGoodsRule = 1116;
inline constexpr int kBarcodesRepeatOption = 2043;  // 1: goods barcodes may repeat

// The uniqueness rules (the index of the radio group).
enum BaseRule { NothingRepeats = 0, CodeMayRepeat = 1, NameMayRepeat = 2 };

struct BaseRuleKind {
  int id;           // the sysConf row
  QString caption;  // the list's item
};
// The kinds in the list's order (accounts first).
const std::vector<BaseRuleKind>& BaseRuleKinds();

inline const QString kAccountsCodeRefusal = QStringLiteral("会计科目的编号不能相同，选择项无效");
inline const QString kGoodsCodeRefusal = QStringLiteral("商品条码允许重复时，则商品编号不能设置为允许相同");

// Why the rule `index` cannot be chosen for a kind (empty: it can).
QString RuleChoiceRefusal(int kindId, int index, bool barcodesRepeat);
// Why the rules cannot be saved (empty: they can).
QString RuleSaveRefusal(const QMap<int, int>& rules, bool barcodesRepeat);

class TfrmbaseGZSZ : public TfrmBaseDialog {
 public:
  explicit TfrmbaseGZSZ(QWidget* parent = nullptr);

  // Reads the rules from the server (missing rows read 0).
  void LoadRules();
  // Shows the rule of the kind at `row` of the list.
  void ShowKind(int row);
  // The radio group's choice for the kind shown, after the refusals.
  void ChooseRule(int index);
  // Saves; true when the server took the rules (the dialog then closes).
  bool SaveRules();
  void btnOKClick() override;

  QListWidget* tvbaseType() const { return kinds_; }
  QButtonGroup* rg1() const { return rules_; }
  QCheckBox* cbtiaoma() const { return barcodes_; }
  int Rule(int kindId) const { return values_.value(kindId); }

 private:
  QListWidget* kinds_ = nullptr;
  QButtonGroup* rules_ = nullptr;
  QCheckBox* barcodes_ = nullptr;
  QMap<int, int> values_;
  int shown_ = kAccountsRule;
};

}  // namespace tovrin::sysadmin
