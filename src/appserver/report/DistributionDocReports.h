#pragma once
// The distributed goods statistics over the distribution documents
// (P_JXC_Get_Other): requests (61), distribution notes (62) and acceptances (63).
#include <QString>

namespace tovrin::server {
class ProcContext;
}

namespace tovrin::server::report {

// Answers PSSPTJ (per goods or class: requested, force-completed,
// distributed, accepted quantities, distribution and cost amounts) and
// PSSPMXZB (the distribution note lines of a goods); false for any other type.
bool AnswerDistributionQuery(ProcContext& c, const QString& queryType);

}  // namespace tovrin::server::report
