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

#include "client/queries/ReportDecl.h"

namespace tovrin::queries::opening {

using queries::ColumnDecl;
using queries::Dim;
using queries::Navigation;

class TfrmClassList;

// What 修改 does on a member row once the page has checked the class row and
// the books; true when it saved (the page then queries again).
using RowEditor = std::function<bool(TfrmClassList& page, int row)>;

// A picker in the title strip that scopes the list: a warehouse or a partner.
struct ScopePicker {
  QString name;     // "edStock", "eddw"
  QString caption;  // "请选择仓库", "单位全名"
  QString kind;     // base-data kind: "cangku", "wldw"; empty: no picker
  QString allText;  // "全部仓库", "全部单位"
  QString listKey;  // the list key with ";id=" + its key + ";issub=1": "ckStr", "wldwStr"
  bool all = true;  // the picker offers 全选; else 增加 within the operator's rights
  bool any() const { return !kind.isEmpty(); }
};

// A tool button of one page: caption, the sub right that shows it, the action.
struct ToolDecl {
  QString name;      // "btncopyBill"
  QString caption;   // "复制"
  QString right;     // "02"; empty: always shown
  std::function<void(TfrmClassList& page)> run;
};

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
  ScopePicker picker;              // the picker of the strip; with it the list carries the scope key and its key only
  std::vector<ColumnDecl> columns; // after the dimension's column set
  RowEditor edit;
  // With a strip picker: the refusal of 修改 while nothing (or 全部) is
  // picked, checked after the class row and the books, before the edited
  // row's class becomes current ("" no such check).
  QString pickRequired;
  QString printRight = QStringLiteral("02");  // the sub right of 打印 (修改 is "01")
  std::vector<ToolDecl> tools;     // tools of the page's own (shown by their right)
  bool openingBalance = true;      // edits refused once the books are opened
  bool editTakesRowClass = true;   // an edit makes the row's class the current class
  ExitRule exit = ExitRule::ResultRow;  // how 退出/返回 chooses between up and close
  QueryLoad load;                  // the progress window and the grid emptied first, or not
};

// The list request: QueryType, filter and the right strings (every one, or
// on a page with a picker: filter, the scope key, QueryType when declared,
// and the picker's key with ";id=" + picked key + ";issub=1").
ParamList ListParams(const ClassListDecl& page, const Navigation& nav, int comboIndex, const QString& operatorId,
                     const QString& pickedKey = QString());
// The tree request: QueryType the dimension's tree kind; the six right
// strings, the page's own with the tree suffix and ";TreeView=1".
ParamList ListTreeParams(const ClassListDecl& page, const QString& operatorId);

inline const QString kBooksOpenedText = QStringLiteral("已经开账，不能再修改期初数据！");
inline const QString kNoPartnerText = QStringLiteral("请先选择某一单位后再修改！");
inline const QString kAllPartnersText = QStringLiteral("现在为所有单位合计值，请先选择某一单位后再修改！");
inline const QString kAllWarehousesText = QStringLiteral("现在为所有仓库合计值，请先选择某一仓库");

// The declared pages.
const ClassListDecl& OpeningStockPage();      // 期初库存商品 101301
const ClassListDecl& OpeningArapPage();       // 期初应收应付 101302
const ClassListDecl& OpeningEmployeeArapPage();  // 期初职员应收应付 101312
const ClassListDecl& PartnerGoodsCodesPage();    // 商品多套编号设置 4012
// Opening goods held by or for partners: 期初借出商品 101307, 期初委托商品
// 101308, 期初受托商品 101309, 期初委外商品 101311.
const std::vector<const ClassListDecl*>& CustodyPages();
std::vector<const ClassListDecl*> AllClassListPages();

}  // namespace tovrin::queries::opening
