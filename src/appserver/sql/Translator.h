#pragma once
// Translates the SQL dialect the client speaks (the original database
// server's: dbo. functions, TOP n, isnull, + on texts, UPDATE ... FROM,
// DELETE a FROM t AS a, batches joined by line breaks, FROM-less unions)
// into SQLite statements. Built on a tokenizer; a construct it does not know
// gives an error naming it.
//
// Rules (applied per statement, on tokens, never on the raw text):
// - Batches: a text holds several statements; a new statement starts at ';'
//   or at UPDATE/DELETE/INSERT/ALTER (and other statement words) at bracket
//   depth 0, and at a SELECT at depth 0 that does not continue a UNION or an
//   INSERT ... SELECT. Line breaks alone never split.
// - dbo./master.dbo. prefixes are dropped; [x] and "x" become "x"; N'..' is
//   '..'; WITH(NOLOCK)-style table hints are dropped.
// - SELECT [DISTINCT] TOP n ...  ->  SELECT ... LIMIT n (at the end of that
//   SELECT's own bracket level).
// - isnull -> ifnull, len(x) -> length(rtrim(x)), substring -> substr,
//   left(x,n) -> substr(x,1,n), right -> ts_right, charindex -> ts_charindex,
//   getdate() -> datetime('now','localtime'), datediff/dateadd/year/month/day
//   -> ts_datediff/ts_dateadd/ts_datepart, ceiling/floor -> ts_ceiling/ts_floor.
// - CONVERT(type, x[, style]) and CAST(x AS type): datetime -> ts_dtnum(x)
//   (a day number counted from 1900-01-01, so "date + n" adds days);
//   varchar(n) of a date -> substr(ts_dttext(x, style), 1, n) (styles 20,
//   120, 23, 102, 111, 112, 108); varchar of anything else -> CAST(x AS TEXT);
//   int -> CAST(x AS INTEGER) (a date gives its whole day number);
//   numeric/decimal/money/float -> CAST(x AS REAL).
// - '+': within one chain of terms joined by + and -, '+' becomes '||' when
//   at least one term is known text (a string literal, a text column of the
//   schema, a text CAST/CONVERT, a text function such as char, substr,
//   upper) and no term is known number (a number literal, a numeric column,
//   a numeric function, a product or quotient). Unknown terms do not decide.
//   A chain with a date term keeps '+'/'-' as day arithmetic. A chain of
//   '+' whose terms are all unknown (columns of a derived table or of a
//   subquery's alias) becomes ts_plus(a, b): texts join, numbers add, as
//   the values decide at run time.
// - A CONVERT/CAST to datetime standing alone as an item of a select list
//   comes back as its text "yyyy-MM-dd hh:mm:ss" (ts_dttext(x, 120)), not
//   as a day number; day arithmetic in a select list stays a number.
// - round(x, n) with a negative or computed n -> ts_round(x, n) (tens,
//   hundreds, ...).
// - x LIKE 'pattern' with bracketed character classes ('[A-C]%') ->
//   x GLOB '[A-Ca-c]*' (letters in either case, as LIKE compares them); the
//   same with ESCAPE is refused by name.
// - UPDATE a SET a.x = .. FROM t AS a, u AS b WHERE ..  ->
//   UPDATE t AS a SET x = .. FROM u AS b WHERE .. (the target leaves the FROM
//   list; SET columns lose their qualifier).
// - DELETE a FROM t AS a, .. WHERE c  ->
//   DELETE FROM t WHERE rowid IN (SELECT a.rowid FROM t AS a, .. WHERE c);
//   DELETE t WHERE ..  ->  DELETE FROM t WHERE ..
// - ALTER FUNCTION fnFloatToPrice / fnFloatToTotal / fnFloatToQty (..) ..
//   round(@float, n) ..  ->  the function's decimals are set to n (table
//   sysFnConf).
// - Operator passwords: a password the client writes into sysuser (UPDATE
//   .. SET password = x) is stored as ts_pwhash(x), its Argon2id hash; a
//   read of sysuser in a FROM/JOIN sees an empty password column; an INSERT
//   of a password is refused (operators are made by the server).
// - Functions must be known (the list above, the SQLite built-ins the client
//   uses, and the server functions); anything else, variables (@x), temporary
//   tables (#x) and statement kinds other than SELECT/INSERT/UPDATE/DELETE
//   give an error naming the construct and its position.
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
