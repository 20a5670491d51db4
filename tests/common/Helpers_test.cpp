#include <gtest/gtest.h>

#include <QVariant>

#include "common/CommonTest.h"
#include "common/Error.h"
#include "common/Helpers.h"

using namespace tovrin;

TEST(Helpers, PathLevelUp) {
  struct Case {
    const char* in;
    const char* path;
    const char* parent;
  } cases[] = {{"0,1,7,", "0,1,", "1"}, {"0,1,", "0,", "0"}, {"0,", "", ""}, {"", "", ""},
               {"0,12,345,", "0,12,", "12"}, {"0,1,7", "0,1,", "1"}, {",", "", ""}};
  for (const auto& c : cases) {
    QString path = c.in;
    EXPECT_EQ(PathLevelUp(path), c.parent) << c.in;
    EXPECT_EQ(path, c.path) << c.in;
  }
}

TEST(Helpers, IfThenVariantAndCheckInput) {
  EXPECT_EQ(IfThenVariant(true, 80, 0), 80);
  EXPECT_EQ(IfThenVariant(false, QVariant(1), QVariant("x")), QVariant("x"));
  EXPECT_NO_THROW(CheckInput(true, "x"));
  try {
    CheckInput(false, QStringLiteral("请输入单位"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "请输入单位");
  }
}
