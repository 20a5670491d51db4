#include "client/bills/extras/BillPrint.h"

#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/pages/fuXAbstract.h"
#include "common/AppDir.h"
#include "common/IniFile.h"

namespace tovrin::billprint {

namespace {
const QString kTip = QStringLiteral("提示");
}

void LoadCounters(IBillHost& host) {
  PrintCounters& c = host.PrintCounters();
  c = PrintCounters();
  if (host.BillId() <= 0) return;
  DataSet& ds = host.BillPage().cdsBaseTemp();
  dmMain().ExecQuery(CountersSql(host.BillId()), ds);
  if (ds.recordCount() != 1) return;
  c.printedCount = int(ds.fieldByName(QStringLiteral("printnum")).asInteger());
  c.printLimit = int(ds.fieldByName(QStringLiteral("printNumSum")).asInteger());
  c.passwordCheck = ds.fieldByName(QStringLiteral("printisCheck")).asInteger() == 1;
}

bool CheckPrintPassword(int billType, qint64 billId, const QString& password) {
  ParamList p;
  if (billType > 0) p.setValue(QStringLiteral("djType"), billType);
  p.setValue(QStringLiteral("billid"), billId);
  p.setEscaped(QStringLiteral("Password"), password);
  return dmMain().ExecProc(kCheckPasswordProc, p) == 1;
}

PrintFacts FactsOf(IBillHost& host, const PrintOptions& o) {
  TfrmXAbstract& page = host.BillPage();
  PrintFacts f;
  f.billId = host.BillId();
  f.pageMode = o.justPosted ? 2 : page.PageMode();
  f.onlyPosted = Sys().SysOption(2010);
  f.quickPrint = o.forceQuick || Sys().LocalQuickPrint;
  f.formatRight = HasRight(page.ModuleCode(), QStringLiteral("99"));
  f.exportRight = HasRight(page.ModuleCode(), kExportRight);
  f.exportOnly = o.exportOnly;
  f.counters = host.PrintCounters();
  return f;
}

int PrintBill(IBillHost& host, const PrintOptions& o, bool* failed) {
  TfrmXAbstract& page = host.BillPage();
  if (failed) *failed = false;
  // the posting test comes before the counters are read
  PrintFacts f = FactsOf(host, o);
  PrintDecision d = DecidePrint(f);
  if (!d.print && !d.askPassword) {
    if (!d.message.isEmpty()) ShowInfo(kTip, d.message, &page);
    return 0;
  }
  if (!o.exportOnly) {
    LoadCounters(host);
    f.counters = host.PrintCounters();
    d = DecidePrint(f);
    if (d.askPassword) {
      QString value;
      PasswordAnswer answer = PasswordAnswer::Cancelled;
      if (InputValue(value, 2, kTip, kPasswordPrompt, &page))
        answer = CheckPrintPassword(host.BillType(), host.BillId(), value) ? PasswordAnswer::Right
                                                                          : PasswordAnswer::Wrong;
      d = DecidePrint(f, answer);
    }
    if (!d.print) {
      if (!d.message.isEmpty()) ShowInfo(kTip, d.message, &page);
      return 0;
    }
    host.PrintCounters().printLimit = d.limit;
    WritePrintKeys(PrintIni(), d);
  }
  const print::PrintResult r = page.PrintPage(d.mode);
  if (!r.ok && !r.shown && !r.error.isEmpty()) ShowInfo(kTip, r.error, &page);
  if (failed) *failed = !r.ok;
  const int copies = CopiesToCount(d, r.copies);
  if (!o.exportOnly) UpdatePrintCount(host, copies);
  return copies;
}

void UpdatePrintCount(IBillHost& host, int copies) {
  IniFile& ini = PrintIni();
  if (host.BillId() > 0 && copies > 0) {
    dmMain().ExecUpdate(AddPrintCountSql(host.BillId(), copies));
    host.PrintCounters().printedCount += copies;
  }
  // the engine left the other keys neutral; the count has been taken
  ini.writeString(QStringLiteral("PRINT"), QStringLiteral("PRINTNUM"), QStringLiteral("0"));
}

void AddPrintVariables(IBillHost& host, QStringList& lines) { lines << PrintCountLine(host.PrintCounters()); }

}  // namespace tovrin::billprint
