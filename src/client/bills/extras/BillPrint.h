#pragma once
// Printing of a document form: the counters from the server, the print
// password (checked by the server, never read by the client), the print
// engine through the form's PrintPage, and the print counter. Every print
// path of a form calls PrintBill: the print button (after its own test of the
// sender), save and print (justPosted), and the print of a form opened to
// print (forceQuick).
#include <QString>
#include <QStringList>

#include "client/bills/extras/BillHost.h"
#include "client/bills/extras/PrintLimit.h"

namespace tovrin::billprint {

inline const QString kCheckPasswordProc = QStringLiteral("P_sys_CheckPrintPassword");

struct PrintOptions {
  bool forceQuick = false;  // print without preview whatever LocalQuickPrint says
  bool justPosted = false;  // the form has just posted the document (save and print)
  bool exportOnly = false;  // print mode 4 (right "89")
};

// Resets the form's counters (0, 9999, no password) and, for a saved
// document, reads them from the server. Server errors are raised.
void LoadCounters(IBillHost& host);
// Asks the server whether the password lifts the limit of the document's type.
bool CheckPrintPassword(int billType, qint64 billId, const QString& password);
// The facts of a print request of the form (rights of its module, options).
PrintFacts FactsOf(IBillHost& host, const PrintOptions& options);
// The whole print. Refusals are shown under "提示"; a cancelled password
// stops silently. Returns the copies added to the counter.
// `failed` (when given) tells whether the print itself failed.
int PrintBill(IBillHost& host, const PrintOptions& options = {}, bool* failed = nullptr);
// Adds the copies to djindex.printNum of a saved document (nothing for 0
// copies or an unsaved document) and leaves PRINTNUM at "0".
void UpdatePrintCount(IBillHost& host, int copies);
// The form's print-variables hook calls it: "打印次数=" + the number of this print.
void AddPrintVariables(IBillHost& host, QStringList& lines);

}  // namespace tovrin::billprint
