#pragma once
// The report pages as declarations. A statistics page (class levels, list
// display, quick find, a quantity combo, a drill-down into its ledger) and a
// ledger page (document lines, a red-document combo, opening documents) are
// each one class of the framework (TfrmQReport, TfrmQLedger) driven by a
// declaration of this header; the filter dialog (TfrmSelectItems) by the
// page's FilterDecl. Everything here is screen-free: the parameter lists a
// page sends, the dialog's fragments and the column captions are functions
// of the declaration and the page's state, tested as tables.
//
// Decisions where the page descriptions disagree (docs/ARCHITECTURE.md):
// - exit and back: each page declares which of the three rules its exit
//   button follows (ExitRule); all of them close the page in list mode and
//   on an empty level;
// - an empty picker, of the dialog or of the strip, sends its key as "0"
//   (";id=0;issub=1;Other=1", ";id=0;issub=1"; KeyOrZero), never ";id=;...",
//   except on the pages whose dialogs send a picker naming no record with
//   the empty id (FilterDecl::blankKeys: ";id=;issub=1;Other=1");
// - the ledger keeps the opener's last list with the row's dimension key
//   replaced, and every query sends that list plus its own QueryType and
//   filter; what the server returns is never sent back;
// - the filter dialog checks the dates before it stores them, and the
//   document boxes after (a refusal for the boxes keeps the stored dates);
// - a cost figure is masked without right 6003 whether or not its
//   declaration carries the "Cost" tag; a price column has no footer sum.
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "client/common/pages/PageRules.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/RowFigures.h"
#include "common/Money.h"
#include "common/ParamList.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::queries {

// ---------------------------------------------------------------- dimensions
enum class Dim { Partner, Employee, Warehouse, Department, Goods };
inline constexpr int kDimCount = 5;

struct DimInfo {
  QString key;           // parameter key: "wldwStr", "zyStr", "ckStr", "bmStr", "GoodsStr"
  QString pickerKind;    // base-data kind of the dialog's picker: "wldw", "zhiyuan", ...
  QString treeKind;      // QueryType of PX_Get_TreeView: "WLDW", "ZY", "CK", "BM", "SP"
  QString nameField;     // the row's name: "dw_dwqm", ..., "sp_spqm"
  QString label;         // title-strip label: "lbwldw", "lbzy", "lbck", "lbbm", "lbsp"
  QString labelCaption;  // "往来单位：", "内部职员：", "仓库：", "部门：", "商品："
  QString allText;       // "全部单位", "全部职员", "全部仓库", "全部部门", "全部商品"
  QString noun;          // "单位", "职员", "仓库", "部门", "商品"
  QString quickFind;     // quick-find editor: "edwldw", ..., "edgoods"
};
const DimInfo& Info(Dim d);
// The dimensions in the order of the parameter list.
const std::vector<Dim>& AllDims();

// ---------------------------------------------------------------- filter dialog
struct PickerDecl {
  QString name;     // "eddw0"
  QString caption;  // "单位全名"
  Dim dim;
  QString kind;          // the base-data kind when not the dimension's ("area")
  QString label;         // the title-strip label when not the dimension's ("lbckrk"; a token picker: none unless given)
  QString labelCaption;  // its caption ("入库仓库："), also of the dimension's own label when not its standard one
};

// A picker whose key travels as a token of its own after its dimension's
// fragment (";rukuck=" + key), instead of making the fragment.
struct KeyToken {
  QString picker;             // the picker's name
  Dim dim;                    // whose key it joins
  QString token;              // ";rukuck="
  bool positiveOnly = false;  // only when the key is a positive number (an area: ";dqid=")
  bool inFilter = false;      // the token travels in filter (after the page's own tokens) instead
};

// A state box of the dialog ("订单状态") that the page mirrors in its strip.
struct StateBox {
  QString caption;
  QStringList items;
  int start = 0;
  bool redCaption = false;  // the caption drawn in red (the order state of the order dialogs)
};

// A text editor of the dialog whose trimmed text travels in filter after its token (";ph="), escaped.
struct TextDecl {
  QString name;          // "edph3"
  QString caption;       // "批    号"
  QString token;         // ";ph="
  QString label;         // the title-strip label showing the text ("lbph"; empty: none)
  QString labelCaption;  // "批号："
  QString start;         // the editor's text when the dialog is made ("0.5")
  bool number = false;   // the text must read as a number ("请输入" + the caption otherwise)
  bool asTyped = false;  // the text travels with its blanks
};

struct FilterResult;

// The filter dialog's "保存时间条件": every OK of a dialog with dates stores
// the box's state as the shared setting and, when it is ticked, the dates
// as the shared default range.
enum class KeepDatesBox {
  Shown,           // shown, ticked from the shared setting at every showing
  HiddenShared,    // hidden, still ticked from the shared setting, so the dates are kept as it says
  HiddenUnticked,  // hidden and never ticked: OK keeps the default range and turns the setting off
  AfterFirstOk,    // hidden until the first confirmed OK (acting with the shared setting), shown from then on
};

struct FilterDecl {
  QString pageCaption;           // the hidden tab's caption (the page title)
  QSize size;                    // client area before fitting
  std::vector<PickerDecl> pickers;
  // The page's labels of the pickers in this order of their dimensions
  // (empty: the pickers' order).
  std::vector<Dim> labelOrder;
  std::vector<int> docTypes;     // document boxes (ticked at start), in list order; captions from the type table
  QString fixedDocList;          // djStr when the dialog has no boxes ("(5,6,37,46,7)")
  bool noDates = false;          // neither dates nor year (the stock at present)
  bool yearOnly = false;         // a year (查询年度, 2000 to 3000, kept by the dialog) instead of the dates
  std::vector<KeyToken> tokens;  // in the order they are sent
  // Fragments of dimensions without picker, kept whatever the dialog holds (";Other=1").
  std::vector<std::pair<Dim, QString>> fixedFragments;
  StateBox states;               // none without items
  // A picker narrows only to a chosen record: ";id=" + key + ";issub=1" for
  // a positive key, else ";Other=1" (instead of PickerFragment).
  bool chosenOnly = false;
  // How the dialog shows "保存时间条件" (KeepDatesBox).
  KeepDatesBox keepDates = KeepDatesBox::Shown;
  // The dates and "保存时间条件" take the shared values once, for the first
  // showing; later showings keep what the dialog last held.
  bool datesOnce = false;
  // "保存时间条件" stands in the button bar, left of OK, instead of under the dates.
  bool keepDatesInButtonBar = false;
  std::vector<TextDecl> texts;   // text editors after the pickers
  // OK is refused ("至少选择一个条件") while every picker is empty and every text blank.
  bool needsCondition = false;
  // A picker that must name a record ("请选择" + its caption otherwise; none: every picker may stay empty).
  QString requiredPicker;
  // The picker that takes the focus whenever the dialog shows (empty: the first control).
  QString focusPicker;
  // A second date range "对比时间段" (not checked), sent in filter as
  // ";BeginDate_=" and ";EndDate_=".
  bool comparison = false;
  // A token sent in filter with the day after the end date ("yyyy-MM-dd"),
  // the bound the stock at that date is read before (";Date="); none: not sent.
  QString dayAfterEndToken;
  // Only the end date is asked ("截至时间"); the begin date is kEarliestDate
  // and never becomes the shared default.
  bool endDateOnly = false;
  // The dates are taken as they are: no range check, and 保存时间条件's
  // state is not written back (the sheets of the dealings dialog).
  bool datesUnchecked = false;
  // The title of the dates' group (empty: "选择时间").
  QString datesCaption;
  // A button left of OK that opens an empty entry of the page's kind
  // (shown while the operator holds `right`, a module or module + sub
  // code, or with `sub` the module and its sub right); the dialog then
  // closes as cancelled.
  struct NewButton {
    QString caption;
    QString right;
    std::function<void()> open;
    QString sub;
  } newButton;
  // A refusal of the page's own over what OK would give (empty: it passes),
  // after the dates and boxes.
  std::function<QString(const FilterResult&)> refusal;
  // A picker naming no record (empty, or 0 for all) travels with the empty
  // id (";id=;issub=1;Other=1", the strip's ";id=;issub=1") instead of 0.
  bool blankKeys = false;
  bool sendsDates() const { return !yearOnly && !noDates; }
  const KeyToken* tokenOf(const QString& picker) const;
};

// What a confirmed dialog yields (and what it holds before the first OK).
struct FilterResult {
  QString fragments[kDimCount];  // by Dim; the page's own dimension stays empty
  QString docList;               // djStr
  QString filterTokens;          // the key tokens that travel in filter
  QString begin, end;            // "yyyy-MM-dd"
  QString begin_, end_;          // the comparison period
  int year = 0;                  // the year of a year-only dialog
  QString keys[kDimCount];       // the pickers' key texts ("0" none)
  QString names[kDimCount];      // the pickers' display texts
  QStringList pickerKeys, pickerNames;  // by picker, in the declaration's order (token pickers too)
  int state = 0;                 // the state box's index
  QStringList texts;             // the text editors' trimmed texts, in the declaration's order
  QString& fragment(Dim d) { return fragments[int(d)]; }
  const QString& fragment(Dim d) const { return fragments[int(d)]; }
};

inline const QString kEarliestDate = QStringLiteral("1800-01-01");

// Before the first OK: only the department fragment, ";Other=1".
FilterResult InitialFilter();
// The fragment of a picker: ";id=" + key + ";issub=1;Other=1" (key "0"
// when empty; with blank, empty when it names no record: SentKey).
QString PickerFragment(const QString& key, bool blank = false);
// A picker's key as it travels: KeyOrZero, or with blank the empty text
// for a key that names no record (empty or 0).
QString SentKey(const QString& key, bool blank);
// The document list of the ticked boxes: " (" + each code + "," + "0) ";
// empty when nothing is ticked (the dialog refuses it).
QString DocTypeList(const std::vector<int>& ticked);
// The refusals of a confirmed dialog, empty when it passes. The dialog checks the dates first (DatesRefusal), then stores them (with
// 保存时间条件 ticked), and only then the document boxes (DocBoxRefusal).
QString DatesRefusal(const FilterDecl& decl, const QDate& begin, const QDate& end);
QString DocBoxRefusal(const FilterDecl& decl, const std::vector<int>& ticked);
// The refusal of a dialog that needs a condition, after the dates: every
// picker key empty or 0 and every text blank (empty when it passes).
QString ConditionRefusal(const FilterDecl& decl, const QStringList& keys, const QStringList& texts);
// The filter tokens of the text editors: each token + the escaped text.
QString TextTokens(const FilterDecl& decl, const FilterResult& r);
// The refusal of a required picker whose key (by picker, in the declaration's
// order) is not a positive number: "请选择" + its caption; empty when it passes.
QString RequiredPickerRefusal(const FilterDecl& decl, const QStringList& keys);
// The document types a document list names (" (1,2,0) " gives 1 and 2).
std::vector<int> DocTypesOf(const QString& docList);
// The result of a dialog that passed: keys and names by picker, the ticked boxes.
// A page without a dimension of its own gives no pageDim: every picker makes its fragment.
FilterResult ConfirmFilter(const FilterDecl& decl, std::optional<Dim> pageDim, const QStringList& keys,
                           const QStringList& names, const std::vector<int>& ticked, const QString& begin,
                           const QString& end);
// A picker's title-strip label and caption (empty: none) and the text it
// shows for a result: the display text for a positive key, else the
// dimension's "全部..." text.
std::pair<QString, QString> PickerLabel(const PickerDecl& p, const FilterDecl& decl);
QString PickerLabelText(const FilterDecl& decl, const FilterResult& r, size_t picker);

// ---------------------------------------------------------------- columns
struct ColumnDecl {
  QString caption;  // with caption tags
  QString field;
  int width = 100;
  int shownByOption = 0;  // a system option that must be on for the column to show (0: none)
  QString shownByRight;   // a sub right "module:sub" that must be held for the column to show (empty: none)
  // A base field's caption code ("1003" + "47"): the caption is `caption`'s
  // tags followed by that field's current caption (empty: caption as it is).
  QString baseCaption;
  // An amount whose field is named like a cost figure (thTotal) but is not
  // one here (a customer's return at its price): shown without the cost right.
  bool notCost = false;
  // The tags as written: a unit cost shown in the money format with a footer
  // sum (the framework otherwise takes a field named ...price as a price).
  bool tagsAsWritten = false;
};
// The caption the framework gives the grid: a cost figure always carries
// "Cost" (unless costByField is false: only its tags say), a price column
// (tagged P, or a field named ...price) never a footer sum and never the
// money format.
QString FrameworkCaption(const QString& taggedCaption, const QString& field, bool costByField = true);
bool IsCostField(const QString& field);

// Columns read from the server once, when the page is made: one per
// record of the answer (id, fullname) in its order,
// captioned the tag + its fullname, on "Total" + its id, 70 wide. From a
// statement (sql) or a procedure with QueryType and kmStr the operator.
struct ServerColumns {
  QString sql;
  QString proc, queryType;
  QString tag = QStringLiteral("[%SUM%M%]");
  bool on() const { return !sql.isEmpty() || !proc.isEmpty(); }
};
// The columns of the records of a server answer.
std::vector<ColumnDecl> ServerColumnDecls(const ServerColumns& decl, const DataSet& rows);

// A ledger grid: plain columns and the standard column sets in order.
// WarehouseSide: one side's warehouse code and name of a two-warehouse line,
// the column's caption the side ("入库") and its field the prefix ("rk_").
enum class ColumnSet { None, Goods, Warehouse, Partner, Department, Employee, WarehouseSide };
struct LedgerItem {
  ColumnSet set = ColumnSet::None;
  ColumnDecl column;
  int band = 1;
};

// ---------------------------------------------------------------- pages
struct GroupDecl;  // SelectionGroups.h

// How a page's query shows while it runs: the progress window, and the
// grid emptied before the request. A grid not emptied first keeps its rows
// until an answer came, so a failed request leaves them shown (and the
// page's dataset as it was); an emptied grid stays empty after a failure.
struct QueryLoad {
  bool progress = true;
  bool emptiesGrid = true;
  bool operator==(const QueryLoad&) const = default;
};
// The standard query: the progress window over an emptied grid.
inline constexpr QueryLoad kProgressEmptied{true, true};
// No progress window and the rows shown until the answer replaces them.
inline constexpr QueryLoad kQuietKeepingRows{false, false};
// No progress window over an emptied grid.
inline constexpr QueryLoad kQuietEmptied{false, true};
// The progress window over the rows shown until the answer replaces them.
inline constexpr QueryLoad kProgressKeepingRows{true, false};

// How the exit button of a page over class levels chooses between going
// up one level and closing the page; each page declares its rule.
enum class ExitRule {
  // Up while not in list mode and the answer's current row has a parent
  // class (par_id not 0); else it closes, so an empty level closes the page.
  ResultRow,
  // Closes in list mode or without rows; else up when the focused row's
  // par_id is not 0, and closes when it is 0.
  FocusedRow,
  // Closes in list mode, without rows or at the top level (class 0); else up.
  ClassLevel,
};
// What the rule reads of the rows shown: their count and the par_id of the
// answer's current row and of the focused row.
struct ExitRows {
  int count = 0;
  qint64 currentParent = 0;
  qint64 focusedParent = 0;
};

// A ledger's opening and running balance: the balances before the begin
// date come from the server's stock balance function in one statement, one
// call per key; then, line by line in the order sent, the running quantity
// takes the line's quantities, the running amount its amount and the
// running cost its cost (all as signed by the server), and the average is
// amount / quantity in four decimals where the quantity is not 0.
struct LedgerBalance {
  QStringList openingKeys;   // the function's keys: quantity, amount and cost ("qty", "total", "Costtotal"); none: no balance
  Dim scope = Dim::Warehouse;  // whose id is the function's last argument (0: all)
  bool scoped = true;        // false: the last argument is 0 whatever the kept list names
  bool perGoods = true;      // the goods id of the kept GoodsStr is the function's goods (else 0: a partner's balance)
  QStringList qtyFields;     // the line's signed quantities ("Qty", "Qty_")
  QStringList outQtyFields;  // quantities the line takes out, as positive figures ("ckqty")
  // A line is a receipt or an issue: a receipt quantity above 0 is added
  // and then the issue is not read; else the issue quantity is taken out
  // (the warehouse detail). Otherwise every line adds its quantities and
  // takes out its issues.
  bool receiptOrIssue = false;
  QString amountField;       // the line's signed amount ("costtotal")
  QString stockQty = QStringLiteral("stockqty");      // the running quantity's column
  QString stockTotal = QStringLiteral("stocktotal");  // the running amount's column
  QString stockPrice;        // the average's column (none: no average)
  QString costField;         // the line's signed cost ("costTotal"; none: no running cost)
  QString stockCost = QStringLiteral("StockCostTotal");  // the running cost's column
  // The line's amount split by its sign: above 0 into `increase`, else its
  // absolute value into `decrease` (0 too); none: not split. With
  // stockTotal the amount field itself, the cell then shows the balance.
  QString increase, decrease;
  QString openingLabel = QStringLiteral("lbQty");       // the strip label of the opening figure
  QString openingCaption = QStringLiteral("此前余量：");  // its caption
  bool openingShowsAmount = false;  // lbQty shows the opening amount (a partner's "此前余额：")
  QString amountCaption;     // the opening amount's strip label lbye, shown with the cost right (none: not shown)
  bool on() const { return !openingKeys.isEmpty(); }
};

// A price the page derives from a row's figures: price := |RoundPrice(amount
// / n)| with n the sum of the quantity fields, where n is not 0 and (with
// whenAmount) the amount is not 0; otherwise the cell keeps the server's value.
struct DerivedPrice {
  QString price, amount;
  QStringList qty;
  bool whenAmount = true;
  bool fixedPoint = false;  // the quotient in four-place fixed point (else a double quotient)
};
// The derived value, none where the cell keeps its value (values in four-place decimals).
std::optional<double> DerivePrice(const DerivedPrice& rule, Money amount, Money qty);


class TfrmQLedger;
struct LedgerDecl {
  QString title;             // "进货明细账本"
  PageFeatureSet features = 0;
  QString proc;              // "PX_Get_JHMXZB"
  QString queryType;         // "JHMXZB"
  int stripHeight = 0;       // the condition strip's height; 0: as its contents need
  std::vector<LedgerItem> grid;
  QString warehouseCaption;  // the warehouse label's caption ("仓    库：" or "仓库：")
  QString goodsCaption = QStringLiteral("商    品：");  // the goods label's caption
  bool margin = false;       // ml := total - costtotal where not 0
  // price and costPrice from total and costtotal over Qty + Qty_ (also for a zero amount)
  std::vector<DerivedPrice> prices = {{"price", "total", {"Qty", "Qty_"}, false},
                                      {"costPrice", "costtotal", {"Qty", "Qty_"}, false}};
  // The labels in place of the warehouse label (name, caption), copied from the opener.
  std::vector<std::pair<QString, QString>> warehouseLabels;
  // Asks for its dates ("请选择制单日期") when opened and on 查询, and sends
  // them as BeginDate and EndDate; otherwise it keeps the opener's dates.
  bool asksDates = false;
  // The date-range dialog's caption and title when it asks for its dates.
  QString datesCaption = QStringLiteral("请选择制单日期");
  QString datesTitle = QStringLiteral("制单日期");
  LedgerBalance balance;
  QString docList;           // djStr of its own instead of the opener's (the stock ledger's types)
  bool derivePrices = true;  // price := |total / (Qty + Qty_)| per line; else the server's prices stay
  QueryLoad load;            // the progress window and the grid emptied first, or not
  // A conditions dialog of the ledger's own (the warehouse detail's
  // warehouse, goods and dates): RunQuery(true) and 查询 ask it (an opener
  // may preset its pickers), and `conditions` turns its result into the
  // kept list and the labels. None: the opener's list.
  const FilterDecl* dialog = nullptr;
  std::function<void(TfrmQLedger& page, const FilterResult& result)> conditions;
  // The title-strip labels (name, caption) instead of the standard ones
  // (lbDate, lbwldw, lbzy, the warehouse labels, lbsp, lbbm).
  std::vector<std::pair<QString, QString>> labels;
  // Texts labels show until an opener fills them (name, text): ("lbbm", "全部部门").
  std::vector<std::pair<QString, QString>> labelStarts;
  bool redCombo = true;      // "过滤红冲" shown (hidden: its index stays 0)
  bool filterRow = true;     // the grid's filter row shown
  // The red combo's own caption and items (the claim status "领用状态"), its
  // first index, and whether a change is stored under the page title.
  QString redCaption;
  QStringList redItems;
  int redStart = 0;
  bool redStored = true;
  // The opener's filter stays and ";isred=" + the combo's index follows it.
  bool redAfterFilter = false;
  // The opener's row travels in filter as rowToken + its id before ";isred="
  // (the one document of a row: ";bill_id="), the opener's list kept whole;
  // none: the row's id replaces its dimension key (LedgerBase).
  QString rowToken;
  // The opener hands over its row alone: the ledger starts from the
  // operator's scopes (RowOnlyBase), and filter is the row token and the id
  // without ";isred=" (the invoices of one document or line).
  bool rowOnly = false;
  // A label the opener's row fills (name, the row's field): ("lbdjcode", "code").
  std::pair<QString, QString> rowLabel;
  // Rows of another kind than document lines (a commission's goods or
  // brackets): no red-document combo, the opener's filter stays, and the
  // page derives `figures` instead of the prices.
  bool keepsFilter = false;
  RowFigures rowFigures;
  // More labels the opener's row fills (name, the row's field).
  std::vector<std::pair<QString, QString>> rowLabels;
  QString rowIdField = QStringLiteral("id");  // the opener's field whose value is the row's id
  // After saves elsewhere the ledger asks again when it comes back.
  bool requeryAfterSaves = false;
  // A row's own drill-down (明细账本 and a double click instead of the
  // document): the ledger keeps the list this page sent with the key of
  // `drillDim` replaced by the row's `drillId` (LedgerBase) and shows the
  // row's `drillName` in the dimension's label.
  const LedgerDecl* drill = nullptr;
  Dim drillDim = Dim::Goods;
  QString drillId, drillName;
};

// A captioned band of columns after the page's own columns (the months of a year).
struct BandDecl {
  QString caption;
  std::vector<ColumnDecl> columns;
  ServerColumns accounts;  // columns from the server before `columns`
};

struct StatsDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  QString proc;
  QString queryType;            // empty: no QueryType line
  int stripHeight = 0;          // the condition strip's height; 0: as its contents need
  Dim dim = Dim::Goods;         // the rows and the tree
  QString dimPrefix;            // before ";czy_id=" in the dimension key (";type=0" on partner pages)
  QString treePrefix;           // the same in the tree request
  QString treeSuffix;           // the tree key after the operator (empty: ";TreeView=1"; ";sptype=0;TreeView=1")
  bool treeKeyOnly = false;     // the tree request carries QueryType and the tree's key alone
  QString treeKind;             // the tree's QueryType (empty: the dimension's, "SP", "WLDW", ...; "zy")
  QString listRefusal;          // the list display's refusal on a member row (empty: the dimension's noun in it)
  bool amountCombo = false;     // "过滤金额" with 金额 texts instead of "过滤数量"
  QStringList comboItems;       // the combo's own items ("数量大于0"); empty: the standard ones
  QString comboCaption;         // the combo's own caption ("过滤"); empty: the standard one
  QString comboToken = QStringLiteral(";qty=");  // what its index travels after in filter (";totalType=")
  int comboStart = 0;           // the combo's index when the page opens
  bool comboStored = true;      // a change writes the index under the page title
  QString comboName;            // the combo's component name (empty: "cbqty")
  bool comboQueriesAlways = false;  // a change asks again also before the page was first activated
  std::vector<ColumnDecl> columns;  // after the dimension's column set
  // The dimension's columns of the page's own in place of its standard set
  // (after the hidden keys of the levels); empty: the standard set.
  std::vector<ColumnDecl> dimColumns;
  std::vector<BandDecl> bands;      // after the columns, each band of its own
  FilterDecl filter;
  const LedgerDecl* ledger = nullptr;  // drill-down (明细账本); none: a leaf row does nothing
  ReportOrder order = ReportOrder::ShowFirst;
  QString filterSuffix;         // sent in filter after ";qty=" + index (";ListType=0")
  QString filterKey = QStringLiteral("filter");  // the name the filter travels under ("Filter")
  // A second combo of the strip (none without a name): its index follows in
  // filter after its token; a change queries again.
  struct Choice {
    QString name;               // "cbdjzt"
    QString caption;            // "订单状态"
    QStringList items;
    QString token;              // ";djIsOver="
  } choice;
  // Member bands: with a group kind the page asks for a saved selection
  // group (TfrmSelectGroup) and shows one band per member (quantity "Qty" +
  // id, amount "Total" + id) and the band "合计" (SumQty, SumTotal); the
  // members travel in their dimension's key as ";selectid=(..,0);isSub=1"
  // and the group in filter as ";agroupid=" + id.
  const GroupDecl* group = nullptr;
  // The member bands and "agroupid" follow the group dialog as it stands at
  // every query, the ticks and group of a cancelled "我的查询" included;
  // otherwise the group and members the dialog's last OK saved.
  bool groupAsTicked = false;
  // Conditions on the page only (the balances): no filter dialog, no dates,
  // no document types; the other keys carry the operator alone.
  bool pageConditions = false;
  // With pageConditions: the request carries QueryType, filter, the
  // dimension's key and the strip picker's key alone, in that order (no
  // other scopes, no kmStr).
  bool pageKeysOnly = false;
  // Each level remembers its focused row; going back to it focuses that row.
  bool levelRows = false;
  QString quickFindCaption;     // empty: "快速查找" + the dimension's noun + "(Tab)"
  bool noQuickFind = false;     // the quick-find editor stays hidden
  bool zerosShown = false;      // zero amounts read 0.00 (the answer as it stands), not blank
  // A picker of the page's own dimension: a positive key chosen in the
  // dialog of this query sends that member or class (";id=" + key) for this
  // query instead of the level.
  bool pickedMemberNarrows = false;
  // A picker of the page's own dimension: while the dialog's key is a
  // positive number, every query sends the picker's fragment in place of
  // the level (until the dialog is changed).
  bool pickedMemberStays = false;
  // A member row's drill-down other than a ledger declaration (the partner
  // or employee detail ledger): the row's id and name.
  std::function<void(qint64 id, const QString& name)> openMember;
  // Tools of a member row opening another page for it (往来对账): shown
  // while the operator holds the module; nothing on an empty grid (nor,
  // with leafOnly, on a class row). The tool gets the row's id and name.
  struct RowTool {
    QString tool;     // "btnqzwc"
    QString caption;  // "往来对账"
    QString module;   // the module rights that show it, all of them ("300605", "300606,300607")
    std::function<void(qint64 id, const QString& name)> run;
    // A tool that also gets the page's last dialog result (instead of run).
    std::function<void(qint64 id, const QString& name, const FilterResult& filter)> runFiltered;
    bool leafOnly = false;
    QString subRight;  // a sub right of the page that shows it (empty: none asked)
    const LedgerDecl* ledger = nullptr;  // opens this ledger of the row as 明细账本 opens the page's own
  };
  std::vector<RowTool> rowTools;
  QString printRight = QStringLiteral("01");  // the sub right of 打印
  bool printShownOnly = false;  // the print takes the printed columns only while they are shown
  QString ledgerRight;          // the sub right of 明细账本 (empty: none asked)
  RowFigures rowFigures;        // what the page derives from each row after a query (after the prices)
  bool noCombo = false;         // no quantity combo: filter starts with the suffix
  // A check box of the strip whose state (0 or 1) follows in filter after its
  // token; read from the configuration file when the page is made, written
  // back and queried again on every click once the page was activated.
  struct Flag {
    QString name;               // "cbfudongticheng"
    QString caption;            // "浮动提成"
    QString section, key;       // the configuration file's section and key
    QString token;              // ";fudongticheng="
  } flag;
  // The dates through the date-range dialog (its caption and title) instead
  // of a filter dialog; djStr is filter.fixedDocList. A cancel changes nothing.
  struct DateRange {
    QString caption, title;
    bool on() const { return !caption.isEmpty(); }
  } dateRange;
  // The top level (class 0, neither a quick find nor one member) sends
  // ";Other=1" after the level: the row of the lines without a member.
  bool otherAtTop = false;
  // The level fragment as the collection and profit pages build it: a
  // list's class (";isList=1;par_id=" + tag) follows the level's fragment
  // and the top level's ";Other=1" instead of replacing them; with
  // listOther the list itself sends ";isList=1;Other=1".
  bool listTagAppended = false;
  bool listOther = false;
  QueryLoad load;                // the progress window and the grid emptied first, or not
  bool noTree = false;           // the class tree stays hidden
  QString ownBand;               // the band of the page's own columns when bands show (empty: "商品信息")
  ServerColumns accountColumns;  // columns from the server after `columns`
  // The member bands' last band (empty caption: "合计" with SumQty and SumTotal).
  BandDecl memberTotals;
  QString ledgerCaption;         // the caption of 明细账本 (empty: as the tool has it)
  // A page class of its own on this declaration (empty: TfrmQReport).
  std::function<QWidget*(const StatsDecl&)> make;
  // The ledger of a member-band page asks which member first (else the row alone).
  bool ledgerAsksMember = true;
  // Every member the operator may see: the dimension key carries no level or
  // list fragment (only a quick find's text).
  bool allRows = false;
  // A member row's drill-down that also gets the page's conditions (instead of openMember).
  std::function<void(qint64 id, const QString& name, const FilterResult& filter)> openMemberFiltered;
  // A picker of the strip ("单位全名") that scopes the page: its key (the
  // FilterResult's key of its dimension, "0" when none) travels in that
  // dimension's key as ";czy_id=" + operator + ";id=" + key + ";issub=1";
  // a choice queries again. It shows the dimension's "全部..." text while
  // its key is not a positive number.
  struct StripPicker {
    QString name;            // "eddw"
    QString caption;         // "单位全名"
    Dim dim = Dim::Partner;
    bool classChoice = false;  // "选中一类" besides "全选" and "选中(&S)"
    bool on() const { return !name.isEmpty(); }
  } stripPicker;
  // The ledger's title label (its layout key and print title) when this page opens it; empty: its own title.
  QString ledgerTitle;
  // The ledger's window caption reads ledgerTitle as well (else it keeps the ledger's own title).
  bool ledgerCaptioned = false;
  // How the ledger's list takes the focused row: its dimension's key
  // becomes ";czy_id=" + operator + this + the row's id.
  QString ledgerRowKey = QStringLiteral(";isSub=1;id=");
  // Keys the drill-down writes besides the row's: the dimension's key
  // becomes ";czy_id=" + operator + the text, "%key" in it standing for the
  // page's picker of that dimension as it travels (SentKey).
  std::vector<std::pair<Dim, QString>> ledgerKeys;
  // Title-strip labels kept hidden: still filled by every query and handed to the ledger ("lbbm").
  QStringList hiddenLabels;
  // Title-strip labels of a fixed text, first on the strip (库存状况分布's "价格方式：" 库存成本价).
  struct FixedLabel {
    QString name, caption, text;
  };
  std::vector<FixedLabel> fixedLabels;
  ExitRule exit = ExitRule::ResultRow;  // how 退出/返回 chooses between up and close
};

// The members of the group a member-band page queries.
struct MemberChoice {
  qint64 groupId = 0;
  QString listText = QStringLiteral("(0)");  // MemberListText
};

// ---------------------------------------------------------------- page state and lists
struct Navigation {
  qint64 classId = 0;
  QString classPath;
  bool listMode = false;
  qint64 listTag = 0;   // list scope: 0 all, else the class
  QString allFilter;    // quick-find text of this query (not kept)
  qint64 member = 0;    // one member or class of this query only (not kept): ";id=" + it
  QString fragment;     // a condition of this query only in place of the level (the group dialog's goods)
};

// The dimension key's navigation fragment: ";id=" + a one-query member;
// ";allfilter=" + the escaped
// text; in list mode ";isList=1" or ";isList=1;par_id=" + tag; else
// ";par_id=" + class id.
QString NavigationFragment(const Navigation& nav);
// The statistics request in its order: QueryType, filter, wldwStr, zyStr,
// ckStr, bmStr, kmStr, GoodsStr, djStr, BeginDate, EndDate. The filter is
// ";qty=" + comboIndex, the page's suffix and its choice's token + choiceIndex;
// a year-only dialog sends ";year=" + year there and no dates.
ParamList StatsParams(const StatsDecl& page, const FilterResult& filter, const Navigation& nav, int comboIndex,
                      const QString& operatorId, int choiceIndex = 0, const MemberChoice& members = {},
                      bool flagOn = false);
// The tree request: QueryType the tree kind; the dimension key with
// ";TreeView=1"; the other selection keys ";czy_id=" + operator id (none
// with treeKeyOnly).
ParamList TreeParams(const StatsDecl& page, const QString& operatorId);
// The ledger's kept list: the opener's last list with the row's key
// ";czy_id=" + operator id + ";isSub=1;id=" + row id (a row without a
// member, id 0: ";czy_id=" + operator id + ";Other=1").
ParamList LedgerBase(const QString& openerText, Dim dim, qint64 rowId, const QString& operatorId);
// The kept list of a statistics page's ledger: the page's last list with
// the row's key (ledgerRowKey + row id; ";Other=1" for id 0) and the
// page's ledgerKeys, the picker keys taken from its last conditions.
ParamList DrillBase(const StatsDecl& page, const QString& openerText, const FilterResult& conditions, qint64 rowId,
                    const QString& operatorId);
// What the ledger sends: its kept list with QueryType and ";isred=" + index
// (after the row token + rowId where the ledger has one), and the ledger's
// own dates where it asks for them (not empty).
ParamList LedgerParams(const LedgerDecl& ledger, const ParamList& base, int redIndex, const QString& begin = {},
                       const QString& end = {}, qint64 rowId = 0);
// The list a rowOnly ledger starts from: every scope ";czy_id=" + the
// operator, zyStr with ";candel=0"; no dates.
ParamList RowOnlyBase(const QString& operatorId);
// The id a scope key of a list selects (";id=N" of its fragment; 0 none).
qint64 ScopeId(const ParamList& list, Dim d);
// The opening balance statement: one call of dbo.fnGetInitStockGoods per
// key with the begin date, the goods id and the scope id, named qty, total
// and Costtotal in the order of the keys.
QString OpeningBalanceSql(const LedgerBalance& balance, const QString& begin, qint64 goodsId, qint64 scopeId);
// One line's balances after it; the average only where the quantity is not 0.
struct RunningBalance {
  Money qty, amount;
  std::optional<Money> price;
  Money cost;
};
// The balances line by line: each move is the line's (quantity, amount).
std::vector<RunningBalance> RunningBalances(Money openingQty, Money openingAmount,
                                            const std::vector<std::pair<Money, Money>>& moves);
// The same with a running cost: each line's cost adds to the opening cost.
std::vector<RunningBalance> RunningBalances(const RunningBalance& opening, const std::vector<std::pair<Money, Money>>& moves,
                                            const std::vector<Money>& costs);
// A line's quantity move: the receipt quantities less the issue quantities,
// or with receiptOrIssue the receipt when it is above 0, else the issue taken out.
Money LineQuantityMove(bool receiptOrIssue, Money receipt, Money issue);
// A line's amount split by its sign: (increase, decrease), the decrease
// without sign; a zero amount is a decrease of 0; the other cell is none.
std::pair<std::optional<Money>, std::optional<Money>> SplitBySign(Money amount);

// The day after a "yyyy-MM-dd" date, as "yyyy-MM-dd" (empty for no date).
QString DayAfter(const QString& date);
// The text of a key that names a record: the key, "0" when empty or blank.
QString KeyOrZero(const QString& key);

// The quantity combo of the goods pages that filter on a positive quantity.
const QStringList& QtyAboveZeroItems();
// The texts of the quantity (or amount) combo.
QString ComboCaption(const StatsDecl& page);
QStringList ComboItems(const StatsDecl& page);

// Whether the exit button goes up one level (else it closes the page).
bool ExitGoesUp(ExitRule rule, const Navigation& nav, const ExitRows& rows);
// The exit button's caption after a query.
QString ExitCaption(const Navigation& nav);

// ---------------------------------------------------------------- declared pages
const StatsDecl& PurchaseGoodsStats();  // 商品进货统计 300301
const StatsDecl& SalesGoodsStats();     // 商品销售统计 300401
const LedgerDecl& PurchaseLedger();     // 进货明细账本
const LedgerDecl& SalesLedger();        // 销售明细账本
// Every declared statistics page.
std::vector<const StatsDecl*> AllStatsPages();
// A page declared in another file joins the declared pages and gets its menu
// entry (call it from a static initialiser with a declaration that lives for
// the program).
void AddStatsPage(const StatsDecl& page);

// ---------------------------------------------------------------- shared declaration pieces
// The head of a statistics declaration: title (the dialog's caption too),
// module, features, procedure, QueryType (empty: none) and row dimension.
StatsDecl StatsHead(const QString& title, int module, PageFeatureSet features, const QString& proc,
                    const QString& queryType, Dim dim);
// The head of a ledger declaration: title, features, procedure and QueryType (empty: none).
LedgerDecl LedgerHead(const QString& title, PageFeatureSet features, const QString& proc, const QString& queryType);
// Document type codes of the filter boxes and fixed lists (the document type table).
namespace DocCode {
constexpr int XSD = 1, XSTHD = 2, XSHHD = 3, XSDD = 4, JHD = 5, JHTHD = 6, JHHHD = 7, JHDD = 8, SKD = 21, JZJHD = 37, JZXSD = 40,
              WTJSD = 44, STJSD = 46, HZD = 59, ZSD = 60;
}
// System options that show a column.
inline constexpr int kOptionFreight = 2032;
inline constexpr int kOptionSecondUnit = 2029;
// The feature sets of the two page kinds; a page without its ledger button.
inline constexpr PageFeatureSet kStatsFeatures = FeaturesFromHalves(0x0502320F, 0);
inline constexpr PageFeatureSet kStatsNoLedgerFeatures = FeaturesFromHalves(0x0402320F, 0);
inline constexpr PageFeatureSet kLedgerFeatures = FeaturesFromHalves(0x0202000F, 0);
// The partner, employee, warehouse and department pickers ("eddw" + suffix, ...).
std::vector<PickerDecl> FourPickers(const QString& suffix = QStringLiteral("0"));
// The goods, employee, warehouse and department pickers of the partner pages ("edsp" + suffix, ...).
std::vector<PickerDecl> GoodsFirstPickers(const QString& suffix);
// The ledger grid: document, goods, warehouse and partner, then the figures.
std::vector<LedgerItem> LedgerGrid(const std::vector<ColumnDecl>& figures);
// The year's bands: "本年总额" (SumQty, SumTotal) and the twelve months
// "一月" .. "十二月" (Qty1, Total1 .. Qty12, Total12), each a quantity
// "[%SUM%Q%]数量" and an amount of the given caption, 70 wide.
std::vector<BandDecl> MonthBands(const QString& amountCaption);
// "一月" .. "十二月"
QString MonthName(int month);

}  // namespace tovrin::queries
