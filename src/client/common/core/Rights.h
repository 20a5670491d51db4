#pragma once
// The operator's menu rights and the right checks of every page.
//
// The rights dataset (p_sys_Get_purview: code, isbj, hide, ...) holds one row
// per granted menu code; a code is allowed when its row has the edit flag
// (isbj) or the hidden flag (hide) set to 1. Operator "1" passes every check.
#include <QHash>
#include <QString>

#include "platform/data/DataSet.h"

namespace tovrin {

inline const QString kNoRightText = QStringLiteral("您没有执行该操作的权限!");

class TMenuRights {
 public:
  // The rights dataset of the main window (fields code, isbj, hide, and a
  // button flag and level when the server sends them).
  DataSet& dataset() { return ds_; }
  // Reloads the current operator's rights: p_sys_Get_purview with userid and
  // czyid = the operator id. Raises the server's text.
  void Load();
  // Takes the rows of the dataset into the lookup (after Load or a test fill).
  void Rebuild();
  void Clear();
  // The code's row exists with isbj or hide equal to 1.
  bool Allowed(const QString& code) const;

 private:
  DataSet ds_;
  QHash<QString, bool> allowed_;
};

TMenuRights& MenuRights();

// The module right alone. Refusal: false, or with raise "您没有执行该操作的权限!".
bool CheckModuleRight(const QString& module, bool raiseOnRefusal = false);

// A sub right of a module (module + sub code, e.g. "2004" + "01" 过账).
// - operator "1": true;
// - a module text that reads as 0 (empty or not a number) with a sub code
//   above 0: a page opened by drill-down. When openedFrom names the module of
//   the page it was opened from, the sub right is checked against that
//   module; only a page with no module at all (openedFrom empty or 0) passes;
// - otherwise the module right, and, when a sub code or a caption is given,
//   the row module + sub code.
// The caption only names the action.
bool HasRight(const QString& module, const QString& sub, const QString& caption = QString(),
              bool raiseOnRefusal = false, const QString& openedFrom = QString());

}  // namespace tovrin
