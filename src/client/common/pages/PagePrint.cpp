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
  DataSet detail;
  std::vector<PrintSectionRows> extra;
  try {
    BuildPrintDetail(detail);
    extra = BuildPrintSections();
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    print::PrintResult result;
    result.ok = false;
    result.shown = true;
    result.error = e.message();
    return result;
  }
  QList<print::PrintSection> sections;
  for (const PrintSectionRows& s : extra) sections.append({s.caption, s.rows.get()});
  return PrintPageData(*this, panBillTitle_, detail, PrintDetailShownNames(*CurrentGrid()), PageTitle(), mode, sections,
                       PrintDetailFormats(*CurrentGrid()));
}

print::PrintResult PrintPageData(TfrmBase& page, QWidget* headerControl, const DataSet& detail,
                                 const QStringList& defaultColumns, const QString& title, int mode,
                                 const QList<print::PrintSection>& sections,
                                 const QList<print::DetailFormat>& formats) {
  DataSet header;
  print::PrintResult result;
  try {
    page.BuildPrintVariables(headerControl, header);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    result.ok = false;
    result.shown = true;
    result.error = e.message();
    return result;
  }
  print::PrintJob job;
  job.header = &header;
  job.detail = &detail;
  job.templateName = title;
  job.defaultColumns = defaultColumns;
  job.hiddenVariables = HiddenPrintVariables(headerControl);
  job.sections = sections;
  job.formats = formats;
  job.printIni = &PrintIni();
  job.parent = &page;
  job.showError = [&page](const QString& error) { ShowInfo(kTip, error, &page); };
  job.askSaveFile = [&page](const QString& caption, const QString& suggested, const QString& filter) {
    QString file = AskSaveFileName(caption, suggested, filter, &page);
    if (!file.isEmpty() && !file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) file += QStringLiteral(".xlsx");
    return file;
  };
  result = print::RunPrintMode(mode, job);
  if (!result.ok && !result.shown && !result.cancelled && !result.error.isEmpty())
    ConfigIni().writeString(QStringLiteral("ErrorLog"), FormatDateTimeText(QDateTime::currentDateTime()),
                            title + QStringLiteral(": ") + result.error);
  return result;
}

}  // namespace tovrin
