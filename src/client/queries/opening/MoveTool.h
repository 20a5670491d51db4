#pragma once
// The master-data move tool (基础资料搬移工具): one kind of master data at a
// time as a class tree and the members of a class, moved into another
// class by dropping grid rows on a tree node. Its kinds as a table and the
// texts of its requests, tested without a screen.
#include <QString>
#include <vector>

#include "client/queries/ReportDecl.h"
#include "common/ParamList.h"

namespace tovrin::queries::opening {

struct MoveColumn {
  const char* field;
  const char* caption;
  const char* right;  // the field right under the kind's module ("" none): without it the column never shows
  int width;
  bool firstBand;
  bool startsHidden;  // added hidden, selectable in the column configuration
};

struct MoveKind {
  const char* radio;       // btnwldw, btngoods, btnzy, btnck, btnbm
  const char* caption;
  const char* module;      // the list module whose rights apply
  const char* queryType;   // of P_JXC_Get_Base
  Dim dim;
  const char* table;       // the TableName of PX_Up_DragDrop
  const char* deleteProc;
  const char* quickFind;   // the quick-find label
  const char* root;        // the tree's root node
  int bandWidth;
  std::vector<MoveColumn> columns;
  bool employees() const { return dim == Dim::Employee; }
  bool goods() const { return dim == Dim::Goods; }
};
// Partners, goods, employees, warehouses, departments.
const std::vector<MoveKind>& MoveKinds();

inline const QString kMoveTitle = QStringLiteral("基础资料搬移工具");
inline const QString kNoRightText = QStringLiteral("你没有该操作权限！");
inline const QString kDefaultOperatorText = QStringLiteral("系统默认操作员，不能被修改、删除和分类!");
inline const QString kFiveLevelsText = QStringLiteral("系统最大支持5级，不能再增加下级");
inline const QString kClassRowText = QStringLiteral("此记录为一个节点，不能删除！");

// The tree: the root node (id 0) and every record of the kind in class-path
// order, so that each record follows its class (the tree is built by level).
QString MoveTreeSql(const MoveKind& k);
// "(0", each id after a comma, ",-1)".
QString MoveIdList(const std::vector<qint64>& ids);
// The list request: the kind's right string with the scope fragment, the others the operator alone.
ParamList MoveListParams(const MoveKind& k, qint64 classId, const QString& allFilter, const QString& operatorId);
// Why a row cannot be deleted or classified (empty: it can).
QString MoveDeleteRefusal(const MoveKind& k, int sonnum, int candel);
QString MoveClassifyRefusal(const MoveKind& k, int leveal, int candel);

}  // namespace tovrin::queries::opening
