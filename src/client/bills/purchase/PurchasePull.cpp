#include "client/bills/purchase/PurchasePull.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "client/bills/purchase/PurchaseFamily.h"
#include "client/bills/form/RecordFields.h"
#include "client/bills/fuBillAbstract.h"
#include "client/bills/pickers/TfrmSelectBill.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

bool PullOrdersIntoReceipt(TfrmBillAbstract& form) {
  PullRequest p = OrderPullRequest(form, kPurchaseOrder, kPurchaseReceipt);
  p.calcField = QStringLiteral("yftotal");
  // the lines keep their batch; the order's number travels in YuanDingDanHao
  auto orders = p.after;
  p.after = [&form, orders](DataSet& head, DataSet& lines) {
    orders(head, lines);
    form.LoadSourceAccounts(SourceIds(lines), 2);  // the orders' freight payments
  };
  return PullSourceBill(form, p);
}

bool PullInquiryIntoReceipt(TfrmBillAbstract& form) {
  PullRequest p;
  p.sourceType = 64;
  p.takeOver = HeaderTakeOver(form.Roles());
  p.calcField = QStringLiteral("yftotal");
  // the inquiry's payment and freight payment accounts
  p.after = [&form](DataSet&, DataSet& lines) {
    const std::vector<qint64> ids = SourceIds(lines);
    form.LoadSourceAccounts(ids, 1);
    form.LoadSourceAccounts(ids, 2);
  };
  return PullSourceBill(form, p);
}

}  // namespace tovrin::bills
