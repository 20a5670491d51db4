#pragma once
// The expense and income documents: 现金费用单 (17), 一般费用单 (18), 其它收入单
// (19) and 劳务费用单 (66): expense or income types as lines, paid from or
// received into a settlement account.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillXJFYD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillXJFYD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
  // The cash account starts as the one bound to "现金" and stays for a new document.
  void FormCreate() override;
};

class TfrmBillYBFYD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillYBFYD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

class TfrmBillQTSRD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillQTSRD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

class TfrmBillLWFYD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillLWFYD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
