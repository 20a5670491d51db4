// Every declared report page may call, on the server, the procedures it
// lists with and drills into for an operator who holds only the page's own
// right.
#include <gtest/gtest.h>

#include "appserver/rights/ProcRights.h"
#include "client/queries/ListSpec.h"
#include "client/queries/ReportSpec.h"
#include "client/queries/opening/ClassListSpec.h"
#include "client/queries/records/RecordList.h"

namespace tovrin::queries {
namespace {

using server::rights::RightOpensProcedure;

struct Call {
  QString page;
  int module;
  QString proc;
};

void AddLedger(std::vector<Call>& out, const QString& page, int module, const LedgerDecl* l) {
  if (l && !l->proc.isEmpty()) out.push_back({page + QStringLiteral(" / ") + l->title, module, l->proc});
}

std::vector<Call> DeclaredCalls() {
  std::vector<Call> out;
  for (const StatsDecl* s : AllStatsPages()) {
    out.push_back({s->title, s->module, s->proc});
    AddLedger(out, s->title, s->module, s->ledger);
  }
  for (const ListDecl* l : AllListPages()) {
    out.push_back({l->title, l->module, l->proc});
    for (const ListDecl::View& v : l->views) out.push_back({l->title, l->module, v.proc});
    AddLedger(out, l->title, l->module, l->ledger);
    AddLedger(out, l->title, l->module, l->rowLedger.ledger);
  }
  for (const opening::ClassListDecl* c : opening::AllClassListPages()) out.push_back({c->title, c->module, c->proc});
  for (const RecordListDecl* r : AllRecordLists()) out.push_back({r->title, r->module, r->proc});
  return out;
}

TEST(ReportRights, EveryDeclaredPageCallsItsProceduresWithItsOwnRight) {
  const std::vector<Call> calls = DeclaredCalls();
  ASSERT_FALSE(calls.empty());
  int grouped = 0;
  for (const Call& c : calls) {
    if (c.proc.isEmpty() || c.module <= 0) continue;
    grouped += server::rights::IsGroupedProcedure(c.proc);
    EXPECT_TRUE(RightOpensProcedure(QString::number(c.module), c.proc))
        << c.page.toStdString() << " (" << c.module << ") calls " << c.proc.toStdString();
  }
  EXPECT_GT(grouped, 0);
}

}  // namespace
}  // namespace tovrin::queries
