// The entry editors' rules without a screen: line checks, the lines sent,
// gift quantities, the promotion formula, executing partners and the rows
// of the import template.
#include <gtest/gtest.h>

#include "client/bills/entries/EntryRules.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

using namespace tovrin;
using namespace tovrin::bills;
using namespace tovrin::bills::entry;

namespace {

MemoryLineTable Lines(const std::vector<std::vector<std::pair<QString, double>>>& rows) {
  MemoryLineTable t({"goodsid", "buyPrice", "salePrice", "qty", "price", "gmsl", "zssl", "cxPrice", "fullname"}, int(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (const auto& [f, v] : rows[r]) t.SetCell(f, int(r), Value(v));
  return t;
}

TEST(EntryRules, LineChecksByDeclaration) {
  const std::vector<LineCheck> contract = {{{"buyPrice", "salePrice"}, ":必须录入合同价格！"}};
  const std::vector<LineCheck> archive = {{{"qty"}, ":数量必须大于零！"}, {{"price"}, ":单价必须大于零！"}};
  const std::vector<LineCheck> promotion = {{{"gmsl", "zssl"}, ",数量必须大于 0", 0}, {{"cxPrice"}, ":促销价格必须大于 0", 1}};
  struct Case {
    const std::vector<LineCheck>* checks;
    int mode;
    std::vector<std::vector<std::pair<QString, double>>> rows;
    const char* message;  // "" passes
    int row;
  };
  const Case cases[] = {
      {&contract, 0, {}, "必须录入明细数据！", -1},
      {&contract, 0, {{{"goodsid", 0}, {"salePrice", 5}}}, "必须录入明细数据！", -1},  // prices without goods
      {&contract, 0, {{}, {{"goodsid", 7}}}, "第 2 行输入错误:必须录入合同价格！", 1},  // empty rows count
      {&contract, 0, {{{"goodsid", 7}, {"salePrice", 2}}}, "", -1},                   // one price is enough
      {&archive, 0, {{{"goodsid", 7}, {"qty", 2}}}, "第 1 行输入错误:单价必须大于零！", 0},
      {&archive, 0, {{{"goodsid", 7}, {"qty", -1}, {"price", 3}}}, "第 1 行输入错误:数量必须大于零！", 0},
      {&promotion, 0, {{{"goodsid", 7}, {"zssl", 3}}}, "", -1},  // 0 bought, 3 given
      {&promotion, 0, {{{"goodsid", 7}}}, "第 1 行输入错误,数量必须大于 0", 0},
      {&promotion, 1, {{{"goodsid", 7}, {"gmsl", 1}}}, "第 1 行输入错误:促销价格必须大于 0", 0},
      {&promotion, 1, {{{"goodsid", 7}, {"cxPrice", 9.5}}}, "", -1},
  };
  for (const Case& c : cases) {
    const MemoryLineTable t = Lines(c.rows);
    const auto r = CheckLines(t, *c.checks, c.mode);
    if (*c.message == 0) {
      EXPECT_FALSE(r.has_value()) << r->message.toStdString();
      continue;
    }
    ASSERT_TRUE(r.has_value()) << c.message;
    EXPECT_EQ(r->message.toStdString(), c.message);
    EXPECT_EQ(r->row, c.row);
  }
}

TEST(EntryRules, LinesSentAreTheGoodsLinesUnderTheirStoredNames) {
  MemoryLineTable t = Lines({{{"goodsid", 7}, {"qty", 2}}, {}, {{"goodsid", 9}, {"qty", 1.5}}, {{"goodsid", 11}}});
  DataSet out;
  EntryLines(t, {{"rowno", "rowno"}, {"sp_id", "goodsid"}, {"qty", "qty"}}, out, {3});
  ASSERT_EQ(out.recordCount(), 2);
  out.first();
  EXPECT_EQ(out.fieldByName("sp_id").asString(), "7");
  out.next();
  EXPECT_EQ(out.fieldByName("rowno").asString(), "3");
  EXPECT_EQ(out.fieldByName("qty").asString(), "1.5");
}

TEST(EntryRules, GiftQuantitiesAndFormula) {
  EXPECT_EQ(GiftQuantity(-2.7), 2);
  EXPECT_EQ(GiftQuantity(3.9), 3);
  EXPECT_EQ(GiftText(2, 1), "买 2 赠 1");
  struct Case {
    double source;
    int op;
    double operand;
    std::optional<double> result;
  };
  for (const Case& c : {Case{10, 0, 1.5, 11.5}, Case{10, 1, 1.5, 8.5}, Case{12.5, 2, 0.9, 11.25},
                        Case{10, 3, 3, 3.3333}, Case{12.34567, 2, 1, 12.3457}, Case{10, 3, 0, std::nullopt}}) {
    const auto r = ApplyFormula(c.source, c.op, c.operand);
    EXPECT_EQ(r.has_value(), c.result.has_value());
    if (r && c.result) EXPECT_NEAR(*r, *c.result, 1e-9);
  }
  EXPECT_EQ(FormulaSourceColumn(1), "sp_lsj");
  EXPECT_EQ(FormulaSourceColumn(9), "CostPrice");
  EXPECT_TRUE(FormulaSourceColumn(0).isEmpty());
}

TEST(EntryRules, ExecutingPartnersOnceEach) {
  ExecutingPartners p;
  EXPECT_TRUE(p.Add(5, "甲"));
  EXPECT_TRUE(p.Add(7, "乙"));
  EXPECT_FALSE(p.Add(5, "甲"));  // chosen twice, listed once
  EXPECT_FALSE(p.Add(0, "全部"));
  EXPECT_EQ(p.IdList(), "5,7");
  EXPECT_EQ(p.Names(), (QStringList{"甲", "乙"}));
}

TEST(EntryRules, ImportRowsEndAtTheFirstBlankRow) {
  const std::vector<QStringList> cells = {{"商品编号", "商品全名", "合同进价", "合同售价"},
                                          {"A1", "", "12.34567", "word"},
                                          {"", "按名称", "0.03125", "2"},
                                          {"", "", "", ""},
                                          {"A9", "后面的行", "1", "1"}};
  const std::vector<ImportRow> rows = ImportRows(cells);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].code, "A1");
  EXPECT_DOUBLE_EQ(rows[0].first, 12.3457);
  EXPECT_DOUBLE_EQ(rows[0].second, 0);  // a word counts 0
  EXPECT_EQ(rows[1].name, "按名称");
  EXPECT_DOUBLE_EQ(rows[1].first, 0.0312);  // ties to even
  EXPECT_EQ(TemplateFileName("price"), "price.xlsx");
  EXPECT_EQ(TemplateFileName("price.XLSX"), "price.XLSX.xlsx");
  EXPECT_EQ(TemplateFileName("a.xlsx"), "a.xlsx");
}

}  // namespace
