#pragma once
// A document form of the tests opened on a document, as the document
// factory opens it.
#include <QtGlobal>
#include <memory>

namespace tovrin::test {

// The form opened on document `id` (0: a new one) under the module text
// `module`, shown at a working size.
template <class F>
std::unique_ptr<F> OpenForm(qint64 id, const char* module) {
  auto f = std::make_unique<F>();
  f->BillId = id;
  f->SetModuleCode(module);
  f->resize(1280, 760);
  f->show();
  return f;
}

}  // namespace tovrin::test
