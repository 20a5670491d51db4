#pragma once
// Sums of the posted document lines per month, kept beside the lines so that
// statistics over long ranges read a row per member and month instead of
// every line; and per goods and member of another dimension, so that goods
// statistics filtered on one partner, warehouse, employee or department do
// so too.
//
// djLineSum holds, for each dimension (goods, partner, warehouse, employee,
// department), month ("yyyy-mm" of the document date), document type,
// member, line set (itype <> 0), gift line (RowTypeName <> '') and red mark
// (a reversed document or its red-word copy), the number of lines and the
// sums of the amount columns in ten-thousandths (each line's value rounded
// to four places, as the report engine sums lines). Only lines of posted
// documents (dj_state 2) count.
//
// Triggers on djindex and djList keep it equal to the lines in the same
// transaction as every change: a posting, a cost written back, a red
// reversal (the source's rows move to the red mark, its copy adds negated
// lines), a document taken back or deleted. It is derived data: the repair
// rebuilds it from the lines.
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

namespace tovrin::server::schema {

// The dimensions of the sums (djLineSum.dim).
enum class SumDimension { Goods = 1, Partner = 2, Warehouse = 3, Employee = 4, Department = 5 };

// The djList amount columns the sums carry, under the same names.
const QStringList& LineSumColumns();

// The warehouse a document line belongs to, over a line and its header:
// the line's own, else the header's receiving, else its issuing warehouse.
QString LineWarehouse(const QString& line, const QString& header);

// The table, its triggers and its first fill (a migration step).
QString LineSumsSchemaSql();
// The sums per goods and member of each other dimension (djLineSumPair:
// `dim` the other dimension, `other` its member, `member` the goods) beside
// them, kept by the same triggers (a later migration step).
QString LineSumPairsSchemaSql();

// The sums worked out again from the lines (the repair; a bulk load that
// suspended the triggers ends with it). Returns false with the error.
bool RebuildLineSums(sqlite3* db, QString* error);

// Stops the triggers until the next rebuild: a bulk load of documents
// writes its lines first and rebuilds the sums once.
bool SuspendLineSums(sqlite3* db, QString* error);

// Deletes documents in bulk (a year close, the books started afresh): the
// sums lose the lines of the posted documents among `documentIds` (a SELECT
// of djindex ids) at once — taken out in one grouped statement, or worked
// out again from the lines that stay when most of them go — and `remove`
// deletes the documents meanwhile with the triggers quiet. Sums suspended
// already (awaiting a rebuild) stay so. False with the error; an exception
// of `remove` passes through (the request's transaction then undoes it all).
bool RemoveFromLineSums(sqlite3* db, const QString& documentIds, const std::function<void()>& remove, QString* error);

// The number of keys of both tables whose stored sums differ from the sums
// of the lines (0: equal), or -1 with the error.
qint64 LineSumDifferences(sqlite3* db, QString* error);

}  // namespace tovrin::server::schema
