// HasRight and CheckModuleRight over the menu-rights dataset.
#include <gtest/gtest.h>

#include "FakeAppServer.h"
#include "client/common/core/Rights.h"
#include "common/Error.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

void fillRights() {
  DataSet& ds = MenuRights().dataset();
  ds.loadFromPacket(Rows({"code", "isbj", "hide"}, {{"2004", "1", "0"},
                                                    {"200401", "1", "0"},
                                                    {"200403", "0", "1"},
                                                    {"200402", "0", "0"},
                                                    {"300301", "1", "0"},
                                                    {"30030101", "1", "0"},
                                                    {"1001", "1", "0"},
                                                    {"100122", "1", "0"},
                                                    {"2005", "0", "0"}}));
  MenuRights().Rebuild();
}

struct Case {
  const char* user;
  const char* module;
  const char* sub;
  const char* caption;
  const char* openedFrom;
  bool expected;
  const char* why;
};

}  // namespace

TEST(Rights, HasRightTable) {
  fillRights();
  const Case cases[] = {
      {"1", "9999", "01", "过账", "", true, "the administrator passes every check"},
      {"1", "", "", "", "", true, "the administrator passes even without a module"},
      {"5", "2004", "01", "过账", "", true, "module and sub right with the edit flag"},
      {"5", "2004", "03", "打印", "", true, "sub right through the hidden flag"},
      {"5", "2004", "02", "存为草稿", "", false, "sub right row with both flags 0"},
      {"5", "2004", "89", "转成Excel", "", false, "no row for the sub right"},
      {"5", "2004", "", "", "", true, "the module right alone"},
      {"5", "2005", "01", "过账", "", false, "module row with both flags 0"},
      {"5", "2006", "", "", "", false, "module without a row"},
      {"5", "1001", "22", "", "", true, "a field right without a caption is still checked"},
      {"5", "1001", "36", "", "", false, "a missing field right refuses"},
      {"5", "0", "01", "打印", "", true, "a page without any module passes"},
      {"5", "", "01", "打印", "", true, "an empty module text passes"},
      {"5", "abc", "01", "打印", "", true, "a module text that is not a number reads as 0"},
      {"5", "", "01", "打印", "300301", true, "a drill-down page checks the module it came from"},
      {"5", "", "03", "打印", "2004", true, "drill-down: the origin's hidden flag"},
      {"5", "", "89", "转成Excel", "2004", false, "drill-down: export refused without the origin's right"},
      {"5", "0", "01", "打印", "2006", false, "drill-down from a module the operator lacks"},
      {"5", "", "", "", "", false, "no module and no sub code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CurrentUser().UserId = c.user;
    EXPECT_EQ(HasRight(c.module, c.sub, QString::fromUtf8(c.caption), false, c.openedFrom), c.expected);
  }
  CurrentUser().clear();
}

TEST(Rights, RefusalRaisesOnlyWhenAsked) {
  fillRights();
  CurrentUser().UserId = "5";
  EXPECT_FALSE(CheckModuleRight("2006"));
  try {
    CheckModuleRight("2006", true);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "您没有执行该操作的权限!");
  }
  EXPECT_THROW(HasRight("2004", "89", "转成Excel", true), Error);
  EXPECT_NO_THROW(HasRight("2004", "01", "过账", true));
  EXPECT_TRUE(CheckModuleRight(" 2004 "));
  CurrentUser().clear();
}

TEST(Rights, LoadAsksTheServerForTheOperatorsRights) {
  FakeSession s("8");
  s.fake().script("ExecProcQuery", "p_sys_Get_purview", Ok({}, Rows({"code", "isbj", "hide"}, {{"3001", "1", "0"}})));
  MenuRights().Load();
  EXPECT_EQ(s.fake().calls()[0].params, "userid=8\r\nczyid=8\r\nczy_id=8");
  EXPECT_TRUE(CheckModuleRight("3001"));
  EXPECT_FALSE(CheckModuleRight("2004"));
  MenuRights().Clear();
}
