#pragma once
// The data behind the base-data picker: what each picker kind lists and
// from which server procedure, the class tree of the kind, the search over
// code, names and pinyin initials, and the TSelectInfo of a chosen row.
// No widgets: SelectBase uses it for the single-match shortcut before any
// dialog exists, and TfrmSelectBase shows it.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "client/common/dialogs/SelectInfo.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin {

enum class PickerGroup { Plain, Partner, Employee, Goods, Account };

struct PickerKind {
  QString kind;         // as callers name it ("cangku", "会计科目"); compared in lower case
  QString caption;      // "仓库": the "全部仓库" row and the picker's title
  QString proc;         // list procedure
  QString queryType;
  QString rightKey;     // the right string that carries the filter ("ckStr")
  QString fixedFilter;  // fragment always sent in it (";isstop=0")
  QString treeType;     // PX_Get_TreeView QueryType; empty: no class tree
  QString module;       // list module whose sub rights 01/02/03 allow add/edit/delete; empty: none needed
  QString editor;       // group of the master-data editors (BaseEditors.h)
  PickerGroup group = PickerGroup::Plain;
  qint64 underAccount = 0;  // accounts: only the accounts below this one (when the chart has it)
};

// The kind's description; nullptr for a kind the picker does not know.
const PickerKind* FindPickerKind(const QString& kind);
// Every kind name the picker knows.
QStringList PickerKindNames();

class TBaseList {
 public:
  TBaseList(const PickerKind& kind, const SelectBaseFlags& flags);

  const PickerKind& kind() const { return kind_; }
  // The parameter list of the list request for a filter text (typed text is
  // escaped; ";kongzhiquanxian=" + "不控制" without the rights restriction).
  ParamList ListParams(const QString& filter) const;
  // Loads the list (and, the first time, the class tree) for the filter.
  // When the server finds nothing for a typed text, the whole list is loaded
  // and searched here (pinyin initials of records without a stored search
  // code); loadedFilter() is then empty. Raises tovrin::Error with the
  // server's text.
  void Load(const QString& filter);
  void LoadTree();

  DataSet& rows() { return rows_; }
  DataSet& tree() { return tree_; }
  const QString& loadedFilter() const { return loadedFilter_; }

  // Member rows (record indices of rows()) matching the text and lying in
  // the class (0 = any); class rows of the list are left out.
  std::vector<int> Members(const QString& text, qint64 classId = 0) const;
  // Tree records (indices of tree()) whose code or names match the text.
  std::vector<int> MatchingClasses(const QString& text) const;
  bool Matches(const QString& text, int record) const;

  // The single row a non-empty filter names: exactly one row matches, the
  // members counting with the select button, the classes with the class
  // button. -1/-1 when there is none.
  struct Single {
    int record = -1;     // rows() record
    int treeRecord = -1; // tree() record (a class)
  };
  Single SingleMatch(const QString& text) const;

  TSelectInfo InfoOfRow(int record);
  TSelectInfo InfoOfClass(int treeRecord);
  TSelectInfo InfoOfAll() const;  // id "0", "全部" + caption
  // A refusal of the chosen row ("经营许可证已过有效期"); empty when it may be taken.
  QString Refusal(int record) const;

  // Tree helpers: the class id of a tree record, whether an id lies below a class.
  qint64 ClassId(int treeRecord) const;
  int ClassRecord(qint64 classId) const { return classRecord_.value(classId, -1); }
  bool IsBelow(qint64 parentId, qint64 classId) const;
  // The classes of the tree as (tree record, depth) in tree order, only
  // those below underAccount for the account subsets.
  std::vector<std::pair<int, int>> TreeOrder() const;

  // Cell text of the list (empty when the field is absent).
  QString Text(int record, const QString& field) const;

 private:
  QString treeText(int treeRecord, const QString& field) const;
  QString pathOf(qint64 parentId) const;       // class path of a record below parentId
  QString pathNameOf(qint64 parentId) const;   // names of the classes above
  bool inScope(int record) const;              // the account subset
  bool scoped() const;                         // the chart has the subset's class
  void indexTree();
  void index();

  PickerKind kind_;
  SelectBaseFlags flags_;
  DataSet rows_;
  DataSet tree_;
  bool treeLoaded_ = false;
  QString loadedFilter_;
  QHash<qint64, qint64> parentOf_;   // class id -> parent id
  QHash<qint64, int> classRecord_;   // class id -> tree record
  struct RowKey {
    qint64 id = 0;
    qint64 parent = 0;
    bool isClass = false;
    QString search;  // code, names, search code and pinyin initials, one per line
  };
  std::vector<RowKey> keys_;  // per row of rows()
};

}  // namespace tovrin
