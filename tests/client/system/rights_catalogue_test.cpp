// Every module the menu offers can be granted to an operator: the server's
// rights catalogue holds each registered module (documents come from the
// document type table).
#include <gtest/gtest.h>

#include <QSet>

#include "client/common/shell/ModuleRegistry.h"
#include "support/StandIn.h"

namespace tovrin::sysadmin {
namespace {

TEST(RightsCatalogue, HoldsEveryModuleOfTheMenu) {
  auto core = test::NewAccountSet("catalogue", "授权目录", false);
  test::LogInTo(core, "catalogue");
  DataSet ds;
  dmMain().ExecQuery("SELECT code FROM sysMenu", ds);
  QSet<QString> codes;
  for (ds.first(); !ds.eof(); ds.next()) codes.insert(ds.field(0).asString().trimmed());
  QStringList missing;
  for (const ModuleInfo& m : AllModules())
    if (!m.noRightCheck && !codes.contains(QString::number(m.number))) missing << QString::number(m.number) + " " + m.caption;
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
  test::LogOut();
}

}  // namespace
}  // namespace tovrin::sysadmin
