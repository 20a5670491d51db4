#pragma once
// TfrmBillPDD: the stock-taking sheet (盘点单). One warehouse counted on one
// date: book figures, counted figures and their differences per goods and
// batch, stored in basePanDianIndex / basePanDianList (never as a business
// document) and posted through P_JXC_DJ_PanDianToDraft into an overflow and
// a loss report. Opened only by the stock-taking list (TfrmQKCPD2). Its
// title bar also exchanges lines with a stock-taking terminal and imports
// lines through the document import dialog.
//
// TfrmSelectItems_Other5: the warehouse-and-date dialog of a new sheet
// (page 1) and the name-and-remark dialog of the list (page 2).
//
// Through the dialog answerer (tests): kind "pandian" with the page's values
// {warehouse key, date} or {name, remark}; an answer's texts give {warehouse
// key, warehouse name, date} or {name, remark}.
#include <QDate>

#include "client/bills/fuBillAbstract.h"
#include "client/bills/stock/StockTakingRules.h"
#include "client/common/dialogs/TfrmBaseDialog.h"

namespace tovrin {

class ThjLabeledMemo;

// Grows with every completed store of a sheet; the list page's query sets
// it back to 0 and the list asks again on activation while it is above 0.
int& StockTakingChanges();

// Posts a stored sheet into its overflow and loss reports under new
// numbers and shows the result (`refusal` for a result the user cannot
// use). Raises the server's refusal.
void PostStockTakingSheet(TfrmBase& page, qint64 sheet, const QString& refusal);

class TfrmSelectItems_Other5 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_Other5(QWidget* parent = nullptr);
  // 1 warehouse and date, 2 name and remark.
  void SetPage(int page);
  int Page() const { return page_; }
  bool Execute(QWidget* parent = nullptr);
  // The refusal of OK on the current page ("" passes).
  QString Refusal() const;
  void btnOKClick() override;

  ThjLabeledButtonEdit* edck0() const { return edck0_; }
  ThjLabeledDateEdit* edpdsj0() const { return edpdsj0_; }
  ThjLabeledTextEdit* edpandianming1() const { return edpandianming1_; }
  ThjLabeledMemo* edbeizhu1() const { return edbeizhu1_; }

 protected:
  // The page's first editor takes the keys typed at once.
  void FormShow() override;

 private:
  int page_ = 1;
  QWidget* page1_ = nullptr;
  QWidget* page2_ = nullptr;
  ThjLabeledButtonEdit* edck0_ = nullptr;
  ThjLabeledDateEdit* edpdsj0_ = nullptr;
  ThjLabeledTextEdit* edpandianming1_ = nullptr;
  ThjLabeledMemo* edbeizhu1_ = nullptr;
};

class TfrmBillPDD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillPDD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;

  // As the list opens a sheet: its warehouse and date, and the stored sheet (0 a new one).
  void OpenSheet(qint64 warehouse, const QString& warehouseName, const QDate& date, qint64 sheet);
  // A posted sheet: read-only, its two save buttons disabled.
  void SetPosted();
  qint64 SheetId() const { return BillId; }
  ThjLabeledButtonEdit* edshck() const { return Roles().warehouse; }
  QDate SheetDate() const { return date_; }

  void FormShow() override;
  void FormActivate() override;
  void NewBill() override {}
  // The stored sheet's lines.
  void LoadBill() override;
  void CalcRow(const QString& field, int row) override;
  void GridEditValueChanged(int row, const QString& field) override;
  bool GridEditing(int row, const QString& field) const override;
  void CellButtonClick(int row, const QString& field) override;

  // "刷新数量": every line's book figures again, the counts kept.
  void btnQueryClick();
  // "清空": the grid emptied after the question.
  void btnHongChongPingZhengClick();
  // Raises "本次无盈亏数量，无需保存！" without a goods line.
  void CheckSheet();
  // Writes the sheet under a new id and removes the previous one in the
  // last request. Raises.
  void SaveSheet();
  void btnBillSaveToDraftClick() override;
  void btnBillSaveClick() override;
  void btnSavePrintClick() override {}

  // The terminal exchange (SheetTerminal.cpp).
  // Writes aimasen.dbf and barcode.dbf into the chosen folder. False when cancelled.
  bool ExportTerminalFiles();
  // The terminal's counted lines into the sheet; the lines added, -1 when cancelled or refused.
  int ImportTerminalText();
  // The document import dialog's work file into free lines; the lines filled, -1 when cancelled or refused.
  int ImportExcel();

 private:
  bills::stocktaking::SheetContext context() const;
  bool storable() const;  // "保存过账" or "存为草稿" usable
  void setupSheetButtons();
  QLabel* lbpdck_ = nullptr;
  QLabel* lbpdsj_ = nullptr;
  QDate date_;
};

}  // namespace tovrin
