#pragma once
// Reading the cells of one worksheet (the first unless asked) of an .xlsx workbook as text:
// the workbook is a zip archive of XML parts; only the shared strings and
// that sheet are read. Bounded against hostile files: the archive,
// each part and the rows read have upper limits, and anything malformed
// gives an error text instead of rows.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tovrin::sysadmin {

struct XlsxLimits {
  qint64 maxFileBytes = qint64(64) << 20;
  qsizetype maxPartBytes = qsizetype(128) << 20;  // one inflated part
  int maxRows = 900000;
  int columns = 6;  // columns 1..columns are kept
  int sheet = 1;    // the worksheet, 1-based in the workbook's order
};

// The members of a zip archive by name (stored or deflated members only).
// No value when the data is no readable archive or the member is absent.
std::optional<QByteArray> ZipMember(const QByteArray& zip, const QString& name, qsizetype maxBytes);

// Row r (1-based) is element r - 1; each row holds `columns` cell texts
// (empty for missing cells). No value with the reason in *error.
std::optional<std::vector<QStringList>> ReadXlsxRows(const QString& path, QString* error,
                                                     const XlsxLimits& limits = {});

}  // namespace tovrin::sysadmin
