#pragma once
// The document list pages (业务草稿, 经营历程) as declarations: which
// documents they list, their combo, their columns and the request they send.
// TfrmQDocList shows them; the drafts page adds opening, posting and
// deleting drafts.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

struct DocListDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  int state = 2;               // dj_state of the listed documents: 1 drafts, 2 posted
  QString queryType;           // empty: no QueryType line
  QString comboName;           // "cbred" / "cbztgl"
  QString comboCaption;
  QStringList comboItems;
  QString comboToken;          // ";isred=" / ";djzhuangtai="
  int comboDefault = 0;
  bool comboStored = false;    // the index is kept under the page title and read back
  QString dateColumnCaption;   // "制单日期" / "录单日期"
  bool drafts = false;         // opening, posting and deleting drafts
  QString advancedKey;         // "_CLIENT_" key of "先启用高级查询"
};

// The selection fragments of a list and the advanced filter's condition
// tokens: none before the first advanced query but the department's
// ";Other=1" (and the partner of a document form that opened the page).
struct DocListFragments {
  QString partner, employee, warehouse, department = QStringLiteral(";Other=1"), account, goods;
  QString conditions;
};
// What the list sends: dj_state, QueryType, filter (the combo's token and
// index, then the conditions), the six selection keys with their fragments
// after the operator (zyStr with ";candel=0" first), djStr "(" + type + ")"
// unless type is 0, the dates.
ParamList DocListParams(const DocListDecl& page, int comboIndex, int billType, const QString& begin, const QString& end,
                        const QString& operatorId, const DocListFragments& fragments = {});
// The amount columns sum only with the cost right or for a type whose
// amounts are no purchase costs; else they are plain columns.
bool AmountsSummed(bool costRight, int billType);
// The columns of the list for the state of the page (the partner set and
// the configured department captions); the drafts page shows the approval
// state and the approvers of levels 2 to 5 only while some document type
// has more than one approval level.
std::vector<LedgerItem> DocListColumns(const DocListDecl& page, bool costRight, int billType, bool approvalInUse = false);

class TfrmQDocList;
// A row action of a list page: its tool, caption, the sub right that shows
// it (and a system option that must be on), and what it does with the
// focused row. Run only while the tool is shown and the list has rows.
struct DocAction {
  QString tool;          // "btnHongChongPingZheng"
  QString caption;       // empty: the tool keeps its caption
  QString right;         // sub right of the page's module (empty: always shown)
  QString rightCaption;  // the right's name
  int option = 0;        // shown only while this system option is on (0: none)
  std::function<void(TfrmQDocList&)> run;
};
// A page's actions join it from their own file (a static initialiser).
void AddDocListAction(const DocListDecl& page, DocAction action);
const std::vector<DocAction>& DocListActions(const DocListDecl& page);

const DocListDecl& DraftsPage();   // 业务草稿 2001
const DocListDecl& HistoryPage();  // 经营历程 2002

}  // namespace tovrin::queries
