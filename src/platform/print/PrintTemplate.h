#pragma once
// A print template: the page set-up and the layout of one page's print, kept
// as a readable JSON file named after the page title in the folder "print"
// of the program folder. Without a file the engine builds a default from the
// print variables and the detail fields, so every page prints at first start.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/print/PrintData.h"

class QJsonObject;

namespace tovrin::print {

enum class Align { Left, Center, Right };

// The detail field of the line numbers.
inline const QString kLineNoField = QStringLiteral("行号");

// A print variable shown in the header (or the footer) as "caption：value".
struct TemplateField {
  QString name;     // the print variable
  QString caption;  // shown before the value; empty = the name
  bool visible = true;
  bool operator==(const TemplateField&) const = default;
};

// A detail column.
struct TemplateColumn {
  QString field;    // detail field
  QString caption;  // column heading; empty = the field name
  double widthMm = 25;
  QString mask;     // number mask ("0.00", "#,##0.00"); empty = text as it is
  Align align = Align::Left;
  bool sum = false;  // footer sum on the last page
  bool visible = true;
  bool operator==(const TemplateColumn&) const = default;
};

struct PrintTemplate {
  QString name;             // the page title the template belongs to
  QString paper = QStringLiteral("A4");  // A3, A4, A5, B5, Letter
  bool landscape = false;
  double marginLeft = 15, marginTop = 12, marginRight = 15, marginBottom = 12;  // mm
  QString title;            // "{variable}" is replaced by the print variable
  QString subtitle;
  QString fontFamily;       // empty = the Chinese default font
  double titleFontPt = 16, headerFontPt = 10, bodyFontPt = 9;
  int headerColumns = 3;    // header fields per line
  bool headerOnEveryPage = false;
  QList<TemplateField> headerFields;
  QList<TemplateColumn> columns;
  bool footerSums = true;
  QString sumCaption = QStringLiteral("合计");
  QList<TemplateField> footerFields;  // under the table on the last page
  bool pageNumbers = true;  // "第 n 页 / 共 m 页"
  bool fitWidth = true;     // column widths scaled to the printable width

  bool operator==(const PrintTemplate&) const = default;

  QJsonObject toJson() const;
  // Missing keys keep their defaults; wrong types raise Error.
  static PrintTemplate fromJson(const QJsonObject& o);
};

// The masks the default template gives to amount-like detail fields; the
// defaults follow the decimal settings (common/Numbers.h).
struct NumberMasks {
  QString price, qty, total, discount, tax;
  static NumberMasks fromSettings();
};

// The default layout: title = the page title with the company name above
// it when the variable "公司全名" exists, every other print variable (but
// the hidden ones) in the header, every detail field as a column; amounts, prices and quantities
// (by field name) right-aligned with their mask, quantities and amounts
// summed; "行号" narrow and centred.
PrintTemplate DefaultTemplate(const QString& name, const PrintData& data,
                              const NumberMasks& masks = NumberMasks::fromSettings());

// <folder>/print/<name>.json; characters that cannot stand in a file name
// ("/", "\\", ":", "*", "?", quotes, "<", ">", "|") become "_", so a title
// never leaves the folder.
QString TemplateFile(const QString& programDir, const QString& name);

// Raises Error with a Chinese message when the file cannot be read or parsed.
PrintTemplate LoadTemplate(const QString& file);
// Writes through a temporary file (no half-written template); raises Error.
void SaveTemplate(const PrintTemplate& t, const QString& file);

// The template of a page: the file when it exists and reads, else the default.
// A file that exists but cannot be read gives the default and, in *problem,
// the reason (the caller shows it).
PrintTemplate TemplateFor(const QString& programDir, const QString& name, const PrintData& data,
                          QString* problem = nullptr);

QString AlignName(Align a);
Align AlignFromName(const QString& s);  // unknown = Left
QStringList PaperNames();

}  // namespace tovrin::print
