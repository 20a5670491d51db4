#pragma once
// A document form reduced to what printing, navigation and red reversal ask
// of it: a grid page that implements IBillHost and records what was run on
// it. The print engine is replaced by a scripted number of copies.
#include <QStringList>
#include <functional>

#include "client/bills/extras/BillHost.h"
#include "client/bills/extras/BillPrint.h"
#include "client/common/pages/fuXAbstract.h"
#include "common/AppDir.h"
#include "common/IniFile.h"

namespace tovrin::test {

class FakeBillForm : public TfrmXAbstract, public IBillHost {
 public:
  FakeBillForm() { Create(); }

  // ---- IBillHost
  TfrmXAbstract& BillPage() override { return *this; }
  int BillType() const override { return type; }
  qint64 BillId() const override { return id; }
  void SetBillId(qint64 v) override { id = v; }
  bool Modified() const override { return modified; }
  bool ConfirmDiscardEdits() override {
    log << "ask";
    if (!modified) return true;
    return discard;
  }
  billprint::PrintCounters& PrintCounters() override { return counters; }
  void EnableSaveButtons() override { log << "enable"; }
  void NewBill() override {
    log << "new";
    modified = false;
  }
  void LoadShownBill() override { log << QStringLiteral("load %1").arg(id); }
  void SetupToolButtons() override { log << "tools"; }
  bool PartnerPicker(qint64& pid, QString& caption) const override {
    pid = partnerId;
    caption = QStringLiteral("供货单位");
    return hasPartner;
  }
  void CloseBill() override { log << "close"; }

  // ---- the print engine
  print::PrintResult PrintPage(int mode) override {
    QStringList lines;
    billprint::AddPrintVariables(*this, lines);
    const IniFile& ini = PrintIni();
    log << QStringLiteral("print %1 %2 sum=%3 num=%4 once=%5 limit=%6")
               .arg(mode)
               .arg(lines.join(","))
               .arg(ini.readString("PRINT", "PRINTNUMSUM"), ini.readString("PRINT", "PRINTNUM"),
                    ini.readString("PRINT", "PrintOnlyOnce"), ini.readString("PRINT", "PRINTLIMIT"));
    print::PrintResult r;
    r.copies = copies;
    return r;
  }

  int type = 5;
  qint64 id = 0;
  bool modified = false;
  bool discard = false;
  bool hasPartner = true;
  qint64 partnerId = 0;
  int copies = 1;
  billprint::PrintCounters counters;
  QStringList log;
};

}  // namespace tovrin::test
