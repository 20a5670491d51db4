#pragma once
// The declaration of a document form: what makes a form's copy of the one
// document template its own. A form states its type, its header editors as
// a table, its line sets, its pulls, its balance and check modes; the
// template (TfrmBillAbstract) builds and runs everything from it.
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "client/bills/BillChecks.h"
#include "client/bills/LineRules.h"
#include "client/bills/SaveRequest.h"
#include "client/bills/form/FormRules.h"

namespace tovrin {

class DataSet;
class TfrmBillAbstract;

// One column of a form's line grid. width < 0: the column is left out.
struct LineColumnDecl {
  QString caption;  // tagged caption
  QString field;
  int band = 1;
  bool editable = false;
  int width = 0;
  enum class Kind { Plain, GoodsButton, StockButton, GoodsExtras } kind = Kind::Plain;
};

namespace bills {

// What a header editor is to the template.
enum class Role {
  None,
  Partner,
  Handler,
  Department,
  Warehouse,     // the incoming (or only) warehouse
  OutWarehouse,  // the warehouse the goods leave (the exchange's outgoing lines)
  Note,
  Summary,
  PayAccount,
  PayAmount,
  DiscountRate,
  DiscountAmount,
  BillDiscount,
  DueDate,
  FreightPartner,
  FreightAccount,
  FreightPayment,
  FreightTotal,
  RemainingLabel,
};

// One row of the header table.
struct HeaderEditor {
  enum class Kind { Picker, Money, Date, Text, Combo, CustomTexts, Label, MultiAccount, Button };
  Kind kind = Kind::Picker;
  Role role = Role::None;
  QString name;
  QString caption;
  QString field;
  QString display;
  QString picker;    // base-data kind of a picker ("gys", "cangku", ...)
  int row = 0;
  int col = 0;
  bool lower = false;  // in the lower panel
  bool add = true;     // the picker offers "add"
  bool all = false;    // the picker offers "全选"
  bool rightsLimited = true;  // the picker lists only what the operator may use
  ShownWhen shown;     // when the editor shows
  QStringList items;   // a combo's items
  // A button's click (Kind::Button), or for Kind::MultiAccount the payment
  // type it opens (1 payment, 2 freight payment) in `accountType`.
  std::function<void(TfrmBillAbstract&)> click;
  int accountType = 1;
  bool clearedOnNew = false;  // a picker without a role that a new document empties
  bool tabStop = true;        // false: a click reaches the editor, Tab and Enter pass it
};
using HeaderTable = std::vector<HeaderEditor>;

// Header rows of one editor each.
HeaderEditor PickerEditor(Role role, const char* name, const QString& caption, const char* field, const char* display,
                          const char* picker, int row, int col, bool lower = false, bool add = true);
HeaderEditor MoneyEditor(Role role, const char* name, const QString& caption, const char* field, int row, int col,
                         bool lower = false);
// A text editor whose text travels under `field`.
HeaderEditor TextEditor(Role role, const char* name, const QString& caption, const char* field, int row, int col);
HeaderEditor ComboEditor(const char* name, const QString& caption, const char* field, const QStringList& items, int row,
                         int col);
// A plain label: its caption, then the value the form shows after it (the
// remaining-amount label without one takes the form's remainingCaption).
HeaderEditor LabelEditor(const char* name, int row, int col, bool lower = true);
HeaderEditor LabelEditor(const char* name, const QString& caption, int row, int col, bool lower = true);
// A date editor and the ten hidden custom texts.
HeaderEditor HeaderDateEditor(const char* name, const QString& caption, int row, int col);
HeaderEditor HeaderCustomTexts(int row, int col);
// A push button of the lower panel at (row, col).
HeaderEditor ButtonEditor(const char* name, const QString& caption, int row, int col,
                          std::function<void(TfrmBillAbstract&)> click);
// "多账户" right of the amount editor of the payment (1) or the freight payment (2).
HeaderEditor MultiAccountButton(const char* name, int accountType);
// The rows with one more condition each.
HeaderTable ShownOnlyWhen(HeaderTable rows, const ShownWhen& when);
HeaderTable Join(std::initializer_list<HeaderTable> parts);

// The standard parts of a header.
// Row 0: the partner under its caption (picker `partnerKind`), handler, department.
HeaderTable PartnerRow(const QString& partnerCaption, const QString& partnerKind);
// The header of a goods document with one partner: PartnerRow, the
// warehouse under its caption (row 1, column 0), TextRow; withDiscount adds 整单折扣.
HeaderTable PartnerHeader(const QString& partnerCaption, const QString& partnerKind, const QString& warehouseCaption,
                          bool withDiscount);
// The warehouse editor of a role at (row, col).
HeaderEditor WarehouseEditor(Role role, const QString& name, const QString& caption, int row, int col);
// Row 2: summary, note, the hidden custom fields.
HeaderTable TextRow();
// 整单折扣 at row 1, column 2 (shown with right 6009 while the discount column shows).
HeaderEditor BillDiscountEditor();
// The due date at row 1, column 1 (field sfkDate).
HeaderEditor DueDateEditor(const QString& caption);
// The payment editors of the lower panel: account (its amount captioned
// after it), "多账户", optionally the discount rate, the discount amount and
// the total after it. The payment editors show with the module's right
// "04", the discount amount and the total after it with the cost right.
HeaderTable PaymentPanel(const QString& accountCaption, const QString& accountKind, bool withRate);

// A header editor a pull fills from the source document.
struct PullTake {
  Role role;
  QString idField;
  QString nameField;
  bool onlyWhenEmpty = false;
};

// A tool that pulls the lines of a posted source document. The tool is
// captioned with the source type's caption.
struct PullDecl {
  QString tool;
  int sourceType = 0;
  std::vector<PullTake> takes;
  bool partnerRequired = true;
  bool takeDiscount = false;
  QString calcField = QStringLiteral("qty");  // "" keeps the pulled lines as they are
  bool hiddenWhenReadOnly = false;            // else disabled
  std::function<void(TfrmBillAbstract&, int row, DataSet& head)> eachLine;
  // A pull of its own instead of the standard one.
  std::function<bool(TfrmBillAbstract&)> run;
  // The header editor that must be chosen before the picker opens, in
  // place of the partner (Role::None: the partner, as partnerRequired says).
  Role requiredRole = Role::None;
  // The picker's extra filter in place of the partner's ";wldw_id=".
  std::function<QString(TfrmBillAbstract&)> filter;
  bool replaceLines = false;  // the pulled lines replace those entered
};

// A pull that runs its own code (captioned from the source type).
PullDecl PullOfItsOwn(const QString& tool, int sourceType, std::function<bool(TfrmBillAbstract&)> run);

// The source fields of the standard takes.
PullTake TakePartner();
PullTake TakeHandler();
PullTake TakeDepartment();
PullTake TakeWarehouse(bool onlyWhenEmpty = false);

// What a line of a grid is: goods with quantities and prices, or an
// account (expense or income type, cash or bank account, fixed asset) with
// an amount.
// Documents: the rows are documents the form settles; the form handles
// that grid itself, the template loads it and sends its rows that name a
// document (s_id).
enum class LineKind { Goods, Accounts, Documents };

// One line grid of a form.
struct LineSetDecl {
  std::function<std::vector<LineColumnDecl>()> columns;  // built with the form (captions from the settings)
  QString queryType;                  // QueryType of the line query ("" the document's lines)
  Role warehouse = Role::Warehouse;   // the header warehouse its lines use
  bool negated = false;               // travels negated in the save request, shown as entered
  bool fourDecimals = false;          // every value held with four decimals
  QString layoutKey;                  // suffix of the grid layout's key
  CalcFamily calcFamily = CalcFamily::FreightAndCost;
  bool batchOnAdd = false;            // the goods picker asks the batch of goods kept by batch
  bool pickBatch = false;             // the batch cell opens the batch picker (goods that leave the stock)
  // A line the goods picker adds takes the goods' cost price in the line
  // set's warehouse as its unit price (goods received at their cost).
  bool costPriceOnAdd = false;
  LineKind kind = LineKind::Goods;
  QString accountPicker;              // account lines: the base-data kind of the account cells
  QString emptyMessage;               // account lines: the refusal when no line names an account
  // Another warehouse of the line set recomputes every line.
  bool recalcOnWarehouse = false;
  // custody-cost lines: the price follows the cost on a quantity change only
  bool custodyPriceOnQtyOnly = false;
  bool qtyDefault = true;  // option 2001 gives an empty quantity 1
  // A warehouse chosen on a line recomputes that line (its stock column,
  // its gift line).
  bool recalcOnLineWarehouse = false;
  // A line the goods or batch picker has just written, before it is computed.
  std::function<void(ILineTable& lines, int row)> picked;
  // Of a form with two grids: whether this grid's prices are checked when
  // posting (unset: as the form's line rules say).
  std::optional<bool> pricesOnPost;
  bool signedAmounts = false;         // account lines: amounts of either sign, a line of 0 not counted
  bool roundOnEdit = false;           // account lines: a typed amount is rounded as money at once
  // The goods picker's warehouse instead of the header's: the goods a
  // partner holds of a custody kind (-1 borrowed in, -2 lent out, -3
  // consigned out, -4 consigned in, -5 at outside processors).
  int pickerWarehouse = 0;
  // A tool the goods cells run instead of the goods picker (lines taken
  // from source documents only).
  QString goodsTool;
  // While promotions run (PromotionsActive), a quantity change of a line
  // brings, refreshes or removes its buy-and-gift line (GiftPromotion.h).
  bool giftPromotions = false;
  // After a unit is chosen on a line and its price read, before the line
  // is computed.
  std::function<void(TfrmBillAbstract&, int row)> unitChosen;
  // A line filled without a price (the line import) takes the cost of one
  // unit of what the partner holds of the picker's custody as its price.
  bool custodyPriceOnAdd = false;
  // A double click on the quantity cell opens the multi-unit quantity entry
  // (off: only a double click inside the quantity's editor does).
  bool auxQtyOnDoubleClick = true;
  // A double click on the price opens the price choice (off: prices are
  // not chosen, they follow the row calculation).
  bool choosePrice = true;
  // A double click on the price cell (not inside its editor) opens the price
  // choice too (off: only inside the editor, or F6).
  bool priceCellDoubleClick = true;
  // A double click inside the quantity or price editor opens the
  // multi-unit entry or the price choice (off: it does nothing there).
  bool editorDoubleClicks = true;
  // The price editor's double click opens the price choice only for who
  // sees costs (right 6003) besides the right to change prices.
  bool pricePageNeedsCostRight = false;
  // The goods picker prices picked goods at the document's date (off: at
  // the login date).
  bool pickerBillDate = true;
  // The goods picker is given the partner (off: partner 0, goods handed
  // out from the stock whoever the partner).
  bool pickerPartner = true;
  // The header picker whose record is the goods picker's partner in place
  // of the partner role's (the promotion's customer or customer class).
  QString pickerPartnerFrom;
  // The document type the goods picker lists and prices goods for (0: the
  // form's own; the entry editors, which have none, pick as the purchase
  // receipt does).
  int pickerType = 0;
  // The cell whose button opens the batch picker (the batch adjustment's
  // old batch "ph_") and the cells a pick leaves as they were (its new
  // batch values, typed before the old batch was corrected).
  QString batchCell = QStringLiteral("ph");
  std::vector<QString> keptOnBatchPick;
  // The header warehouse whose stock the stock column shows (None: the
  // line's cost warehouse).
  Role stockColumnRole = Role::None;
  bool zeroPriceFromDiscounted = false;  // a line without a price takes it from its discounted price or amount
  // The line popup offers "赠品(&F4)" while this grid is in use (off: only
  // F4 and the gift cell make a gift line here).
  bool giftInPopup = true;
  // A line whose warehouse cell the user emptied takes the grid's header
  // warehouse when the focus leaves it (off: it loses its own warehouse).
  bool blankedWarehouseTakesHeader = false;
};

// What the checks before posting look at.
enum class PrePostCheck {
  Standard,       // credit, prices and the handler's limits
  OutgoingStock,  // the stock the goods leave
  None,           // nothing is checked (the orders)
  // The stock documents: lines without a cost price take the server's, or
  // one typed by who sees costs (right 6003).
  CostsOnly,
  // The consignment-out shipment's: the real and virtual stock of each
  // goods and warehouse (the lines summed, batches together), then, only
  // while the system works with negative stock, the costs: the server's,
  // else one typed by whoever posts.
  StockAndCosts,
  // The real and virtual stock checks, then, only while the system works
  // with negative stock, the costs: the server's, else one typed by whoever
  // posts (the other issue, the assembly).
  StockThenCostsIfNegative,
  // The discounted prices of goods sold against the latest purchase price,
  // the stock cost and the lowest sale price (SalePriceChecks.h).
  SalePrices,
};

}  // namespace bills

struct BillFormDecl {
  int billType = 0;
  QString fallbackTitle;                 // when the type table has no caption
  std::vector<int> features;             // page feature bits
  bills::MoneySide moneySide = bills::MoneySide::Pays; // the company pays (Lendtotal) or receives (dbtotal)
  bool payableSide = true;               // status bar: payables (yftotal) or receivables (ystotal)
  std::array<QString, 6> statusCaptions{QStringLiteral("上次应付"), QStringLiteral("本次应付"),
                                        QStringLiteral("累计应付"), QStringLiteral("上次预付"),
                                        QStringLiteral("本次预付"), QStringLiteral("累计预付")};
  bool checkBeforeDraft = true;          // CheckBeforePost also before a draft save
  bool dueDateKeptOnNew = false;         // a new document keeps the due date shown before (the orders)
  bool departmentKeptOnNew = false;      // a new document keeps the department shown before
  bool giftLinesTakeUnits = false;       // the unit and quantity choosers open on gift lines too (the orders)
  bool barcodeEntry = true;              // the barcode box (F7, option 2067)
  bool priceKey = false;                 // F6 opens the focused line's price page (right 6009)
  bool auxQtyKey = true;                 // F5 opens the focused line's quantity page
  bool handlerPickSkipsDepartment = false;  // a handler picked takes the department out of the Tab order
  bool numberRequiredOption = true;      // option 2016 requires a document number
  bool presetsSingleWarehouse = true;    // the only warehouse the operator may use is preset into the header's
  // The only warehouse the operator may use goes into the outgoing
  // warehouse too (the exchange), not only into the incoming one.
  bool singleWarehouseBothSides = false;
  bills::LineCheckRules lineRules;
  // Without right 6009 only quantities, goods, warehouses, batches and texts
  // of a line can be edited (forms whose prices need no such right: off).
  bool editingNeedsPriceRight = true;
  // A system option that, when on, lets the handler picker list every
  // employee, whatever the operator's data rights (0: none).
  int handlerPickerAllOption = 0;
  QString totalColumn = QStringLiteral("taxTotalSum");  // the column summed into "total" ("" none is sent)
  QString accountQueryKey = QStringLiteral("付款账户");  // the accounts the payment panels list
  QString secondAccountQueryKey;  // those of the second panel (expenses, freight); "" as the first
  QString remainingCaption = QStringLiteral("优惠后金额：");  // the remaining-amount label before its amount

  bills::HeaderTable header;
  std::vector<bills::LineSetDecl> lineSets;
  std::vector<bills::PullDecl> pulls;
  bills::BalanceMode balance = bills::BalanceMode::Payable;
  std::vector<int> hiddenStatusPanels;   // status panels this form never shows
  bills::ShownWhen advancePanels;        // when the advance panels (6..11) may show
  bills::PrePostCheck prePost = bills::PrePostCheck::Standard;
  bills::ShownWhen lowerPanel;           // when the lower panel shows (besides having editors)
  bills::Option warehouseRequired{};     // the header warehouse is required only with this option
  bool warehouseBeforeDepartment = false;  // the header warehouse is checked before the department
  bool discountCeiling = true;           // the operator's discount ceiling applies
  int discountRateSource = 0;            // the type whose last discount rate a partner pick takes (0 none)
  bool partnerChangeDropsSources = false;  // another partner: the lines lose their source keys
  bool partnerPickOnClick = false;         // a click into the partner editor opens its picker
  // Captions of tools besides the pulls' (tool, caption).
  std::vector<std::pair<QString, QString>> toolCaptions;
  // Tools shown only while their rule holds.
  std::vector<std::pair<QString, bills::ShownWhen>> toolRules;
  // Tools of the form's own (tool, click): shown, enabled while the form is
  // not read-only, captioned by toolCaptions.
  std::vector<std::pair<QString, std::function<void(TfrmBillAbstract&)>>> toolClicks;
  bool paymentEitherSign = false;        // money may go either way (the exchanges)
  // After a line is computed, before the balance is shown (header totals
  // that follow the lines).
  std::function<void(TfrmBillAbstract&)> afterCalc;
  // The expense total (the editor of Role::FreightPayment) is deducted from
  // what the document moves on the partner's balance.
  bool expensesDeducted = false;
  // The one receipt or payment account goes with the document only while its
  // amount is above 0 (else the multi-account rows with amounts do).
  bool singleAccountOnlyWithAmount = false;
  // Checks of the form's own header, after the template's (raise CheckFailure).
  std::vector<std::function<void(TfrmBillAbstract&)>> headerChecks;
  // The same between the template's header checks and the lines.
  std::vector<std::function<void(TfrmBillAbstract&)>> beforeLineChecks;
  // The notice when the document to open is no longer there.
  QString missingText = QStringLiteral("你要打开的单据无效,有可能此张订单已被删除或修改！");
  // Editors (by component name) required right after the partner.
  std::vector<QString> requiredAfterPartner;
  // The warehouse of Role::OutWarehouse is required right after the lines' one.
  bool outWarehouseRequired = false;
  bool linesMatchPayment = false;        // the lines must add up to the payment (transfers)
  // false: the form keeps no document (no number, date, approval or status bar;
  // nothing is numbered)
  bool keepsDocument = true;
  // a unit chosen for a line brings the unit's price (else the price stays)
  bool unitReprices = true;
  // The print carries the saved document's account rows as two further
  // tables, under the captions of the payment and the expense account.
  bool printsAccountRows = false;
  // The balance bar takes the lines' total as summed, not rounded as money.
  bool balanceTotalExact = false;
  // The header request carries the operator's filter ("zyStr") beside the id (off: the id alone).
  bool headerOperatorFilter = true;
};

}  // namespace tovrin
