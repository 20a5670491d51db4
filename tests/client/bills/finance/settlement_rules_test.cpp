// The receipt's and payment's figures, automatic allocation and ticking,
// without a screen, from the worked examples of the settlement rules.
#include <gtest/gtest.h>

#include "client/bills/finance/SettlementRules.h"

using namespace tovrin;
using namespace tovrin::bills;

namespace {

// Open documents with their balances; typed: settled amounts already there (nan: none).
MemoryLineTable Docs(const std::vector<double>& balances, const std::vector<double>& typed = {}) {
  MemoryLineTable t({"s_id", "billCode", "ye", "Total", "xuanzhe"}, int(balances.size()) + 1);  // one filler row
  for (size_t i = 0; i < balances.size(); ++i) {
    t.SetCell("s_id", int(i), qint64(100 + i));
    t.SetCell("billCode", int(i), QString("XS-%1").arg(i + 1));
    t.SetCell("ye", int(i), balances[i]);
    if (i < typed.size()) t.SetCell("Total", int(i), typed[i]);
  }
  return t;
}
std::vector<QString> Settled(const MemoryLineTable& t) {
  std::vector<QString> out;
  for (int r = 0; r < t.RowCount(); ++r) out.push_back(t.Text("Total", r));
  return out;
}
Money M(double v) { return Money::fromDouble(v); }

}  // namespace

TEST(Settlement, AutomaticAllocationInGridOrder) {
  struct Case {
    std::vector<double> balances, typed;
    std::vector<QString> settled;
  } cases[] = {
      {{-30, 80, 70}, {}, {"-30", "80", "50", ""}},                  // the negative one first, its balance adds to the amount
      {{60, 30, 50, 5}, {}, {"60", "30", "10", "", ""}},            // the row that does not fit ends it; 5 would have fitted
      {{60, 50, 30}, {0, 0, 20}, {"60", "40", "20", ""}},           // a typed amount after the stop stays
      {{0, 120}, {}, {"0", "100", ""}},                              // a balance of 0 is settled with 0
  };
  for (const Case& c : cases) {
    auto t = Docs(c.balances, c.typed);
    if (!c.typed.empty() && c.typed[0] == 0) t.SetCell("Total", 0, Value());
    if (c.typed.size() > 1 && c.typed[1] == 0) t.SetCell("Total", 1, Value());
    AutoAllocate(t, M(100));
    EXPECT_EQ(Settled(t), c.settled) << c.balances.size();
  }
  // the third example leaves 20 over-settled: refused, unless it comes out of the advance
  auto t = Docs({60, 50, 30}, {0, 0, 20});
  AutoAllocate(t, M(100));
  EXPECT_EQ(OverSettlementRefusal(Figures(100, 0, t.Sum("Total"), false)), "结算金额超过了可分配的总金额");
  const SettlementFigures advance = Figures(100, 0, t.Sum("Total"), true);
  EXPECT_EQ(OverSettlementRefusal(advance), "");
  EXPECT_EQ(QString::number(advance.advance.toDouble()), "-20");
}

TEST(Settlement, TickingTakesTheBalanceOrWhatIsFree) {
  auto t = Docs({80, 50, 30, -30});
  EXPECT_TRUE(ToggleTick(t, 0, M(100)));
  EXPECT_TRUE(ToggleTick(t, 1, M(100)));
  EXPECT_FALSE(ToggleTick(t, 2, M(100)));  // nothing free
  EXPECT_EQ(Settled(t), (std::vector<QString>{"80", "20", "", "", ""}));
  EXPECT_EQ(t.Text("xuanzhe", 1), "√");
  EXPECT_TRUE(ToggleTick(t, 0, M(100)));  // unticked: blanked, the others stay
  EXPECT_TRUE(ToggleTick(t, 3, M(100)));  // a negative balance whatever is free
  EXPECT_EQ(Settled(t), (std::vector<QString>{"", "20", "", "-30", ""}));
  EXPECT_FALSE(ToggleTick(t, 4, M(100)));  // a filler row
}

TEST(Settlement, FiguresOfTheFooterAndTheBalanceBar) {
  struct Case {
    double accounts, discount, settled;
    bool advance, byDocument;
    const char *amount, *available, *advanceLabel, *thisTime, *thisAdvance;
  } cases[] = {
      {1000, 20, 0, false, true, "1020", "1020", "0", "1020", ""},
      {1000, 0, 600, false, true, "1000", "400", "0", "1000", ""},
      {1000, 0, 600, true, true, "1000", "0", "400", "600", "400"},
      {1000, 0, 0, true, false, "1000", "0", "1000", "", "1000"},
      {0.1, 0.2, 0.3, false, true, "0.3", "0", "0", "0.3", ""},
  };
  for (const Case& c : cases) {
    const SettlementFigures f = Figures(c.accounts, c.discount, c.settled, c.advance, c.byDocument);
    EXPECT_EQ(QString::number(f.amount.toDouble()), c.amount);
    EXPECT_EQ(QString::number(f.available.toDouble()), c.available) << c.accounts << c.settled << c.advance;
    EXPECT_EQ(QString::number(f.advance.toDouble()), c.advanceLabel);
    EXPECT_EQ(f.thisTime, c.thisTime);
    EXPECT_EQ(f.thisAdvance, c.thisAdvance);
    EXPECT_TRUE(OverSettlementRefusal(f).isEmpty());
  }
  // 1200 settled against a receipt of 1000: refused, or with the flag an advance of -200
  EXPECT_FALSE(OverSettlementRefusal(Figures(1000, 0, 1200, false)).isEmpty());
  const SettlementFigures over = Figures(1000, 0, 1200, true);
  EXPECT_TRUE(OverSettlementRefusal(over).isEmpty());
  EXPECT_EQ(QString::number(over.advance.toDouble()), "-200");
  EXPECT_EQ(QString::number(over.available.toDouble()), "0");
  EXPECT_EQ(over.thisTime, "1200");
  EXPECT_EQ(over.thisAdvance, "-200");
  // accounts of -50 settling nothing: money handed back, only out of the advance
  struct Back {
    bool advance, byDocument;
    bool refused;
  } backs[] = {{false, false, true}, {true, false, false}, {false, true, true}, {true, true, false}};
  for (const Back& b : backs) {
    const SettlementFigures f = Figures(-50, 0, 0, b.advance, b.byDocument);
    EXPECT_EQ(OverSettlementRefusal(f).isEmpty(), !b.refused) << b.advance << b.byDocument;
    EXPECT_EQ(QString::number(f.advance.toDouble()), b.advance ? "-50" : "0");
  }
}
