#pragma once
// Helpers of the stored procedures: ";k=v" sub-lists of the input, id
// lists, WHERE clauses built with bound values (no client text ever becomes
// SQL), and the operator's master-data restrictions.
#include <QString>
#include <QStringList>
#include <vector>

#include "appserver/ProcRegistry.h"
#include "common/ParamList.h"
#include "platform/data/Value.h"

namespace tovrin::server::procs {

inline Value V(qint64 v) { return Value(int64_t(v)); }

// The sub-list of an input key (";czy_id=1;id=5"); values come back
// unescaped.
FilterString Sub(const ProcContext& c, const QString& key);
// A whole number of a text (0 when it is none).
qint64 ToInt(const QString& text);
// The caption of a number field of a goods unit (rate, price, price1 ..
// price5, latestBuyPrice, lowestSalePrice) as the goods pages show it.
QString UnitFieldCaption(const char* key);
// Writes a sysData value by its name (the row is added when missing).
void SetSysDataValue(sqlite3* db, const QString& name, const QString& value);
// A sysData value by its name, trimmed ("" when there is no such row).
QString SysDataValue(sqlite3* db, const QString& name);
// A sysData setting a dialog writes and what its value means: text, a
// whole number between low and high, or a date.
struct SettingRow {
  enum Kind { Text, Whole, Date };
  const char* name;
  Kind kind = Text;
  qint64 low = 0, high = 0;
};
// The row of `name` among `rows` (null when the dialog owns no such row).
const SettingRow* FindSetting(const std::vector<SettingRow>& rows, const QString& name);
// The value to store for the row, checked with the shared number and date
// check (the row's name is its caption in a refusal).
QString SettingValue(const SettingRow& row, const QString& value);
// The refusal of a setting the dialog does not own.
[[noreturn]] void RefuseSetting(const QString& name);

// "(5,1)", "5,1", " (12, 13, 0)" -> the positive numbers in it.
std::vector<qint64> IdList(const QString& text);

// A WHERE clause under construction with its bound values.
class Where {
 public:
  // Adds a condition; "?" in it takes the next bound value.
  Where& add(const QString& condition, const std::vector<Value>& values = {});
  Where& like(const QStringList& columns, const QString& text);  // any column contains the text
  Where& in(const QString& column, const std::vector<qint64>& ids);
  QString sql() const;  // "" or " WHERE ..."
  const std::vector<Value>& binds() const { return binds_; }

 private:
  QStringList parts_;
  std::vector<Value> binds_;
};

// The condition that hides master data barred for the operator (a
// purview row with isbj = 0); empty for the administrator.
QString AllowedBy(const QString& purviewTable, const QString& idExpr, const QString& operatorId);

// The conditions of a document list over djindex aliased a (dj_state,
// djStr, dates, filter, the partner, employee, warehouse, department and
// goods keys), as P_JXC_DJ_GetDJIndex reads them.
Where DocumentFilter(const ProcContext& c);

// The SQL expression of an operator's name from an id column: the
// employee's full name, the administrator's fixed one for id 1.
QString OperatorNameSql(const QString& idColumn);

// Runs the query and puts the result packet into the reply.
void Answer(ProcContext& c, const QString& sql, const std::vector<Value>& binds = {});

// The tree filter of a ";k=v" list over a master-data table aliased a:
// par_id (direct children, or with isList=1 every leaf below), id (with
// issub=1 also the members below), allfilter (code, name, search codes
// contain the text, or alsoMatch holds with the text bound to each of its
// "?"), isstop=0 (not deleted).
void TreeFilter(Where& w, const FilterString& f, const QString& alias, const QString& table, bool leavesOnly,
                const QString& alsoMatch = QString());

}  // namespace tovrin::server::procs
