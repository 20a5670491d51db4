// Printing a grid page: the header variables of its condition panel and
// the grid's printed columns.
#include "client/common/pages/fuXAbstract.h"

#include <QDateTime>

#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/AppDir.h"
#include "common/DateUtil.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

namespace {
const QString kTip = QStringLiteral("提示");
}  // namespace

void TfrmXAbstract::BuildPrintDetail(DataSet& detail) { BuildGridPrintDetail(*CurrentGrid(), detail); }

void TfrmXAbstract::AddPrintVariables(QStringList& lines) {
  PrintIni().writeString(QStringLiteral("PRINT"), QStringLiteral("OUTEXCEL"),
                         HasPageRight(kExportRight) ? QStringLiteral("YES") : QStringLiteral("NO"));
  TfrmBase::AddPrintVariables(lines);
}

print::PrintResult TfrmXAbstract::PrintPage(int mode) {
  DataSet header, detail;
  print::PrintResult result;
  try {
    BuildPrintVariables(panBillTitle_, header);
    BuildPrintDetail(detail);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    result.ok = false;
    result.shown = true;
    result.error = e.message();
    return result;
  }
  print::PrintJob job;
  job.header = &header;
  job.detail = &detail;
  job.templateName = PageTitle();
  job.defaultColumns = PrintDetailShownNames(*CurrentGrid());
  job.hiddenVariables = HiddenPrintVariables(panBillTitle_);
  job.printIni = &PrintIni();
  job.parent = this;
  job.showError = [this](const QString& error) { ShowInfo(kTip, error, this); };
  result = print::RunPrintMode(mode, job);
  if (!result.ok && !result.shown && !result.cancelled && !result.error.isEmpty())
    ConfigIni().writeString(QStringLiteral("ErrorLog"), FormatDateTimeText(QDateTime::currentDateTime()),
                            PageTitle() + QStringLiteral(": ") + result.error);
  return result;
}

}  // namespace tovrin
