#pragma once
// The document import dialog as the document forms reach it. The dialog
// lives in a library above the documents; it installs itself here from a
// static initialiser, and a form without it offers no line import.
//
// The line file the dialog hands over: line 0 the input's header, every
// further line the items of one goods line joined with the delimiter the
// user chose ("," ";" "|" "~"); the items are the six input fields and
// name=value pairs. Every item is escaped (EncodeImportItem): a value
// holding the delimiter, "=", "%" or a line break cannot split or rename an
// item.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/ParamList.h"

namespace tovrin::bills {

struct LineImportFile {
  QString path;          // the temporary line file; the caller deletes it
  QChar delimiter = u',';
  int grid = 0;          // 0 the upper grid, 1 the lower one (when the choice was offered)
};

// (document type, offer the grid choice, parent) -> the file, or none when cancelled.
using LineImportDialogFn = std::function<std::optional<LineImportFile>(int billType, bool gridChoice, QWidget* parent)>;

inline LineImportDialogFn& LineImportDialog() {
  static LineImportDialogFn fn;
  return fn;
}

// Reading the first worksheet of an xlsx workbook: (path, columns kept) ->
// its rows of cell texts, or none with the reason in *error. Installed with
// the dialog; empty without it.
using XlsxRowsFn = std::function<std::optional<std::vector<QStringList>>(const QString& path, int columns, QString* error)>;

inline XlsxRowsFn& XlsxRowsReader() {
  static XlsxRowsFn fn;
  return fn;
}

// The delimiters of the "分隔符" group, by item.
inline QChar ImportDelimiter(int item) {
  static const QChar d[] = {u',', u';', u'|', u'~'};
  return item >= 0 && item < 4 ? d[item] : d[0];
}

// One item of a line: escapeValue plus the delimiter itself.
inline QString EncodeImportItem(const QString& raw, QChar delimiter) {
  QString s = escapeValue(raw);
  if (delimiter == u',') s.replace(u',', QLatin1String("%2C"));
  else if (delimiter == u'|') s.replace(u'|', QLatin1String("%7C"));
  else if (delimiter == u'~') s.replace(u'~', QLatin1String("%7E"));
  return s;
}

inline QString DecodeImportItem(const QString& item) {
  if (!item.contains(u'%')) return item;
  QString out;
  for (qsizetype i = 0; i < item.size(); ++i) {
    if (item[i] == u'%' && i + 2 < item.size()) {
      const QString code = item.mid(i + 1, 2).toUpper();
      if (code == QLatin1String("2C")) { out += u','; i += 2; continue; }
      if (code == QLatin1String("7C")) { out += u'|'; i += 2; continue; }
      if (code == QLatin1String("7E")) { out += u'~'; i += 2; continue; }
      out += unescapeValue(item.mid(i, 3));
      i += 2;
      continue;
    }
    out += item[i];
  }
  return out;
}

// The name=value pairs of one line (items without "=" are the input fields
// and carry no name); names as written, values decoded.
inline std::vector<std::pair<QString, QString>> ImportLinePairs(const QString& line, QChar delimiter) {
  std::vector<std::pair<QString, QString>> out;
  for (const QString& item : line.split(delimiter)) {
    const qsizetype eq = item.indexOf(u'=');
    if (eq <= 0) continue;
    out.emplace_back(item.left(eq), DecodeImportItem(item.mid(eq + 1)));
  }
  return out;
}

}  // namespace tovrin::bills
