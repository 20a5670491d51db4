#pragma once
// The rights the report procedures need on the server: a procedure of a
// report group runs only for an operator holding one of that group's
// report rights (any code below the group's module prefix, or the group's
// own module codes).
#include <QString>

struct sqlite3;

namespace tovrin::server::rights {

// Whether the procedure belongs to a report group.
bool IsGroupedProcedure(const QString& procedure);
// Whether a holder of the right may call the procedure (always for a
// procedure of no group).
bool RightOpensProcedure(const QString& rightCode, const QString& procedure);

// Raises "您没有执行该操作的权限!" when the procedure belongs to a report
// group and the operator holds none of the group's rights.
void RequireProcRight(sqlite3* db, const QString& operatorId, const QString& procedure);

}  // namespace tovrin::server::rights
