#pragma once
// The files of the voucher export, the business document export and the
// document import, without a screen: file names, the lines written from the
// server's rows, the records read back and the figures of an imported line.
//
// Both exports write GBK text with CR LF (common/SeparatedText.h); a value
// holding the separator, a quote or a line break is quoted there, so every
// value comes back whole. The document file divides its fields by TAB, the
// voucher file by '|', every field followed by its separator.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/ParamList.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::sysadmin {

inline constexpr QChar kVoucherSeparator = u'|';
inline constexpr QChar kDocumentSeparator = u'\t';

// The file an export writes for the name chosen in the save dialog: the
// name itself when it ends in ".txt" (any case), else the name + ".txt".
QString ExportFilePath(const QString& chosen);
// The name proposed in the save dialog: prefix + "yyyy-MM-dd.hhmm" of now.
QString ExportFileSuggestion(const QString& prefix, const QDateTime& now);

// The voucher file: one line per voucher line in dataset order, the fields
// date, comment, (empty), kmcode, dbTotal, LendTotal, rec_name, wldwCode,
// jsr_name, bm_name, dbQty, LendQty, summery, each followed by '|'.
QStringList VoucherFileLines(DataSet& voucherLines);

// The document file: the label line, then per export row (fields f0,
// rowbiaoji, f1..f16) a header line when f0 differs from the previous row's
// key (the previous key starts at 0) or a goods line otherwise, both
// starting with the document's sequence number in the file (1, 2, ...).
QStringList DocumentFileLines(const QString& label, DataSet& exportRows);

// One record of a document file read back (the label line is not one).
struct ImportRecord {
  int line = 0;          // 0-based index of its first line in the file
  QStringList fields;    // position p (1-based) is fields[p - 1]
  QString field(int position) const;  // "" past the end
  qint64 sequence() const;            // position 1; 0 when it is no whole number
  QString kind() const { return field(2); }  // "P" header, "P1" goods line
};
// The records after the label line; in the type name of a header (position
// 3) "其他入库单" and "其他出库单" read as "其它入库单" and "其它出库单".
std::vector<ImportRecord> ReadDocumentFile(const QString& text);

// Positions of a header record.
namespace importpos {
inline constexpr int TypeName = 3, PartnerCode = 6, PartnerName = 7, EmployeeCode = 8, EmployeeName = 9,
                     WarehouseName = 10, WarehouseCode = 11, Code = 12, Date = 13, DepartmentCode = 19,
                     DepartmentName = 20;
// Positions of a goods record.
inline constexpr int GoodsCode = 4, GoodsName = 5, Qty = 6, Amount = 8, Discount = 9, TaxRate = 12;
}  // namespace importpos

// The figures of an imported goods line, signs kept: qty, total, discount
// (an empty field is no discount, 1), tax; with a quantity also price,
// discountTotal, discountPrice, TaxPrice, Taxtotal, TaxtotalSum, each rounded
// by the shared rounding rules. goodsid when goodsId > 0.
ParamList ImportLineParams(const ImportRecord& line, qint64 goodsId);

}  // namespace tovrin::sysadmin
