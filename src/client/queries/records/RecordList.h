#pragma once
// A record list as a declaration: the stored rows of one table of entries
// (contract prices and archives, promotions, cash rewards, unit prices,
// price tracking) that the page lists through its procedure, lets the user
// correct in the grid, delete and extend through its actions. Every action
// shows by a sub right of the page's module and is checked again by the
// server. TfrmQRecordList shows a declaration; AddRecordList registers its
// menu entry.
#include <functional>

#include "client/queries/ListDecl.h"

namespace tovrin::queries {

class TfrmQRecordList;

// A tool of the page: shown while the operator holds the sub right (none:
// always), captioned, run on a click.
struct RecordAction {
  QString tool;     // "btnAdd"
  QString caption;  // "" keeps the tool's own
  QString sub;      // "01"
  std::function<void(TfrmQRecordList&)> run;
};

struct RecordListDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  QString proc;
  QString queryType;           // "" no QueryType line
  FilterDecl filter;           // the filter dialog (no dates)
  std::vector<LedgerItem> grid;
  // Cells corrected in the grid (with the sub right 02): each change sends
  // the row's id and these fields to editProc at once.
  QStringList editable;
  QString editProc;
  // 删除 (sub right 03): the selected rows after the question, one request
  // each with the row's id and del = 1 alone (none: the page's own action).
  QString deleteProc;
  std::vector<RecordAction> actions;
  // The tools are limited by the module's sub rights (01 the actions, 02
  // 修改, 03 删除, 04 打印); false: the module's right alone opens them all.
  bool subRights = true;
  bool accountsByDepartment = true;  // kmStr repeats the department fragment; off: the operator alone
  QString doubleClick;         // the tool a double click runs ("" none)
  ListDecl::Combo combo;       // the strip's combo, its token + index in filter (none without a name)
  // A strip check box whose token goes into filter while ticked; a change asks again.
  struct Check {
    QString name, caption, token;
  } check;
  // Quick-search editors of the strip: the typed text travels as
  // ";allfilter=" + text for its dimension instead of the dialog's record.
  std::vector<std::pair<Dim, QString>> quickFind;
};

// What the page sends: QueryType, filter (the combo's token and index, the
// check box's token, the dialog's text tokens), the six selection keys
// (";czy_id=" + operator + the dialog's fragment, or + ";allfilter=" +
// the escaped quick-search text of that dimension).
ParamList RecordParams(const RecordListDecl& page, const FilterResult& filter, int comboIndex, bool checked,
                       const QString& operatorId, std::optional<Dim> quickDim = {}, const QString& quickText = {});
// The deletion request of one row: its id and del = 1, nothing else.
ParamList DeleteParams(const QString& id);

std::vector<const RecordListDecl*> AllRecordLists();
// Joins the declaration and registers its menu entry (a static initialiser).
void AddRecordList(const RecordListDecl& page);

}  // namespace tovrin::queries
