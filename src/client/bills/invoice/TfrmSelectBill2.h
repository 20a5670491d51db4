#pragma once
// The invoicing picker "选择单据" (TfrmSelectBill2) and its filter dialog
// TfrmSelectItems_Other6 ("查询条件", one page per mode, tabs hidden):
// posted purchase-side (modes 0, 1) or sales-side (modes 2, 3) documents
// still open for invoicing, and in the by-goods modes (1, 3) the goods lines
// of the ticked documents (P_JXC_Get_KP XUANDAN / XUANDAN_SP). After
// acceptance cdsx holds the accepted documents and, by goods, cdsDown the
// ticked lines of them.
//
// With a dialog answerer installed:
// - the filter dialog asks "selectbill2filter" (values {begin, end}); button
//   0 cancels; texts {begin, end, number} (any may be left out);
// - Execute() asks "selectbill2" (values = the listed document numbers):
//   button 0 leaves; texts name the numbers to tick (no texts: button n
//   ticks row n); by goods it then asks "selectbill2lines" (values = the
//   lines as row number/goods id): texts name the 1-based lines to keep
//   ticked (no texts: all).
#include <QString>
#include <array>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/pages/fuXAbstract.h"
#include "common/ParamList.h"

class QStackedWidget;

namespace tovrin {

class ThjLabeledButtonEdit;
class ThjLabeledTextEdit;
class ThjLabeledDateEdit;
class ThjCheckBox;

namespace bills {

inline bool InvoicesByGoods(int mode) { return mode == 1 || mode == 3; }
// The source types a mode offers, in the order of its type boxes.
std::vector<int> InvoiceSourceTypes(int mode);

// What the picker's document query sends.
struct InvoicePickerQuery {
  int mode = 0;
  QString operatorId;
  QString number;  // as typed
  QString partnerPart, employeePart = QStringLiteral(";Other=1"), departmentPart = QStringLiteral(";Other=1"), goodsPart;
  QString typeList;  // " (5,6,0) "
  QString beginDate, endDate;
};
// The parameter list of P_JXC_Get_KP "XUANDAN"; the typed number travels
// escaped (";code=" only when it holds more than blanks).
ParamList InvoicePickerParams(const InvoicePickerQuery& q);
// " (" + each ticked type and a comma + "0) ".
QString InvoiceTypeList(const std::vector<int>& types);
// ";id=" + key + ";issub=1;Other=1".
QString InvoiceScopePart(const QString& key);

class TfrmSelectItems_Other6 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_Other6(QWidget* parent = nullptr);

  QStackedWidget* pc1() const { return pc1_; }
  int Mode() const;
  void SetMode(int mode);
  // The editors of a mode's page.
  struct Page {
    ThjLabeledButtonEdit* goods = nullptr;
    ThjLabeledButtonEdit* partner = nullptr;
    ThjLabeledTextEdit* number = nullptr;
    ThjLabeledDateEdit* begin = nullptr;
    ThjLabeledDateEdit* end = nullptr;
    std::vector<ThjCheckBox*> types;
  };
  const Page& page(int mode) const { return pages_[size_t(mode)]; }
  const Page& ActivePage() const { return pages_[size_t(Mode())]; }
  ThjCheckBox* cbSaveDate() const { return cbSaveDate_; }

  // The fragments after a successful OK.
  QString PartnerPart, EmployeePart = QStringLiteral(";Other=1"), DepartmentPart = QStringLiteral(";Other=1"), GoodsPart,
                       TypeList;

  void PrepareShow();
  void btnOKClick() override;
  bool Execute();

 protected:
  void FormShow() override;

 private:
  QStackedWidget* pc1_ = nullptr;
  std::array<Page, 4> pages_;
  ThjCheckBox* cbSaveDate_ = nullptr;
  bool accepted_ = false;
  bool prepared_ = false;
};

class TfrmSelectBill2 : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmSelectBill2(QWidget* parent = nullptr);
  ~TfrmSelectBill2() override;

  QString GetPageTitle() const override { return QStringLiteral("选择单据"); }
  PageFeatureSet GetPageFeatures() const override;
  void SaveGridLayout() override;
  bool LoadGridLayout() override { return false; }

  TfrmSelectItems_Other6* FilterDialog() const { return filter_; }
  int Mode() const { return filter_->Mode(); }
  QString SelectedIds;
  bool Accepted = false;

  // The filter dialog (false when it is cancelled), the grids and the documents.
  bool LoadBills(bool showFilter);
  // The document grid's ticks changed: by goods the lines of the ticked documents.
  void TickChanged();
  QString GetTickedIds();
  void btnqzwcClick();
  void SelectAllRows(bool on);  // 全选 / 全消 over the rows the filter row passes
  void GridDblClick();
  void TickRow(int grid, int row, bool on);
  bool RowTicked(int grid, int row);
  QLabel* lbDate() const { return lbDate_; }

  // Shows the picker modally (or asks the answerer); returns Accepted.
  bool Execute();

 protected:
  // Enter in either grid accepts, as 确定 does (Space ticks the focused row).
  void FormKeyDown(QKeyEvent* e) override;

 private:
  void SetupGrids();
  void LoadLines();
  void finish();

  TfrmSelectItems_Other6* filter_ = nullptr;
  QLabel* lbDate_ = nullptr;
};

}  // namespace bills
}  // namespace tovrin
