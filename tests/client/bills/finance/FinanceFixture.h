#pragma once
// The finance forms against the in-process stand-in with the demonstration
// account set: its accounts by code, and account lines typed into a form.
#include "client/bills/purchase/PurchaseFixture.h"
#include "client/bills/AccountLines.h"

namespace tovrin::test {

// The refusal of the form's checks ("" when they pass).
inline QString Refusal(TfrmBillAbstract& f, bool posting = true) {
  try {
    f.CheckBill(posting);
  } catch (const Error& e) {
    return e.message();
  }
  return QString();
}

struct FinanceFixture : PurchaseFixture {
  qint64 account(const char* code) { return qint64(number(QString("SELECT id FROM baseKM WHERE code = '%1'").arg(code))); }
  // The posted balance of an account (opening value and posted rows).
  double balance(qint64 km) {
    return number(QString("SELECT qctotal + ifnull((SELECT sum(dbTotal - LendTotal) FROM djKmDetail WHERE dj_state = 2 AND "
                          "km_id = %1), 0) FROM baseKM WHERE id = %1")
                      .arg(km));
  }
  double partner(const char* column, qint64 id) {
    return number(QString("SELECT %1 FROM baseWLDW WHERE id = %2").arg(column).arg(id));
  }
  // Picks the account named `code` into the line at `row` through the
  // account cell's button and types its amount.
  void accountLine(ScriptedDialogs& d, TfrmBillAbstract& f, int row, const char* code, double amount) {
    d.push({QString(), 1, {QString::fromUtf8(code)}});
    f.AccountButtonClick(row, QString());
    f.Lines().SetCell("Total", row, amount);
  }
};

}  // namespace tovrin::test
