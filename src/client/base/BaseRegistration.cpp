// The master-data editors behind the picker's 增加, 修改 and 删除 buttons
// (client/common/picker/BaseEditors.h), registered at start-up.
#include "client/base/BaseEditors.h"
#include "client/common/picker/BaseEditors.h"

namespace tovrin::base {

namespace {

BaseEditorHooks hooksOf(BaseKind kind) {
  BaseEditorHooks h;
  h.edit = [kind](qint64 parentId, qint64 recordId, qint64* newId, QWidget* parent) {
    return ShowEditor(kind, parentId, recordId, nullptr, parent, newId);
  };
  h.remove = [kind](qint64 recordId) { BaseStore::Delete(kind, recordId); };
  return h;
}

[[maybe_unused]] const bool registered = [] {
  for (BaseKind k : {BaseKind::Goods, BaseKind::Partner, BaseKind::Employee, BaseKind::Warehouse, BaseKind::Department})
    RegisterBaseEditor(KindInfo(k).group, hooksOf(k));
  return true;
}();

}  // namespace

}  // namespace tovrin::base
