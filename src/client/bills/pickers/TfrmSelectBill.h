#pragma once
// The document picker "选择单据": the posted source documents of the types a
// form names (P_JXC_DJ_GetDJIndex), then the open lines of the ticked ones
// (P_JXC_DJ_GetDJList "xuandan", each naming its source line in s_id and
// s_orderid). After OK the list dataset (cdsx) stands on the first ticked
// document and the lines dataset (cdsDown) is filtered to the ticked lines.
// The filter dialog TfrmSelectItems_Other12 ("查询条件") narrows the list.
//
// With a dialog answerer installed:
// - the filter dialog asks "selectbillfilter" (values {begin, end}); button
//   0 cancels; texts {begin, end, keep "1"/"0", summary, number} (any may be
//   left out) are taken as entered;
// - Execute() asks "selectbill" (buttons and values = the listed document
//   numbers): button 0 leaves; texts name the numbers to tick (no texts:
//   button n ticks row n); then the lines are all taken.
#include <QString>
#include <functional>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/pages/fuXAbstract.h"

namespace tovrin {

class ThjLabeledButtonEdit;
class ThjLabeledTextEdit;
class ThjLabeledDateEdit;
class ThjCheckBox;

namespace bills {

inline const QString kChooseBill = QStringLiteral("请选择单据！");

// The set-up the document pickers share: an unbound grid, the query range
// label (named `dateLabel`) in the title band, and the tools 确定, 查询条件,
// 全选 and 全消 bound to the handlers; no print tool.
QLabel* SetUpPickerPage(TfrmXAbstract& page, const QString& dateLabel, const std::function<void()>& accept,
                        const std::function<void()>& query, const std::function<void(bool)>& selectAll);
// Enter (no modifier) while the focus is in one of the page's shown grids:
// the pickers take it as 确定.
bool EnterInPickerGrid(const TfrmXAbstract& page, const QKeyEvent* e);
inline const QString kChooseLines = QStringLiteral("请您选中一条或多条商品！");
inline const QString kDatesReversed = QStringLiteral("开始日期不能大于结束日期！");

class TfrmSelectItems_Other12 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_Other12(QWidget* parent = nullptr);

  // The parts of the list query, valid after OK.
  QString BeginDate, EndDate;  // "yyyy-MM-dd"
  QString EmployeePart, WarehousePart, DepartmentPart = QStringLiteral(";Other=1"), GoodsPart;
  QString Summary() const;
  QString BillCode() const;

  ThjLabeledButtonEdit* edGoods() const { return edGoods_; }
  ThjLabeledButtonEdit* edEmployee() const { return edEmployee_; }
  ThjLabeledButtonEdit* edWarehouse() const { return edWarehouse_; }
  ThjLabeledButtonEdit* edDepartment() const { return edDepartment_; }
  ThjLabeledTextEdit* edSummary() const { return edSummary_; }
  ThjLabeledTextEdit* edCode() const { return edCode_; }
  ThjLabeledDateEdit* edBegin() const { return edBegin_; }
  ThjLabeledDateEdit* edEnd() const { return edEnd_; }
  ThjCheckBox* cbKeepDates() const { return cbKeep_; }

  // Fills the dates and the keep switch from the shared settings (the show does it).
  void PrepareShow();
  void btnOKClick() override;
  bool Execute();

 protected:
  void FormShow() override;

 private:
  ThjLabeledButtonEdit *edGoods_, *edEmployee_, *edWarehouse_, *edDepartment_;
  ThjLabeledTextEdit *edSummary_, *edCode_;
  ThjLabeledDateEdit *edBegin_, *edEnd_;
  ThjCheckBox* cbKeep_;
  bool accepted_ = false;
  bool prepared_ = false;
};

class TfrmSelectBill : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmSelectBill(QWidget* parent = nullptr);
  ~TfrmSelectBill() override;

  QString GetPageTitle() const override { return QStringLiteral("选择单据"); }
  PageFeatureSet GetPageFeatures() const override;
  void SaveGridLayout() override {}  // the picker keeps its own layouts
  bool LoadGridLayout() override { return false; }

  // ---- inputs
  QString SourceTypes;   // "(8)"
  QString ExtraFilter;   // ";wldw_id=12"
  QString BeginDate, EndDate;
  // ---- state and results
  QString ChosenBills;   // " (15,12, 0)" in lines mode, empty in list mode
  bool OK = false;
  bool LinesMode() const { return !ChosenBills.isEmpty(); }
  TfrmSelectItems_Other12* FilterDialog() const { return filter_; }

  // List mode: optionally the filter dialog (false when cancelled), then the
  // documents; lines mode: the lines of the chosen documents.
  bool LoadBills(bool showFilter);
  // "选择" / "确定": list -> lines, lines -> OK and close.
  void btnqzwcClick();
  // "全选" / "全消" over the rows the filter row passes.
  void SelectAllRows(bool on);
  void TickRow(int row, bool on = true);
  bool RowTicked(int row) const;
  // "退出": lines -> list again, list -> close without OK.
  void btnExitClick() override;
  QLabel* lblDate() const { return lblDate_; }

  // Shows the picker modally (or asks the answerer); returns OK.
  bool Execute();

 protected:
  void FormClose() override;
  // Enter in the grid: 选择 / 确定.
  void FormKeyDown(QKeyEvent* e) override;

 private:
  void buildListColumns();
  void buildLineColumns();
  void finish();

  TfrmSelectItems_Other12* filter_ = nullptr;
  QLabel* lblDate_ = nullptr;
};

}  // namespace bills
}  // namespace tovrin
