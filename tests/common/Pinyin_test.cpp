#include <gtest/gtest.h>

#include "common/CommonTest.h"
#include "common/Pinyin.h"

using namespace tovrin;

TEST(Pinyin, InitialsOfNames) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"进货单", "JHD"},
      {"北京分公司", "BJFGS"},
      {"华为 P30(黑色)", "HWP30HS"},
      {"abc-123", "ABC123"},
      {"ＡＢｃ１２", "ABC12"},  // full-width letters and digits
      {"仓库，一号！", "CKYH"},
      {"😀€", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPinYinLeader(QString::fromUtf8(c.in)), c.out) << c.in;
  EXPECT_EQ(GetPinyinInitials(QString::fromUtf8("商品")), "SP");
}
