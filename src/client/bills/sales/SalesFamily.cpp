#include "client/bills/sales/SalesFamily.h"

#include "client/bills/form/BillPull.h"
#include "client/bills/fuBillAbstract.h"

namespace tovrin::bills {

HeaderTable CustomerHeader() {
  return PartnerHeader(QStringLiteral("购货单位"), kCustomerPicker, QStringLiteral("发货仓库"), true);
}

void CustomerSide(BillFormDecl& s) {
  s.moneySide = MoneySide::Receives;
  s.payableSide = false;
  s.statusCaptions = {QStringLiteral("上次应收"), QStringLiteral("本次应收"), QStringLiteral("累计应收"),
                      QStringLiteral("上次预收"), QStringLiteral("本次预收"), QStringLiteral("累计预收")};
}

bool PullOrdersIntoSale(TfrmBillAbstract& form) {
  return PullSourceBill(form, OrderPullRequest(form, kSalesOrderType, kSale));
}

}  // namespace tovrin::bills
