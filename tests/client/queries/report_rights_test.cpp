// Every declared report page may call, on the server, the procedures it
// lists with and drills into for an operator who holds only the page's own
// right.
#include <gtest/gtest.h>

#include <QSet>

#include "appserver/rights/ProcRights.h"
#include "appserver/rights/RightCatalogue.h"
#include "client/queries/DocListDecl.h"
#include "client/queries/ListDecl.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/opening/ClassListDecl.h"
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

// Every right a declared page checks (its module, the sub rights of its
// print, ledger, actions and tools) is in the rights catalogue, so it can be
// granted; a sub right only the administrator could use is a fault.
TEST(ReportRights, EveryRightADeclaredPageChecksCanBeGranted) {
  QSet<QString> catalogue;
  for (const server::rights::RightNode& n : server::rights::Catalogue()) catalogue.insert(n.code);
  QStringList missing;
  auto need = [&](const QString& page, int module, const QString& sub, const QString& name = {}) {
    if (module <= 0) return;
    const QString code = QString::number(module) + sub.trimmed();
    if (!catalogue.contains(code)) missing << page + QStringLiteral(" ") + code + QStringLiteral(" ") + name;
  };
  for (const StatsDecl* s : AllStatsPages()) {
    need(s->title, s->module, {});
    need(s->title, s->module, s->printRight, QStringLiteral("打印"));
    if (!s->ledgerRight.isEmpty()) need(s->title, s->module, s->ledgerRight, QStringLiteral("明细账本"));
    for (const auto& t : s->rowTools)
      if (!t.subRight.isEmpty()) need(s->title, s->module, t.subRight, t.caption);
  }
  for (const ListDecl* l : AllListPages()) {
    need(l->title, l->module, {});
    need(l->title, l->module, l->printRight, QStringLiteral("打印"));
    for (const ListDecl::Action& a : l->actions)
      if (!a.right.isEmpty()) need(l->title, l->module, a.right, a.rightCaption);
  }
  for (const opening::ClassListDecl* c : opening::AllClassListPages()) {
    need(c->title, c->module, QStringLiteral("01"), QStringLiteral("修改"));
    need(c->title, c->module, c->printRight, QStringLiteral("打印"));
    for (const auto& t : c->tools)
      if (!t.right.isEmpty()) need(c->title, c->module, t.right, t.caption);
  }
  for (const RecordListDecl* r : AllRecordLists()) {
    need(r->title, r->module, {});
    if (!r->subRights) continue;
    need(r->title, r->module, QStringLiteral("02"), QStringLiteral("修改"));
    need(r->title, r->module, QStringLiteral("04"), QStringLiteral("打印"));
    if (!r->deleteProc.isEmpty()) need(r->title, r->module, QStringLiteral("03"), QStringLiteral("删除"));
    for (const RecordAction& a : r->actions)
      if (!a.sub.isEmpty()) need(r->title, r->module, a.sub, a.caption);
  }
  for (const DocListDecl* d : {&DraftsPage(), &HistoryPage()}) {
    need(QStringLiteral("doc list"), d->module, {});
    for (const DocAction& a : DocListActions(*d))
      if (!a.right.isEmpty()) need(QStringLiteral("doc list"), d->module, a.right, a.rightCaption);
  }
  need(QStringLiteral("业务草稿"), DraftsPage().module, QStringLiteral("01"), QStringLiteral("删除草稿"));
  need(QStringLiteral("业务草稿"), DraftsPage().module, QStringLiteral("02"), QStringLiteral("批量过账"));
  need(QStringLiteral("经营历程"), HistoryPage().module, QStringLiteral("03"), QStringLiteral("打印"));
  missing.removeDuplicates();
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << ": " << missing.join(QStringLiteral("\n")).toStdString();
}

}  // namespace
}  // namespace tovrin::queries
