#pragma once
// A list page as a declaration: rows as the server sends them (document
// lines, goods and partners) without class levels, a filter dialog, one
// combo of the strip whose index travels in filter after its token, the
// grid's columns and the prices the page derives. TfrmQList shows it; a
// declaration joins the menu with AddListPage.
#include <functional>

#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

class TfrmQList;

struct ListDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  QString proc;
  QString queryType;                // empty: no QueryType line
  FilterDecl filter;
  // The strip's combo; with the dialog's state box the two mirror each other.
  struct Combo {
    QString name;                   // "cbred"
    QString caption;                // "过滤红冲"
    QStringList items;
    QString token;                  // ";isred="
    int start = 0;
    QString storeKey;               // written under the page title on a change (empty: not written)
  } combo;
  Combo second;                     // a second combo, its index after the first's in filter (none without a name)
  std::vector<LedgerItem> grid;
  // Cells the page writes on every row from the row's other cells (as numbers).
  std::function<std::vector<std::pair<QString, double>>(const std::function<double(const QString&)>& cell)> rowCells;
  // After every print action the page asks "是否记录打印时间？" and on 是
  // stores the dialog's end date as the system data value of this name
  // (P_SYS_Up_DataRow); empty: no question.
  QString printCutoff;
  // A change of either combo writes the first combo's index under its store key.
  bool combosStoreFirst = false;
  QueryLoad load;                   // the progress window and the grid emptied first, or not
  // Member columns: with a group the page asks for a saved selection group
  // (TfrmSelectGroup) after its filter dialog on opening, and alone from
  // "我的查询"; before every query it puts one column per member with an id
  // at memberAt of the grid (memberCaption + the trimmed name, memberField +
  // id) and sends the group first in filter (";agroupid=" + id).
  const GroupDecl* group = nullptr;
  size_t memberAt = 0;
  QString memberCaption, memberField;
  // What the dialog's state box lists (列表选择), by its index: the title,
  // procedure and grid of each choice. The page rebuilds its grid before
  // every query, and a page without a combo sends the index after the
  // combo's token. None: one list (title, proc, grid).
  struct View {
    QString title;
    QString proc;
    std::vector<LedgerItem> grid;
    Dim ledgerDim = Dim::Partner;  // whose key the row's id narrows in the ledger (its label the row's name)
    QString ledgerTitle;           // the ledger's title label (its layout key)
    QString layoutKey;             // the key of its grid layout (empty: the title)
  };
  std::vector<View> views;
  std::vector<DerivedPrice> prices;
  // 明细账本 (and a double click on a page that opens no document): the
  // ledger of the focused row, kept the page's last list (none: no ledger).
  const LedgerDecl* ledger = nullptr;
  // The keys the focused row narrows in that ledger (the dimension, the
  // row's field with its id), each as LedgerBase replaces it; none: the
  // view's ledgerDim by the row's id.
  std::vector<std::pair<Dim, QString>> ledgerKeys;
  // Items appended to the grid's popup while the grid has rows and the
  // focused row's `field`, read as a number through its text, is above 0.
  struct PopupItem {
    QString caption;  // "查看结算明细"
    QString field;    // "orderid"
    std::function<void(TfrmQList& page)> run;
  };
  std::vector<PopupItem> popupItems;
  // A chart of the focused row (none without a tool): the row's values of
  // `fields` as name=value lines named by `labels`, titled titlePrefix + the
  // row's nameField without its outer blanks.
  struct Chart {
    QString tool;         // "btnAdd"
    QString caption;      // "图形分析"
    QString nameField;    // "xmName"
    QString titlePrefix;  // "图形分析--"
    QStringList fields, labels;
  } chart;
  bool redRows = false;             // rows with the first column above 0 in red
  bool markedRows = false;          // rows with the first column above 0 (isred) in the class style
  int summaryFlag = 0;              // rows whose first column holds it are shaded as a summary (TfrmQPage::SummaryRowStyle)
  bool lowFirstBlue = false;        // rows whose first column is 0 or less light blue, the others in the class style
  bool opensBill = true;            // 查看单据 and a double click open the row's document
  QString printRight = QStringLiteral("01");  // the sub right of 打印
  // A tool that opens another page for the focused row (also the double
  // click of a page that opens no document): shown while the operator holds
  // the module; nothing on an empty grid.
  struct RowTool {
    QString tool;                   // "btnQList"
    QString caption;                // "批次跟踪"
    QString module;                 // "300507"
    std::function<void(TfrmQList& page)> run;
  } rowTool;
  ReportOrder order = ReportOrder::ShowFirst;
  QString filterSuffix;             // sent in filter after the combo's index (";ListType=5")
  QString filterKey = QStringLiteral("filter");  // the name the filter travels under ("Filter")
  QString goodsPrefix;              // before ";czy_id=" in GoodsStr (";sptype=0")
  bool partnerKeyBare = false;      // wldwStr starts with "czy_id=", without the ";" of the other keys
  RowFigures rowFigures;            // what the page derives from each row after a query (after the prices)
  // A row's ledger (明细账本 and a double click, instead of the document):
  // the page's last list with `dim`'s key ";czy_id=" + operator + ";id=" +
  // the dialog's key of `dim` + ";issub=1" + token + the row's `field`; the
  // strip's texts copied, `label` := the row's `labelField`, shown.
  struct RowLedger {
    const LedgerDecl* ledger = nullptr;
    Dim dim = Dim::Partner;
    QString token, field, label, labelField;
  } rowLedger;
  int docState = 0;                 // dj_state sent first (0: none)
  bool employeeCandel = false;      // zyStr carries ";candel=0" before the dialog's fragment
  // After saves elsewhere the page asks again when it comes back.
  bool requeryAfterSaves = false;
  // Row actions: a tool shown by a sub right of the page's module, run with
  // the focused row while it is shown and enabled and the list has rows;
  // `firstViewOnly` tools are enabled only while the first view shows.
  struct Action {
    QString tool;                   // "btnDel"
    QString caption;                // "" keeps the tool's own
    QString right;                  // "03"
    QString rightCaption;           // the right's name
    std::function<void(TfrmQList& page)> run;
    bool firstViewOnly = false;
  };
  std::vector<Action> actions;
};

// The list a row's ledger keeps (RowLedger).
ParamList RowLedgerBase(const ListDecl& page, const QString& lastText, const FilterResult& filter, const QString& rowValue,
                        const QString& operatorId);

// What the page sends: dj_state where declared, QueryType, filter (the group's ";agroupid=", the
// combo's token + index, the second combo's and the dialog's text tokens,
// then ";year=" + the year of a year-only dialog; none without either), the
// five selection keys (";czy_id=" + operator + the dialog's fragment),
// kmStr, djStr and the dates unless the dialog has none.
ParamList ListParams(const ListDecl& page, const FilterResult& filter, int comboIndex, const QString& operatorId,
                     int secondIndex = 0, qint64 groupId = 0);
// The request that stores a print cut-off date: Name and DefValue.
ParamList PrintCutoffParams(const ListDecl& page, const FilterResult& filter);

// The view of a state box index (the last one for any index past it); only with views.
const ListDecl::View& ViewOf(const ListDecl& page, int state);

// The chart's lines: label + "=" + the value rounded with the money
// decimals, in at most 15 significant digits without separators or
// trailing zeros ("1月=1234.5").
QStringList NameValueLines(const QStringList& labels, const std::vector<double>& values);

// Grid pieces of the line pages: a hidden key column (band 0), a column of
// band 1 and a standard column set.
LedgerItem HiddenItem(const char* field);
LedgerItem ColumnItem(const char* caption, const char* field, int width, int band = 1);
LedgerItem SetItem(ColumnSet set);
// The five line notes "[%F%]附加信息一" .. "五" (rowbeizhu1 .. 5), 100 wide.
std::vector<ColumnDecl> LineNoteColumns();
// The document of a ledger row in band 0: hidden isred, id and djType, then
// "日期" date 100, "编号" code 140 and "摘要" summery 100.
std::vector<LedgerItem> DocumentLedgerHead();
// A document-line grid: the hidden keys of the line (isred, djType, id,
// sp_id, dw_id, zy_id, bm_id, ck_id), the document's columns, the goods,
// partner, department, employee and warehouse sets, the figures and the
// five line notes "[%F%]附加信息一" .. "五" (rowbeizhu1 .. 5).
std::vector<LedgerItem> DocumentLineGrid(const std::vector<LedgerItem>& document, const std::vector<ColumnDecl>& figures);

// Every declared list page; a declaration that lives for the program joins
// them and gets its menu entry (call it from a static initialiser).
std::vector<const ListDecl*> AllListPages();
void AddListPage(const ListDecl& page);

}  // namespace tovrin::queries
