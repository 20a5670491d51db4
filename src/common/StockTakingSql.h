#pragma once
// The statements that store a stock-taking sheet, composed as client SQL
// (sent through the server's ExecQuery/ExecUpdate under its write policy):
// the form's save and the demonstration set's sheet use the same texts.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tovrin {

// Reads one stored field of a sheet line (by its row) as an id, a number or
// a text; the builder asks each field in the kind the table stores it.
struct SheetLineReader {
  std::function<qint64(const QString& field, int row)> id;
  std::function<double(const QString& field, int row)> number;
  std::function<QString(const QString& field, int row)> text;
};

// The statements that store the lines `rows` under `sheet`, one text per
// request of at most ten lines (texts quoted, numbers as plain decimals).
QStringList SheetLineStatements(const std::vector<int>& rows, const SheetLineReader& read, qint64 sheet);
// The header of a new store: name = operator name + "盘点数据" + date, del 1
// until the store completes; RETURNING its id.
QString NewSheetHeaderSql(const QString& operatorName, const QString& operatorId, qint64 warehouse, const QString& date);
// The last request of a store: the new header complete (del 0) at the list
// position of the sheet it replaces (its own id for a first store) with the
// old name, date, generation count and creator; the old sheet removed.
QString CompleteSheetSql(qint64 sheet, qint64 previous);

}  // namespace tovrin
