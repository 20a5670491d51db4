#pragma once
// The master-data editors behind the picker's 增加, 修改 and 删除 buttons.
// The master-data layer registers one entry per editor group at start-up
// ("wldw" partners, "sp" goods, "zhiyuan" employees, "cangku" warehouses,
// "bumen" departments, "area" areas, "km" accounts, "zhaiyao" note texts);
// the picker offers a button only when its group has that operation.
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace tovrin {

struct BaseEditorHooks {
  // Opens the editor modally on (parent class id, record id; 0 = a new
  // record in that class); true when the user saved. A new record's id goes
  // into *newId when the editor knows it (else leave it 0).
  std::function<bool(qint64 parentId, qint64 recordId, qint64* newId, QWidget* parent)> edit;
  // Deletes one record; raises tovrin::Error with the server's text.
  std::function<void(qint64 recordId)> remove;
};

// Registers (or with empty hooks removes) the editors of a group; returns the old ones.
BaseEditorHooks RegisterBaseEditor(const QString& group, BaseEditorHooks hooks);
// The editors of a group (empty hooks when none).
BaseEditorHooks FindBaseEditor(const QString& group);

}  // namespace tovrin
