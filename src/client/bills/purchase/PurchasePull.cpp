#include "client/bills/purchase/PurchasePull.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "client/bills/form/BillQueries.h"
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

QString AdvanceUsedSql(qint64 orderId, qint64 advanceAccount) {
  return QStringLiteral("  SELECT isnull(-sum(c.dbTotal - c.LendTotal),0) AS total  FROM djKmDetail AS c     ,(select DISTINCT "
                        "a.id from djIndex AS a,djList AS b        WHERE a.id = b.id          AND a.dj_state = 2 AND a.isred = "
                        "0          AND b.s_id = ") +
         SqlNum(orderId) + QStringLiteral("          AND a.djType = ") + SqlNum(5) +
         QStringLiteral(") as k  WHERE c.id = k.id and c.km_id = ") + SqlNum(advanceAccount) + QStringLiteral("  ");
}

namespace {
// The documents the chosen lines come from, in order.
std::vector<qint64> SourceIds(DataSet& lines) {
  std::vector<qint64> ids;
  const int f = lines.fieldIndex(QStringLiteral("s_id"));
  if (f < 0) return ids;
  for (int i = 0; i < lines.recordCount(); ++i) {
    const qint64 id = lines.cell(i, f).toInt();
    if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

std::vector<PullTakeOver> ReceiptTakeOver(BillHeaderRoles& r) {
  return {{r.partner, QStringLiteral("wldw_id"), QStringLiteral("wldw_name")},
          {r.handler, QStringLiteral("jsr_id"), QStringLiteral("jsr_name")},
          {r.department, QStringLiteral("dep_id"), QStringLiteral("bm_Name")},
          {r.warehouse, QStringLiteral("IntoStock_id"), QStringLiteral("IntoStock_Name"), true}};
}
}  // namespace

bool PullOrdersIntoReceipt(TfrmBillAbstract& form) {
  PullRequest p;
  p.sourceType = 8;
  p.takeOver = ReceiptTakeOver(form.Roles());
  p.takeDiscount = true;
  p.calcField = QStringLiteral("yftotal");
  // the lines keep their batch; the order's number travels in YuanDingDanHao
  p.after = [&form](DataSet& head, DataSet& lines) {
    BillHeaderRoles& r = form.Roles();
    if (r.discountAmount) r.discountAmount->SetValue(StrToFloatDef(FieldText(head, QStringLiteral("youhuiTotal")), 0));
    // the advance payments still open on every chosen order, summed
    const std::vector<qint64> orders = SourceIds(lines);
    const qint64 advanceAccount = Sys().AdvancePaymentAccountId;
    double open = 0;
    bool any = false;
    for (qint64 id : orders) {
      DataSet ds;
      dmMain().ExecQuery(BillPaymentSql(id), ds);
      const double paid = ds.isEmpty() ? 0 : ds.fieldByName(QStringLiteral("sfkTotal")).asFloat();
      if (paid <= 0) continue;
      any = true;
      dmMain().ExecQuery(AdvanceUsedSql(id, advanceAccount), ds);
      open += paid - (ds.isEmpty() ? 0 : ds.fieldByName(QStringLiteral("total")).asFloat());
    }
    if (any && r.payAccount && r.payAmount) {
      r.payAccount->SetRecord(QString::number(advanceAccount), QString(), QStringLiteral("预付账款"));
      r.payAmount->SetValue(RoundMoney(open));
      r.payAccount->setEnabled(true);
      r.payAmount->setEnabled(true);
      if (TfrmSelectGoodsFZXX* d = form.AccountPanel(1)) d->SetAccountAmounts(advanceAccount, RoundMoney(open));
    }
    form.LoadSourceAccounts(orders, 2);  // the orders' freight payments
  };
  return PullSourceBill(form, p);
}

bool PullInquiryIntoReceipt(TfrmBillAbstract& form) {
  PullRequest p;
  p.sourceType = 64;
  p.takeOver = ReceiptTakeOver(form.Roles());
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
