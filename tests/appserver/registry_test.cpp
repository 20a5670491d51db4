// A procedure name registered twice must stop the server's start instead of
// one handler silently taking the other's requests.
#include <gtest/gtest.h>

#include "appserver/ProcRegistry.h"
#include "common/Error.h"

namespace tovrin::server {

TEST(ProcRegistryTest, SecondRegistrationIsRefusedAtStart) {
  ProcRegistry r;
  r.add(QStringLiteral("PX_Get_Twice"), [](ProcContext&) {});
  r.add(QStringLiteral("px_get_twice"), [](ProcContext&) {});
  r.add(QStringLiteral("PX_Get_Once"), [](ProcContext&) {});
  EXPECT_EQ(r.duplicates(), QStringList{QStringLiteral("px_get_twice")});
  try {
    r.checkUnique();
    ADD_FAILURE() << "a double registration passed";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("px_get_twice"))) << e.message().toStdString();
  }
  EXPECT_TRUE(r.contains(QStringLiteral("PX_GET_TWICE")));
  // a test's stand-in for a procedure is a replacement, not a second registration
  r.replace(QStringLiteral("PX_Get_Once"), [](ProcContext&) {});
  EXPECT_EQ(r.duplicates().size(), 1);
}

// Every procedure the server links is registered once.
TEST(ProcRegistryTest, LinkedProceduresAreUnique) {
  EXPECT_EQ(ProcRegistry::instance().duplicates(), QStringList());
  EXPECT_NO_THROW(ProcRegistry::instance().checkUnique());
}

}  // namespace tovrin::server
