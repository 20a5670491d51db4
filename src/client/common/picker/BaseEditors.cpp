#include "client/common/picker/BaseEditors.h"

#include <QHash>

namespace tovrin {

namespace {
QHash<QString, BaseEditorHooks>& editors() {
  static QHash<QString, BaseEditorHooks> map;
  return map;
}
}  // namespace

BaseEditorHooks RegisterBaseEditor(const QString& group, BaseEditorHooks hooks) {
  const QString key = group.toLower();
  BaseEditorHooks old = editors().value(key);
  if (!hooks.edit && !hooks.remove) editors().remove(key);
  else editors().insert(key, std::move(hooks));
  return old;
}

BaseEditorHooks FindBaseEditor(const QString& group) { return editors().value(group.toLower()); }

}  // namespace tovrin
