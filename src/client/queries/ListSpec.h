#pragma once
// A list page as a declaration: rows as the server sends them (document
// lines, goods and partners) without class levels, a filter dialog, one
// combo of the strip whose index travels in filter after its token, the
// grid's columns and the prices the page derives. TfrmQList shows it; a
// declaration joins the menu with AddListPage.
#include <functional>

#include "client/queries/ReportSpec.h"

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
  std::vector<LedgerItem> grid;
  // What the dialog's state box lists (列表选择), by its index: the title,
  // procedure and grid of each choice. The page rebuilds its grid before
  // every query, and a page without a combo sends the index after the
  // combo's token. None: one list (title, proc, grid).
  struct View {
    QString title;
    QString proc;
    std::vector<LedgerItem> grid;
  };
  std::vector<View> views;
  std::vector<DerivedPrice> prices;
  bool redRows = false;             // rows with the first column above 0 in red (else the class style)
  bool opensBill = true;            // 查看单据 and a double click open the row's document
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
};

// What the page sends: QueryType, filter (the combo's token + index and the
// dialog's text tokens; none without a token), the five selection keys
// (";czy_id=" + operator + the dialog's fragment), kmStr, djStr and the
// dates unless the dialog has none.
ParamList ListParams(const ListDecl& page, const FilterResult& filter, int comboIndex, const QString& operatorId);

// The view of a state box index (the last one for any index past it); only with views.
const ListDecl::View& ViewOf(const ListDecl& page, int state);

// Every declared list page; a declaration that lives for the program joins
// them and gets its menu entry (call it from a static initialiser).
std::vector<const ListDecl*> AllListPages();
void AddListPage(const ListDecl& page);

}  // namespace tovrin::queries
