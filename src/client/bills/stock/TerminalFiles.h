#pragma once
// The files of the stock-taking terminal: dBase III tables of character
// fields in GBK (code page 936, language driver 0x7A) that the terminal
// loads, and the lines of its answer (barcode, counted quantity, optional
// goods code).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tovrin::bills {

struct DbfField {
  QString name;    // at most 10 GBK bytes
  int length = 0;  // bytes, 1..254
};

struct DbfTable {
  std::vector<DbfField> fields;
  std::vector<QStringList> rows;  // one text per field; longer texts are cut at a character boundary
};

// The table as a dBase III file dated `day`.
QByteArray WriteDbf(const DbfTable& table, const QDate& day);
// A dBase file of character fields read back (trailing blanks dropped,
// deleted records left out). False when the bytes are no such file.
bool ReadDbf(const QByteArray& bytes, DbfTable* table);

// The two tables the terminal takes: goods by barcode and the barcodes
// translated to the base unit's.
DbfTable GoodsBarcodeTable();    // aimasen
DbfTable BarcodeTranslation();   // barcode

// One line of the terminal's answer: barcode, counted quantity (0 when it
// is no number) and the optional goods code.
struct CountedLine {
  QString barcode;
  double qty = 0;
  QString goodsCode;
};
// Fields split at commas (or blanks) unless enclosed in double quotes;
// false for a line without a barcode.
bool ParseCountedLine(const QString& line, CountedLine* out);

}  // namespace tovrin::bills
