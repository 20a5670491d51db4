// The stock-taking rules the sheet and its list page share.
#include <gtest/gtest.h>

#include "client/bills/stock/StockTakingRules.h"

using namespace tovrin;
using namespace tovrin::bills::stocktaking;

TEST(StockTakingRules, PostingResultsAndRequest) {
  const struct {
    int result;
    QStringList messages;
  } cases[] = {
      {1, {"[盘点报溢] [BY-1] 保存成功"}},
      {2, {"[保存报损] [BS-1] 保存成功"}},
      {3, {"[盘点报溢] [BY-1] 保存成功", "[保存报损] [BS-1] 保存成功"}},
      {0, {}},
      {4, {}},
      {-1, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(PostMessages(c.result, "BY-1", "BS-1"), c.messages) << c.result;

  const ParamList p = PostParams(7, "3", "BS;1=x", "报损单", "BY-1", "报溢单", true);
  EXPECT_EQ(p.value("billid"), "7");
  EXPECT_EQ(p.escaped("BSDCode"), "BS;1=x");  // typed text survives the list
  EXPECT_EQ(p.value("BSDdj_type"), "12");
  EXPECT_EQ(p.value("BYDdj_type"), "13");
  EXPECT_EQ(p.value("dj_state"), "2");
  EXPECT_FALSE(PostParams(7, "3", "a", "b", "c", "d", false).contains("dj_state"));
  EXPECT_EQ(MergeParams("3", "张三", "2024-05-01").escaped("BSDCode"), "张三合并盘点2024-05-01");
}

TEST(StockTakingRules, MergeSelectionAndMarks) {
  const struct {
    std::vector<ListedSheet> rows;
    std::vector<qint64> ids;
    QString refusal;
  } cases[] = {
      {{{1, 3, "√"}, {2, 3, ""}, {4, 3, " √ "}}, {1, 4}, ""},
      {{{1, 3, "√"}, {2, 2, "√"}, {4, 3, "√"}}, {}, "不同仓库的盘点分表不能进行合并"},
      {{{1, 3, ""}, {2, 2, "  "}}, {}, "请选择你要合并的盘点"},
      {{}, {}, "请选择你要合并的盘点"},
  };
  for (const auto& c : cases) {
    QString refusal;
    EXPECT_EQ(MergeSelection(c.rows, &refusal), c.ids);
    EXPECT_EQ(refusal, c.refusal);
  }
  QString refusal;
  EXPECT_EQ(ToggledMark(0, "", &refusal), "√");
  EXPECT_EQ(ToggledMark(0, "√", &refusal), "");
  EXPECT_EQ(refusal, "");
  EXPECT_EQ(ToggledMark(1, "", &refusal), "");
  EXPECT_EQ(refusal, "不能选择已过账的单据");
}
