#pragma once
// TfrmBillAbstract: the base of every document form and the one document
// form template (life cycle, loading and saving, approval, line entry and
// the checks before saving). A form is its declaration (BillFormDecl: the
// header table, line sets, pulls, balance and check modes) plus hooks where
// its behaviour really differs; the template's parts live in form/, the
// rules in LineRules.h, BillChecks.h, SaveRequest.h and form/FormRules.h.
//
//   class TfrmBillJHTHD : public TfrmBillAbstract {
//     const BillFormDecl& Decl() const override;
//   public:
//     TfrmBillJHTHD() { Create(); }
//   };
//   TOVRIN_REGISTER_BILL_FORM_OF_TYPE(6, TfrmBillJHTHD);
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/bills/BillChecks.h"
#include "client/bills/LineRules.h"
#include "client/bills/SaveRequest.h"
#include "client/bills/form/BillFormDecl.h"
#include "client/bills/extras/BillHost.h"
#include "client/common/dialogs/SelectInfo.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/core/BillTypes.h"
#include "client/common/shell/IBillForm.h"
#include "client/common/shell/ModuleRegistry.h"

class QGroupBox;
class QLabel;
class QSpinBox;
class QStatusBar;
class QToolButton;
class QGridLayout;
class QLineEdit;

namespace tovrin {

class IniFile;

namespace bills {
class TfrmSelectGoodsFZXX;
}
class BandedGrid;
struct TBillTypeInfo;
class ThjCaptionLabel;
class ThjLabeledButtonEdit;
class ThjLabeledControl;
class ThjLabeledCurrencyEdit;
class ThjLabeledDateEdit;
class ThjLabeledTextEdit;

// Texts of the document forms.
inline const QString kCloseQuestion = QStringLiteral("请选择对本单据的处理，按《ESC》键放弃本次处理！");
inline const QString kRedReversedStamp = QStringLiteral("已红冲");
inline const QString kRedWordStamp = QStringLiteral("红字单据");
inline const QString kSavedNotice = QStringLiteral("保存成功！");

// The header editors that the template works with by their role (null
// when the form has none).
struct BillHeaderRoles {
  ThjLabeledButtonEdit* partner = nullptr;
  ThjLabeledButtonEdit* handler = nullptr;
  ThjLabeledButtonEdit* department = nullptr;
  ThjLabeledButtonEdit* warehouse = nullptr;     // the incoming (or only) warehouse
  ThjLabeledButtonEdit* outWarehouse = nullptr;  // the warehouse goods leave (the exchanges)
  ThjLabeledButtonEdit* note = nullptr;  // the note picker ("comment")
  ThjLabeledTextEdit* summary = nullptr;
  ThjLabeledDateEdit* dueDate = nullptr;
  ThjLabeledButtonEdit* payAccount = nullptr;
  ThjLabeledCurrencyEdit* payAmount = nullptr;
  ThjLabeledButtonEdit* freightPartner = nullptr;
  ThjLabeledButtonEdit* freightAccount = nullptr;
  ThjLabeledCurrencyEdit* freightPayment = nullptr;
  ThjLabeledCurrencyEdit* freightTotal = nullptr;
  ThjLabeledCurrencyEdit* discountAmount = nullptr;
  ThjLabeledCurrencyEdit* discountRate = nullptr;
  ThjLabeledCurrencyEdit* billDiscount = nullptr;
  ThjCaptionLabel* remainingLabel = nullptr;
};

// The current line view of a grid page as the rules see it.
class GridLineTable : public bills::ILineTable {
 public:
  explicit GridLineTable(TfrmXAbstract& page) : page_(page) {}
  int RowCount() const override;
  bool HasField(const QString& field) const override;
  bool IsFieldVisible(const QString& field) const override;
  Value Cell(const QString& field, int row) const override;
  void SetCell(const QString& field, int row, const Value& value) override;
  void DeleteRow(int row) override;
  void InsertRow(int row) override;
  QStringList FieldNames() const override;

 private:
  TfrmXAbstract& page_;
};

class TfrmBillAbstract;

// The goods pickers of line entry, installed by the goods picker: write the
// chosen goods into the form's line grid from the focused row down (calling
// the form's edit-value-changed handler for each row) and return true when
// goods were written. pickByCode takes a scanned barcode.
struct BillGoodsEntry {
  std::function<bool(TfrmBillAbstract& form, const QString& searchText)> pick;
  std::function<bool(TfrmBillAbstract& form, const QString& barcode)> pickByCode;
};
BillGoodsEntry& GoodsEntry();

// What the document factory sees of a form (owned by the form).
class BillFormAdapter : public IBillForm {
 public:
  explicit BillFormAdapter(TfrmBillAbstract& form) : form_(form) {}
  QWidget* widget() override;
  QString Title() const override;
  void SetBillType(int billType) override;
  void SetBillId(qint64 billId) override;
  void SetModuleNo(const QString& moduleText) override;
  void SetAutoPost(bool on) override;
  void SetAutoPrint(bool on) override;
  void SetCloseAfterSave(bool on) override;
  void SetReadOnly(bool readOnly) override;
  void ApplyHeaderLayout(bool create) override;
  bool SaveButtonVisible() const override;
  void SetSaveButtonEnabled(bool enabled) override;
  void PrintPage(int mode) override;

 private:
  TfrmBillAbstract& form_;
};

// What printing, navigation and red reversal see of a form (owned by the form).
class BillHostAdapter : public IBillHost {
 public:
  explicit BillHostAdapter(TfrmBillAbstract& form) : form_(form) {}
  TfrmXAbstract& BillPage() override;
  int BillType() const override;
  qint64 BillId() const override;
  void SetBillId(qint64 id) override;
  bool Modified() const override;
  bool ConfirmDiscardEdits() override;
  billprint::PrintCounters& PrintCounters() override { return counters_; }
  void EnableSaveButtons() override;
  void NewBill() override;
  void LoadShownBill() override;
  void SetupToolButtons() override;
  bool PartnerPicker(qint64& id, QString& caption) const override;
  void CloseBill() override;

 private:
  TfrmBillAbstract& form_;
  billprint::PrintCounters counters_;
};

class TfrmBillAbstract : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillAbstract(QWidget* parent = nullptr);
  ~TfrmBillAbstract() override;

  // ---- what a form gives
  virtual const BillFormDecl& Decl() const = 0;
  // The columns of the first line set and of a second one below it (none: one grid).
  virtual std::vector<LineColumnDecl> LineColumns() const;
  virtual std::vector<LineColumnDecl> LowerLineColumns() const;
  // Creates the header editors of the table (labeled editors below
  // panBillTitle or in the lower panel) and fills Roles().
  virtual void BuildHeader();
  // The line set of the current grid and the header warehouse its lines use.
  const bills::LineSetDecl& LineSet() const;
  ThjLabeledButtonEdit* GridWarehouse() const;
  // What the goods picker of the current line set is given: the warehouse
  // (negative: what the partner holds of a custody kind) and the partner.
  struct GoodsPickerPlace {
    qint64 warehouse = 0;
    qint64 partner = 0;
  };
  GoodsPickerPlace PickerPlace() const;
  // The header editor of a role (null when the form has none).
  QWidget* RoleEditor(bills::Role role) const;

  // ---- for the document factory
  IBillForm* AsBillForm() { return &adapter_; }
  IBillHost& Host() { return host_; }
  // The close question for unsaved edits: 1 saved (or tried to), 2 kept
  // (Esc), 0 the edits may be dropped (none, or discarded).
  int AskCloseQuestion();
  void SetReadOnly(bool readOnly) override;
  void ApplyHeaderLayout(bool writeDefaults);
  bool SaveButtonVisible() const;
  void SetSaveButtonEnabled(bool enabled);

  // ---- state of the open document
  qint64 BillId = 0;
  int BillType = 0;
  bool Modified = false;
  bool AutoPost = false;
  bool AutoPrint = false;
  bool CloseAfterSave = false;
  bool IsRedWord = false;

  QString GetPageTitle() const override;
  PageFeatureSet GetPageFeatures() const override;
  const TBillTypeInfo* TypeInfo() const;

  // ---- life cycle (the template)
  void FormCreate() override;
  virtual void FormShow();
  void FormActivate() override;
  bool FormCloseQuery() override;
  virtual void LoadBill();
  virtual void NewBill();
  // Builds and sends the save request; BillId := the returned id. Raises.
  virtual void SaveBill(bool post);
  // The save request of the current state (the header list, lines and
  // accounts) without sending it.
  virtual ParamList SaveHeader();
  virtual QByteArray SaveLines();
  // The second line set (the exchanges' lower grid), sent as the third data
  // argument; empty for the forms with one grid.
  virtual QByteArray SaveLowerLines();
  // Reads the saved document's lines into the grid of each line set.
  virtual void LoadLines();
  // The grid layouts under the title and each line set's key.
  bool LoadGridLayout() override;
  void SaveGridLayout() override;
  void SaveAccounts(DataSet& rows);
  QString PendingRequestKey() const { return requestKey_; }

  void btnBillSaveClick() override;
  void btnBillSaveToDraftClick() override;
  void btnSavePrintClick() override;
  void btnPrintClick(QAction* sender = nullptr) override;
  // A document goes to a workbook through its print template (print mode 4,
  // right "89"), header and lines as it prints; the export is not counted.
  void ExportToExcel() override;
  virtual void btnzdbhClick();
  // A new document date draws a new number and moves the due date.
  virtual void edBillDatePropertiesChange();
  // Leaving the date: a text that is no date becomes today's date.
  void edBillDateExit();
  virtual void btnkmxqClick();
  // The partner balance bar by the form's balance mode (BalancePanels).
  virtual void ShowPartnerBalance();
  // What the document adds before discount and payment: the total column's sum.
  virtual double DocumentTotal();
  // What the balance bar counts as this document's amount (DocumentTotal).
  virtual double BalanceTotal() { return DocumentTotal(); }

  // ---- the handlers of the header
  // The partner pick: nothing on a read-only form or editor; on a pick the
  // due date from the partner's settlement terms (forms with a due date),
  // the partner, an empty handler and department from the partner, the
  // balance bar, the partner's last discount rate where the form looks it
  // up, then PartnerPicked. False when nothing was picked.
  bool eddwPropertiesButtonClick();
  void edjsrPropertiesButtonClick();
  // 整单折扣 into every line; the discount rate into the discount amount.
  void BillDiscountChanged();
  void DiscountRateChanged();
  // "多账户" of the payment.
  virtual void btnfkjeClick() { MultiAccountClick(1); }
  // The pulls of the decl by their tool; false when nothing was pulled.
  bool RunPull(const QString& tool);
  // The one document a pull takes without showing its picker (0: the picker
  // shows); the order query sets it before it pulls the order it ships.
  qint64 SourceOrderId = 0;
  // The advance account of the form's side: 预付账款 paying, 预收账款 receiving.
  qint64 AdvanceAccountId();
  QString AdvanceAccountName() const;
  void btnjhddClick() { RunPull(bills::tool::Pull); }
  void btnpcxqClick() { RunPull(bills::tool::SecondPull); }
  // The due date (payment date of the receipt, delivery date of the order):
  // a partner settling monthly keeps its settlement day, and every change of
  // the document date after the first activation moves the date to that
  // day; other partners set it to the document date plus their days.
  ThjLabeledDateEdit* edjhrq() const { return roles_.dueDate; }
  void SetPaymentDueDate();
  // The rules that show the header editors (all, or those that follow the read-only state).
  void ApplyShownRules(bool readOnlyChanged);
  bills::FormFacts Facts() const;
  // Print variables: the base's, then "caption=value" of each shown status panel.
  void AddPrintVariables(QStringList& lines) override;
  // The saved document's account rows of type 1 / 2 for printing.
  void FillAccountPrintData(DataSet& ds) override { FillAccountRows(ds, 1); }
  void FillAccountPrintData2(DataSet& ds) override { FillAccountRows(ds, 2); }
  void FillAccountRows(DataSet& ds, int type);
  // With printsAccountRows: the account rows of type 1 and 2 that exist.
  std::vector<PrintSectionRows> BuildPrintSections() override;

  // ---- checks (the template's copies over the rules)
  virtual void CheckBill(bool posting);
  virtual bool CheckBeforePost(bool posting);
  bills::BillCheckInput CheckInput(bool posting);
  // The stock checks of the current grid's lines, whose goods leave the
  // stock (the line set's warehouse for lines without their own).
  bool CheckLeavingStock(bool posting);

  // ---- approval
  // Approves or revokes one level (2..5) of the saved draft; shows refusals.
  void SetAuditLevel(int level);
  ThjLabeledButtonEdit* edInput(int level) const { return edInput_[size_t(level - 1)]; }
  std::array<qint64, 4> Approvers() const;

  // ---- line entry
  GridLineTable& Lines() { return lines_; }
  bills::CalcContext CalcContextNow() const;
  // CalcRow with the auxiliary quantities and the totals; a refusal is shown.
  virtual void CalcRow(const QString& field, int row);
  // The line view the row calculation works on (the exchanges: one holding
  // every value with four decimals).
  bills::ILineTable& CalcLines();
  virtual void GridEditValueChanged(int row, const QString& field);
  virtual bool GridEditing(int row, const QString& field) const;
  void GridFocusedRowChanged(int leftRow);
  void GoodsButtonClick(int row, const QString& editorText);
  // Account lines (BillAccountLineEntry.cpp): the account picker of the
  // line's kind on the account cells (button or Enter), the editing rule,
  // an edited amount, and the checks of a form with account lines.
  virtual void AccountButtonClick(int row, const QString& editorText);
  bool AccountCellEditing(int row, const QString& field) const;
  void AccountEditValueChanged(int row, const QString& field);
  void CheckAccountBill(bool posting);
  void LineStockButtonClick(int row, int buttonIndex, const QString& editorText);
  // The batch picker of the line's goods, when they are kept in batches
  // chosen by hand, in the line's own warehouse or else the line set's
  // (line sets whose goods leave the stock; the cell is the line set's
  // batchCell), then the row is computed.
  void BatchButtonClick(int row);
  void ToggleGiftRow();
  // The freight total spread over the lines by quantity (FreightShares).
  void AllocateFreight();
  // `total` spread over the current grid's goods lines by quantity into
  // `field` (FreightShares, in money with `asMoney`), each line computed
  // after it; false when the quantities sum to 0 or less (nothing changes).
  bool SpreadByQuantity(double total, const QString& field, bool asMoney);
  // Double-click choosers of a line: unit, quantity in other units, price.
  virtual void CellButtonClick(int row, const QString& field);
  void ChangeUnit(int row);
  // The quantity cell `qtyField` typed in every unit of the goods.
  void EnterAuxQty(int row, const QString& qtyField = bills::line::Qty);
  void ChoosePrice(int row);
  // The multi-account panel of the payment (type 1) or the second payment
  // (type 2): after OK the account and amount editors take its result.
  // The remaining-amount label: its caption ("优惠后金额：") and the amount (money-rounded).
  void ShowRemaining(double amount);
  void MultiAccountClick(int type);
  // The account and amount editors of `type` from its panel's rows: one
  // account as it is, several as "多账户" with the editors disabled.
  void ApplyAccountPanel(int type);
  // Every amount of the panel of `type` back to 0 (the accounts stay listed).
  void ClearAccountPanel(int type);
  // The account rows of `type` stored with source documents, summed per
  // account, into its panel; a non-zero total goes into the editors too
  // (a save takes the editors, and the panel only when they are disabled).
  void LoadSourceAccounts(const std::vector<qint64>& billIds, int type);
  // The payment panel of `type` (2 the second payment), made when first asked
  // for and holding the accounts of the document last loaded; null when the
  // form has no such payment.
  bills::TfrmSelectGoodsFZXX* AccountPanel(int type);
  // The panels' accounts (with the stored amounts of `billId` when above 0),
  // read when a panel is next asked for.
  void LoadAccountPanels(qint64 billId);
  void InsertLine();
  void DeleteLine();
  void ShowLineGoods();
  // The F6 picture of the focused line's goods (temp/<account set>Image<id>.jpg).
  void ShowLineGoodsPicture();
  // The note of a posted line: edited with right 6007, else shown.
  void EditLineComment();
  void ShowBarcodeEntry(bool focus);
  void edBarCodeKeyDown();

  // ---- look
  void SetRedWord(bool isRed);
  IniFile* GetHeaderLayoutIni();
  void SetupToolButtons();
  void pmBillPopup() override;
  bool UsableTool(const QString& name) const;  // shown and enabled

  // ---- components
  ThjLabeledDateEdit* edBillDate() const { return edBillDate_; }
  ThjLabeledTextEdit* edBillCode() const { return edBillCode_; }
  QLabel* lblFlag() const { return lblFlag_; }
  QGroupBox* shpFlag() const { return shpFlag_; }
  QStatusBar* sbwldw() const { return sbwldw_; }
  QLabel* StatusPanel(int index) const { return panels_[size_t(index)]; }
  QWidget* headerPanel() const { return header_; }
  QWidget* lowerPanel() const { return lower_; }
  QGridLayout* headerGrid() const { return headerGrid_; }
  QGridLayout* lowerGrid() const { return lowerGrid_; }
  QToolButton* TitleButton(const QString& name) const;
  // A hidden title-bar button of a form's own (hint as its text and glyph name).
  QToolButton* AddTitleButton(const QString& name, const QString& hint);
  // Shows the named title-bar buttons from right to left (glyphs from the
  // program's images folder), hides the others; their clicks are unbound.
  void PlaceTitleButtons(const QStringList& order);
  BillHeaderRoles& Roles() { return roles_; }
  bool TwoGrids() const { return twoGrids_; }  // a second line grid (the exchanges)
  const BillHeaderRoles& Roles() const { return roles_; }

 protected:
  // A supplier was picked: its handler and department go into empty
  // editors, its balances and contact line into the status bar.
  void ApplyPickedSupplier(const TSelectInfo& info);
  // After a partner pick, with the picked record; `changed` when it is
  // another partner than the one chosen before.
  virtual void PartnerPicked(const TSelectInfo& info, bool changed) {
    (void)info;
    (void)changed;
  }
  // The last discount rate (YouHuiBiLv) of the partner on a saved, unreversed
  // document of the decl's discountRateSource type.
  void LookUpDiscountRate(qint64 partner);
  // Creates a labeled editor in the header (row, column of the header
  // grid) or, lower true, in the lower panel.
  template <class T>
  T* AddEditor(const QString& name, const QString& caption, const QString& field, const QString& display, int row,
               int col, bool lower = false) {
    auto* e = new T(lower ? lower_ : header_);
    placeEditor(e, name, caption, field, display, row, col, lower);
    return e;
  }
  void placeEditor(ThjLabeledControl* e, const QString& name, const QString& caption, const QString& field,
                   const QString& display, int row, int col, bool lower);
  // The partner balance query of the loaded partner (one row or none).
  bool ReadPartnerBalance(DataSet& ds);
  void FormKeyDown(QKeyEvent* e) override;
  void FormKeyUp(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  // Tab and Enter: the header's visible, enabled editors that take typing,
  // row by row from the left (录单日期 at the end of its row), then the line
  // grid (both grids of a two-grid form), then the panel below the lines.
  bool focusNextPrevChild(bool next) override;
  bool FocusesResultsOnOpen() const override { return false; }
  bool GridKeyPress(int grid, QKeyEvent* e) override;

 public:
  // The widgets Tab and Enter visit, in their order.
  std::vector<QWidget*> TabStops() const;
  // Moves the keys to the other line grid of a two-grid form (Ctrl+Down to
  // the lower, Ctrl+Up to the upper); false on a form with one grid.
  bool FocusOtherGrid(int grid);

 protected:

 private:
  // The parts of the form, each in its own file under form/.
  void buildBase();
  void buildHeaderPanel();   // BillHeaderPanel.cpp
  void placeDateAndCode();
  void fitLabels();
  void buildTitleButtons();  // BillFormMenu.cpp
  void buildColumns(int grid, const std::vector<LineColumnDecl>& columns);  // BillLineEntry.cpp
  void buildBarcodeBox();
  void buildApprovalBar();   // BillApprovalBar.cpp
  void prepareAuditEditors();
  void resetAuditEditors();
  void setRole(bills::Role role, QWidget* w);  // BillHeaderTable.cpp
  void connectRoles();
  void connectPulls();
  void captionTools();
  void enablePulls(bool readOnly);
  // Without right 6016 (not the administrator) the operator is the handler,
  // with his department, both locked.
  void lockOwnHandler();
  void buildStatusBar();     // PartnerBalanceBar.cpp
  void loadPartnerBalance();
  void applyPanelRules();
  void applySplitPayments();  // BillAccountPanels.cpp
  // The number drawn (option 2014), the checks, the save, then `after`;
  // a failure is shown. False when nothing was saved.
  bool saveChecked(bool post, bool prePost, const std::function<void()>& after);
  void closeOrNew();          // BillSaveFlow.cpp
  void focusFirstEditor();
  QByteArray lineSetData(int grid);
  void showFailure(const Error& e);
  double PaidAmount() const;

  BillFormAdapter adapter_{*this};
  BillHostAdapter host_{*this};
  GridLineTable lines_;
  BillHeaderRoles roles_;
  ThjLabeledDateEdit* edBillDate_ = nullptr;
  QLabel* lbRecName_ = nullptr;
  ThjLabeledTextEdit* edBillCode_ = nullptr;
  QToolButton* btnzdbh_ = nullptr;
  QGroupBox* shpFlag_ = nullptr;
  QLabel* lblFlag_ = nullptr;
  QWidget* header_ = nullptr;
  QDate billDateSeen_;  // the document date last committed in its editor
  QDate codeDate_;      // the date the shown number was drawn for
  // Draws the next number of the type for the document's date and shows it.
  void drawBillCode();
  QGridLayout* headerGrid_ = nullptr;
  QWidget* lower_ = nullptr;
  QGridLayout* lowerGrid_ = nullptr;
  QWidget* audit_ = nullptr;
  std::array<ThjLabeledButtonEdit*, 5> edInput_{};
  QWidget* barcodeBox_ = nullptr;
  QLineEdit* edBarCode_ = nullptr;
  QSpinBox* edQty_ = nullptr;
  QStatusBar* sbwldw_ = nullptr;
  std::array<QLabel*, 13> panels_{};
  QHash<QString, QToolButton*> titleButtons_;
  std::unique_ptr<IniFile> headerIni_;
  QString requestKey_;
  // the line dialog and the payment panels are made when first used
  bills::TfrmSelectGoodsFZXX* LineDialog();
  bills::TfrmSelectGoodsFZXX* accountDialog(int type);
  bills::TfrmSelectGoodsFZXX* lineDlg_ = nullptr;
  bills::TfrmSelectGoodsFZXX* payDlg_ = nullptr;
  bills::TfrmSelectGoodsFZXX* freightDlg_ = nullptr;
  qint64 panelsBillId_ = 0;
  std::array<bool, 2> panelsPending_{true, true};
  bool shown_ = false;
  bool handlerLocked_ = false;
  bool twoGrids_ = false;
  int lastFocusedRow_ = -1;
  // The cell a user edit changes while its row is computed, with the value
  // the edit replaced (a refused entry is put back).
  struct UserEdit {
    int row = -1;
    QString field;
    Value before;
  };
  std::optional<UserEdit> userEdit_;
  bool cleaning_ = false;
  bool autoRunning_ = false;
  int keyTaken_ = 0;  // a key whose press ran a line tool: its release runs no hot key
  int settlementDay_ = 0;
  qint64 advanceAccount_ = -1;  // read once
  std::vector<std::pair<QPointer<QWidget>, bills::ShownWhen>> shownRules_;
  bills::FixedPointLines fixed_{lines_};
};

// Registers the form of a document type with the module and caption of the type table.
#define TOVRIN_REGISTER_BILL_FORM_OF_TYPE(billType, Form)                                        \
  TOVRIN_MODULE_REG(::tovrin::RegisterBillForm(billType, [] { return (new Form)->AsBillForm(); }); \
                    ::tovrin::RegisterBillModule(::tovrin::BillTypes().moduleNo(billType),          \
                                                 ::tovrin::BillTypes().caption(billType), billType))

}  // namespace tovrin
