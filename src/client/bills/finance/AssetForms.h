#pragma once
// The fixed-asset and deferred-expense documents: 固定资产购置 (23), 固定资产折旧
// (24), 固定资产变卖 (25), 待摊费用发生 (26) and 待摊费用摊销 (27). Lines are fixed
// assets, cash and bank accounts or expense types with an amount.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

// A finance member that is its declaration alone.
#define TOVRIN_FINANCE_FORM(Class)                      \
  class Class : public TfrmBillAbstract {               \
   public:                                              \
    explicit Class(QWidget* parent = nullptr);          \
    const BillFormDecl& Decl() const override;          \
  }

TOVRIN_FINANCE_FORM(TfrmBillGDZCGZ);
TOVRIN_FINANCE_FORM(TfrmBillGDZCZJ);
TOVRIN_FINANCE_FORM(TfrmBillGDZCBM);
TOVRIN_FINANCE_FORM(TfrmBillDTFYFS);
TOVRIN_FINANCE_FORM(TfrmBillDTFYTX);

}  // namespace tovrin
