#pragma once
// Translates the SQL dialect the client speaks (the original database
// server's: dbo. functions, TOP n, isnull, + on texts, UPDATE ... FROM,
// DELETE a FROM t AS a, batches joined by line breaks, FROM-less unions)
// into SQLite statements. Built on a tokenizer; a construct it does not know
// gives an error naming it.
#include <QString>
#include <QStringList>

namespace tovrin::server::sql {

struct Translation {
  bool ok = false;
  QStringList statements;  // one SQLite statement per entry (a batch gives several)
  QString error;           // when !ok: names the construct and its position
};

Translation Translate(const QString& dialectSql);

}  // namespace tovrin::server::sql
