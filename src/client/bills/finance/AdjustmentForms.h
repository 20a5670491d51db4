#pragma once
// The adjustments (调账): a partner's receivable or payable, or a cash or
// bank account, raised or lowered against income or expense types:
// 应收款减少 (28), 应收款增加 (29), 应付款增加 (30), 应付款减少 (31), 资金减少 (32),
// 资金增加 (33).
#include "client/bills/finance/AssetForms.h"

namespace tovrin {

TOVRIN_FINANCE_FORM(TfrmBillYSJS);
TOVRIN_FINANCE_FORM(TfrmBillYSZJ);
TOVRIN_FINANCE_FORM(TfrmBillYFZJ);
TOVRIN_FINANCE_FORM(TfrmBillYFJS);
TOVRIN_FINANCE_FORM(TfrmBillZJJS);
TOVRIN_FINANCE_FORM(TfrmBillZJZJ);

}  // namespace tovrin
