#pragma once
// The class-tree list pages of the opening balances (opening stock, opening
// receivables and payables of partners and employees) as declarations on
// one page class (TfrmClassList). They share the class levels of the report
// framework: the navigation state (queries::Navigation), its scope fragment
// with the quick-find text escaped (queries::NavigationFragment), the exit
// rule and the level path; what differs per page is declared here. The
// request lists are functions of the declaration and the page's state,
// tested as tables.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "client/queries/ReportSpec.h"

namespace tovrin::queries::opening {

using queries::ColumnDecl;
using queries::Dim;
using queries::Navigation;

class TfrmClassList;

// What 修改 does on a member row once the page has checked the class row and
// the books; true when it saved (the page then queries again).
using RowEditor = std::function<bool(TfrmClassList& page, int row)>;

struct ClassListDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  QString proc;
  QString queryType;
  Dim dim = Dim::Goods;            // the rows, the tree and the quick find
  QString scopeKey;                // the list key with the scope ("goodsStr"; empty: the dimension's key)
  QString scopePrefix;             // before ";czy_id=" in that key (";sptype=0")
  QString treeSuffix;              // after ";czy_id=" in the tree request, before ";TreeView=1"
  QString filterKey;               // "qty", "qcqty": the combo index goes into "filter"
  QString comboCaption;
  QStringList comboItems;
  bool warehouse = false;          // the warehouse picker; the list then carries ckStr and the scope key only
  std::vector<ColumnDecl> columns; // after the dimension's column set
  RowEditor edit;
};

// The list request: QueryType, filter and the right strings (every one, or
// on a warehouse page the scope key and ckStr with ";id=" + warehouse key
// + ";issub=1").
ParamList ListParams(const ClassListDecl& page, const Navigation& nav, int comboIndex, const QString& operatorId,
                     const QString& warehouseKey = QString());
// The tree request: QueryType the dimension's tree kind; the six right
// strings, the page's own with the tree suffix and ";TreeView=1".
ParamList ListTreeParams(const ClassListDecl& page, const QString& operatorId);

inline const QString kBooksOpenedText = QStringLiteral("已经开账，不能再修改期初数据！");
inline const QString kAllWarehousesText = QStringLiteral("现在为所有仓库合计值，请先选择某一仓库");

// The declared pages.
const ClassListDecl& OpeningStockPage();      // 期初库存商品 101301
const ClassListDecl& OpeningArapPage();       // 期初应收应付 101302
const ClassListDecl& OpeningEmployeeArapPage();  // 期初职员应收应付 101312
std::vector<const ClassListDecl*> AllClassListPages();

}  // namespace tovrin::queries::opening
