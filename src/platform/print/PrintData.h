#pragma once
// What a print job prints: the print variables (name=value, in the order the
// page built them) and the detail table (field names and the rows as text).
// Pages hand a one-record header dataset and a detail dataset; the engine
// copies both into this plain form once, so layout and rendering never walk
// a dataset cursor.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tovrin {
class DataSet;
}

namespace tovrin::print {

// A table as text: field names and the rows, one text per field.
struct PrintTable {
  QString caption;
  QStringList fields;
  QList<QStringList> rows;
};

// How the page shows a detail field: a figure (with its number mask) or
// text, and whether the page's footer sums it. The default layout and the
// workbook export take a field's kind from here before guessing it from
// the field's name.
struct DetailFormat {
  QString field;
  bool number = false;
  QString mask;  // "0.00"; empty with number: general
  bool sum = false;
  // The column heading when it is not the field name: a two-row grid
  // header's band caption and column caption, one a line.
  QString caption;
  bool operator==(const DetailFormat&) const = default;
};

struct PrintData {
  QList<QPair<QString, QString>> variables;  // header: name, value
  QStringList fields;                        // detail field names
  QList<QStringList> rows;                   // one text per field
  // The further tables printed under the detail on the last page.
  QList<PrintTable> sections;
  // The fields the default layout shows (the columns the user sees); empty,
  // or none of them a detail field: every field.
  QStringList defaultFields;
  // The variables the default layout leaves out of its header.
  QStringList hiddenVariables;
  // The page's formats of the detail fields (none: guessed from the names).
  QList<DetailFormat> formats;

  // The value of a print variable ("" when absent); names compare without case.
  QString variable(const QString& name) const;
  bool hasVariable(const QString& name) const;
  int fieldIndex(const QString& name) const;  // -1 when absent
  const DetailFormat* format(const QString& field) const;  // null when the page gave none
  // Replaces every "{name}" in the text by that variable's value; unknown
  // names stay as they are.
  QString expand(const QString& text) const;
};

// The header dataset: its fields are the print variables, its first record
// holds their values (no record: every value ""). The detail dataset: every
// field and every record of its current view, as text. Either may be null.
PrintData FromDataSets(const DataSet* header, const DataSet* detail);
// Every field and every record of a dataset's current view, as text.
PrintTable TableOf(const QString& caption, const DataSet& rows);

// Builds the header dataset from "name=value" lines (the print variables as a
// page collects them): one text field per name, in order, and one record.
// A name given twice keeps its first value; lines without "=" are skipped.
// The dataset is cleared first.
void FillHeader(DataSet& header, const QStringList& lines);

}  // namespace tovrin::print
