#pragma once
// The menu's road to a document form: the module opens its document type
// through the document factory and the form carries its own title.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "client/common/shell/IBillForm.h"
#include "client/common/shell/ModuleRegistry.h"

namespace tovrin::test {

// The form module `module` opens, checked to be document type `type` titled
// `title`; null (with the failure recorded) when it is not.
inline std::unique_ptr<QWidget> FormOfModule(int module, int type, const char* title) {
  const std::optional<ModuleInfo> m = FindModule(module);
  if (!m.has_value()) {
    ADD_FAILURE() << "no module " << module;
    return nullptr;
  }
  EXPECT_EQ(m->kind, ModuleKind::Bill) << module;
  EXPECT_EQ(m->billType, type) << module;
  BillFormFactory make = FindBillForm(type);
  if (!make) {
    ADD_FAILURE() << "no form of type " << type;
    return nullptr;
  }
  IBillForm* form = make();
  std::unique_ptr<QWidget> owner(form->widget());
  EXPECT_EQ(form->Title(), QString::fromUtf8(title)) << module;
  return owner;
}

}  // namespace tovrin::test
