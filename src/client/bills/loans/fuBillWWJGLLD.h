#pragma once
// TfrmBillWWJGLLD: the 委外加工领料单 (document type 53, module 202101): materials
// leave a warehouse for an outside processor at their stock cost.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillWWJGLLD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillWWJGLLD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
