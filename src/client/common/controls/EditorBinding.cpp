#include "client/common/controls/EditorBinding.h"

#include <QHash>
#include <QWidget>
#include <functional>

#include "client/common/controls/hjCommonCtrls.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin {

namespace {

using Lookup = std::function<bool(const QString& name, QString& out)>;

void loadAll(QWidget* container, const Lookup& find) {
  for (ThjLabeledControl* c : LabeledControls(container)) {
    if (!c->Bound()) continue;
    QString key, display;
    const bool hasKey = !c->FieldName().trimmed().isEmpty() && find(c->FieldName(), key);
    const bool hasDisplay = !c->FieldDisplayName().trimmed().isEmpty() && find(c->FieldDisplayName(), display);
    if (!hasKey && !hasDisplay) continue;
    c->LoadValues(hasKey ? &key : nullptr, hasDisplay ? &display : nullptr);
  }
}

}  // namespace

QList<ThjLabeledControl*> LabeledControls(QWidget* container) {
  if (!container) return {};
  return container->findChildren<ThjLabeledControl*>();
}

void CollectEditorValues(QWidget* container, ParamList& list, bool prepare) {
  const QList<ThjLabeledControl*> controls = LabeledControls(container);
  if (prepare) {
    for (ThjLabeledControl* c : controls) c->Prepare();
    return;
  }
  list.clear();
  for (ThjLabeledControl* c : controls) {
    if (!c->Bound()) continue;
    const QString name = c->FieldName().trimmed();
    const QString displayName = c->FieldDisplayName().trimmed();
    if (!name.isEmpty()) list.setEscaped(name, c->KeyValue());
    if (!displayName.isEmpty()) list.setEscaped(displayName, c->DisplayValue());
  }
}

void LoadEditorsFromDataset(QWidget* container, DataSet& dataset) {
  if (!dataset.active() || dataset.isEmpty()) return;
  loadAll(container, [&dataset](const QString& name, QString& out) {
    Field* f = dataset.findField(name);
    if (!f) return false;
    out = f->asString();
    return true;
  });
}

void LoadEditorsFromParams(QWidget* container, const ParamList& list) {
  loadAll(container, [&list](const QString& name, QString& out) {
    if (!list.contains(name)) return false;
    out = list.escaped(name);
    return true;
  });
}

void SetEditorsReadOnly(QWidget* container, bool readOnly) {
  for (ThjLabeledControl* c : LabeledControls(container)) c->SetReadOnly(readOnly);
}

void CheckInput(QWidget* control, bool ok, const QString& message) {
  if (ok) return;
  if (control && control->isVisible() && control->isEnabled()) {
    QWidget* target = control->focusProxy() ? control->focusProxy() : control;
    if (target->focusPolicy() != Qt::NoFocus) control->setFocus(Qt::OtherFocusReason);
  }
  throw Error(message);
}

}  // namespace tovrin
