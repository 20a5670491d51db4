#pragma once
// Separated text files (fields divided by TAB, '|' or ',') in GBK with CR LF
// line ends, as the export files and the import files of the system are.
//
// Quoting: a field that holds the separator, a double quote, CR or LF is
// written in double quotes with each inner quote doubled; every other field
// is written as it is, so files without such characters read exactly as
// plain separated text. The reader takes a quoted field back whole, line
// breaks included, and splits only on separators outside quotes.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tovrin {

// The field as it goes into a record divided by sep.
QString QuoteSeparatedField(const QString& field, QChar sep);
// One record: the fields (quoted where needed) joined by sep; terminated:
// every field, the last one too, is followed by sep.
QString JoinSeparated(const QStringList& fields, QChar sep, bool terminated);
// The records of a text: lines end with CR LF, LF or CR outside quotes; a
// record's fields are divided by sep outside quotes (a terminated record
// gives an empty last field). A last line end gives no empty record.
std::vector<QStringList> SplitSeparated(const QString& text, QChar sep);

// Writes the lines as GBK text, every line, the last one included, ended
// by CR LF; the file is replaced as a whole. False with the reason in *error.
bool WriteGbkLines(const QString& path, const QStringList& lines, QString* error);
// The whole file read as GBK text; no value with the reason in *error.
std::optional<QString> ReadGbkText(const QString& path, QString* error);

}  // namespace tovrin
