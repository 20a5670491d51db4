#pragma once
// The filter dialog of the finance reports ("查询条件", tab headers hidden,
// "保存时间条件" hidden) as a declaration: the pickers (each with its class
// and all buttons), a year, a month list, a date, the month kind
// ("按自然月份查询" / "按会计月份查询": the year is enabled only for calendar
// months), "无发生额不显示" and "每月比较". The business status pages (one
// sheet each), the annual expenses and the operating result use it; OK
// checks nothing.
#include <QDate>
#include <QSize>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/finance/FinanceRules.h"

class QCheckBox;
class QRadioButton;

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledComboBox;
class ThjLabeledDateEdit;
class ThjLabeledSpinEdit;
}  // namespace tovrin

namespace tovrin::queries {

struct FinanceDialogDecl {
  QString objectName;            // "frmSelectItems_Other4"
  QSize size;
  std::vector<PickerDecl> pickers;
  bool year = false, month = false, day = false;
  bool monthKind = false;        // the two radio buttons
  bool calendarFirst = true;     // which of them is selected at creation
  bool noEmptyBox = false;       // 无发生额不显示 (sheet suffix of the name)
  bool monthlyBox = false;       // 每月比较
  QString suffix;                // of the control names: "0", "1", "2"
  bool chosenFragments = false;  // a chosen record's fragment drops ";Other=1"
};
// The declared sheets.
const FinanceDialogDecl& StatusDialog(StatusKind kind);
const FinanceDialogDecl& AnnualExpenseDialog();
const FinanceDialogDecl& OperatingResultDialog();

class TfrmSelectFinance : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectFinance(const FinanceDialogDecl& decl, QWidget* parent = nullptr);
  // Modal (under a dialog answerer: kind "filter", values the year, month
  // and date it holds; answer texts set them in the same order). False when cancelled.
  bool Execute(QWidget* parent);

  ThjLabeledButtonEdit* Picker(Dim d) const;  // null when the sheet has none
  FinanceKeys Keys() const;
  // The selection fragments of the last OK (the creation's before any);
  // BuildFragments makes them from the pickers as an OK does.
  const FinanceFragments& Fragments() const { return fragments_; }
  void BuildFragments();
  // The display text of a picker with a positive key, else `all`.
  QString Shown(Dim d, const QString& all) const;
  int Year() const;
  void SetYear(int year);
  int Month() const;  // 1..12
  void SetMonth(int month);
  QDate Day() const;
  void SetDay(const QDate& day);
  bool Calendar() const;
  void SetCalendar(bool calendar);
  bool NoEmpty() const;
  void SetNoEmpty(bool on);
  bool Monthly() const;
  void SetMonthly(bool on);
  // Copies the pickers' keys and display texts from another dialog.
  void CopyPickers(const TfrmSelectFinance& from);

 private:
  const FinanceDialogDecl& decl_;
  std::vector<std::pair<Dim, ThjLabeledButtonEdit*>> pickers_;
  ThjLabeledSpinEdit* year_ = nullptr;
  ThjLabeledComboBox* month_ = nullptr;
  ThjLabeledDateEdit* day_ = nullptr;
  QRadioButton* calendar_ = nullptr;
  QRadioButton* accounting_ = nullptr;
  QCheckBox* noEmpty_ = nullptr;
  QCheckBox* monthly_ = nullptr;
  FinanceFragments fragments_;
};

}  // namespace tovrin::queries
