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

TEST(Pinyin, WordsWithSeveralReadings) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"银行", "YH"},   {"长沙", "CS"},         {"厦门", "XM"},     {"会计", "KJ"},
      {"重庆", "CQ"},   {"中国银行长沙分行", "ZGYHCSFH"}, {"重庆空调配件", "CQKTPJ"},
      {"长", "Z"},      // a character alone keeps its first reading
      {"银行卡", "YHK"}, {"会计A1", "KJA1"}, {"商品销售排行榜", "SPXSPHB"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPinYinLeader(QString::fromUtf8(c.in)), c.out) << c.in;
}
