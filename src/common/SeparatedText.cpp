#include "common/SeparatedText.h"

#include <QFile>
#include <QSaveFile>

#include "common/Gbk.h"

namespace tovrin {

QString QuoteSeparatedField(const QString& field, QChar sep) {
  const bool quoted = field.contains(sep) || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
  if (!quoted) return field;
  QString out = field;
  out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + out + u'"';
}

QString JoinSeparated(const QStringList& fields, QChar sep, bool terminated) {
  QString out;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) out += sep;
    out += QuoteSeparatedField(fields[i], sep);
  }
  if (terminated && !fields.isEmpty()) out += sep;
  return out;
}

std::vector<QStringList> SplitSeparated(const QString& text, QChar sep) {
  std::vector<QStringList> records;
  QStringList record;
  QString field;
  bool inQuotes = false, fieldQuoted = false, recordOpen = false;
  auto endField = [&] {
    record << field;
    field.clear();
    fieldQuoted = false;
  };
  auto endRecord = [&] {
    endField();
    records.push_back(record);
    record.clear();
    recordOpen = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (inQuotes) {
      if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (ch == u'"') {
        inQuotes = false;
      } else {
        field += ch;
      }
      continue;
    }
    if (ch == u'"' && field.isEmpty() && !fieldQuoted) {
      inQuotes = fieldQuoted = recordOpen = true;
    } else if (ch == sep) {
      endField();
      recordOpen = true;
    } else if (ch == u'\r' || ch == u'\n') {
      if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      endRecord();
    } else {
      field += ch;
      recordOpen = true;
    }
  }
  if (recordOpen || !field.isEmpty() || !record.isEmpty()) endRecord();
  return records;
}

bool WriteGbkLines(const QString& path, const QStringList& lines, QString* error) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += toGbk(line) + QByteArrayLiteral("\r\n");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

std::optional<QString> ReadGbkText(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  return fromGbk(file.readAll());
}

}  // namespace tovrin
