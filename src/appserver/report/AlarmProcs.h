#pragma once
// Pieces of the reminder procedures (AlarmProcs.cpp) that the document
// lists share.
#include <QString>

namespace tovrin::server::report {

// The condition on a document header (alias) that it is a draft waiting
// for the operator's approval: the first of its type's approval levels
// nobody approved yet lists the operator among its approvers.
QString AwaitingApproval(const QString& alias, const QString& operatorId);

}  // namespace tovrin::server::report
