#pragma once
// The filter dialog of a report page, built from the page's FilterDecl: the
// pickers ("选择基本信息"), the dates with "保存时间条件" ("选择时间") and the
// document boxes ("选择单据"). It lives as long as its page and keeps the
// pickers and boxes between shows; every show starts from the shared default
// dates. OK checks the dates first, then stores the dates (with the box
// ticked) and the box state, then checks the boxes and makes the fragments.
//
// Through the dialog answerer (tests): kind "filter", title "查询条件", text
// the page caption, values {begin, end}; an answer's texts may give
// {begin, end[, "1"/"0" the keep box[, the state box's index[, the text editors' texts... or, with
// a comparison period, its begin and end]]]}; a refused answer is shown under
// "提示" and the next answer taken.
#include <QDate>
#include <optional>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/ReportDecl.h"

class QCheckBox;
class QPushButton;

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledComboBox;
class ThjLabeledDateEdit;
class ThjLabeledSpinEdit;
class ThjLabeledTextEdit;
}  // namespace tovrin

namespace tovrin::queries {

class TfrmSelectItems : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmSelectItems(const FilterDecl& decl, std::optional<Dim> pageDim, QWidget* parent = nullptr);

  // Shows the dialog modally; true when it was closed through OK.
  bool Execute(QWidget* parent = nullptr);
  // The same with the page's copy of the state box: the dialog starts from
  // its index and after OK gives it the dialog's, without its change signal
  // (so the page queries once).
  bool Execute(QWidget* parent, ThjLabeledComboBox* mirror);
  // The conditions of the last OK (InitialFilter before the first).
  const FilterResult& Result() const { return result_; }

  // The picker of a dimension (null when the dialog has none).
  ThjLabeledButtonEdit* Picker(Dim d) const;
  ThjLabeledDateEdit* edBeginDate() const { return edBegin_; }
  ThjLabeledDateEdit* edEndDate() const { return edEnd_; }
  // The comparison period's dates (null without one).
  ThjLabeledDateEdit* edBeginDate_() const { return edBegin2_; }
  ThjLabeledDateEdit* edEndDate_() const { return edEnd2_; }
  QCheckBox* cbSaveDate() const { return cbSaveDate_; }
  ThjLabeledSpinEdit* edYear() const { return edYear_; }  // null unless the dialog asks for a year
  QCheckBox* DocBox(int billType) const;
  // The state box of a declaration with states (null without).
  ThjLabeledComboBox* cbState() const { return cbState_; }
  // The picker of a name (null when absent).
  ThjLabeledButtonEdit* PickerNamed(const QString& name) const;
  // The text editor of a name (null when absent).
  ThjLabeledTextEdit* TextNamed(const QString& name) const;

  void btnOKClick() override;
  // The declared New button (null without one).
  QPushButton* btnNew() const { return btnNew_; }

 protected:
  void FormShow() override;

 private:
  // The OK of the dialog: false (refusal shown) or the result made.
  bool confirm();
  std::vector<int> ticked() const;

  FilterDecl decl_;
  bool datesSet_ = false;  // the dates and 保存时间条件 were set (FilterDecl::datesOnce)
  std::optional<Dim> pageDim_;
  FilterResult result_;
  std::vector<ThjLabeledButtonEdit*> pickers_;
  std::vector<ThjLabeledTextEdit*> texts_;
  std::vector<std::pair<int, QCheckBox*>> boxes_;
  ThjLabeledDateEdit* edBegin_ = nullptr;
  ThjLabeledDateEdit* edEnd_ = nullptr;
  ThjLabeledDateEdit* edBegin2_ = nullptr;
  ThjLabeledDateEdit* edEnd2_ = nullptr;
  QCheckBox* cbSaveDate_ = nullptr;
  ThjLabeledSpinEdit* edYear_ = nullptr;
  ThjLabeledComboBox* cbState_ = nullptr;
  QPushButton* btnNew_ = nullptr;
};

}  // namespace tovrin::queries
