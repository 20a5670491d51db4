// The rules of the document forms without a screen: when a header editor
// shows, the figures of the partner balance bar by balance mode, and the one
// document type table the client and the stand-in share.
#include <gtest/gtest.h>

#include <set>

#include "appserver/service/BillService.h"
#include "client/bills/form/FormRules.h"
#include "client/common/core/BillTypes.h"

using namespace tovrin;
using namespace tovrin::bills;

TEST(ShownWhen, EveryGivenConditionMustHold) {
  FormFacts f;
  f.option = [](Option o) { return o == Option::Freight; };
  f.rightFlag = [](const QString& r) { return r == right::EditPrices; };
  f.moduleRight = [](const QString& r) { return r == right::Payment; };
  f.columnShown = [](const QString& c) { return c == "discount"; };
  f.readOnly = true;
  f.costVisible = false;
  ShownWhen editable;
  editable.editable = true;
  ShownWhen priced;
  priced.rightFlag = right::EditPrices;
  priced.column = "discount";
  ShownWhen hiddenColumn = priced;
  hiddenColumn.column = "tax";
  ShownWhen cost;
  cost.costVisible = true;
  struct Case {
    const char* name;
    ShownWhen when;
    bool holds;
  } cases[] = {
      {"empty", ShownWhen{}, true},
      {"option on", ShownWhen::ByOption(Option::Freight), true},
      {"option off", ShownWhen::ByOption(Option::DiscountRate), false},
      {"module right", ShownWhen::ByOption(Option::Freight).WithModuleRight(right::Payment), true},
      {"module right missing", ShownWhen{}.WithModuleRight(right::Post), false},
      {"editable on a read-only form", editable, false},
      {"right and shown column", priced, true},
      {"right and hidden column", hiddenColumn, false},
      {"cost without the cost right", cost, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Holds(c.when, f), c.holds) << c.name;
  EXPECT_TRUE(FollowsReadOnly(editable));
  EXPECT_FALSE(FollowsReadOnly(priced));
}

TEST(BalancePanels, ByModeBeforeAndAfterPosting) {
  using Panels = std::vector<std::pair<int, QString>>;
  auto base = [](BalanceMode mode) {
    BalanceInput in;
    in.mode = mode;
    in.previous = 100;
    in.previousText = "100";
    in.previousAdvance = 30;
    in.advanceShown = true;
    return in;
  };
  // a receipt of 50, 5 discount, 20 paid from the advance account
  BalanceInput receipt = base(BalanceMode::Payable);
  receipt.total = 50;
  receipt.discount = 5;
  receipt.paid = 20;
  receipt.advanceAccount = true;
  // a return of 28 with a refund of 10: the payable falls by 18
  BalanceInput refund = base(BalanceMode::Refund);
  refund.total = 28;
  refund.paid = 10;
  // an order of 50 with an advance of 20: no payable
  BalanceInput order = base(BalanceMode::Advance);
  order.total = 50;
  order.paid = 20;
  BalanceInput none = base(BalanceMode::None);
  none.total = 50;
  // lines summing to 10.126: rounded as money, or as summed (four decimals)
  BalanceInput rounded = base(BalanceMode::Payable);
  rounded.total = 10.126;
  rounded.advanceShown = false;
  BalanceInput exact = rounded;
  exact.exactTotal = true;
  BalanceInput posted = receipt;
  posted.posted = true;
  posted.postedBalance = 125.5;
  posted.postedAdvance = 10;
  struct Case {
    const char* name;
    BalanceInput in;
    Panels panels;
  } cases[] = {
      {"payable", receipt, {{3, "25"}, {5, "125"}, {9, "-20"}, {11, "10"}}},
      {"refund", refund, {{3, "-18"}, {5, "82"}, {9, "0"}, {11, "30"}}},
      {"advance", order, {{5, "100"}, {9, "20"}, {11, "50"}}},
      {"none", none, {{5, "100"}, {11, "30"}}},
      {"rounded", rounded, {{3, "10.13"}, {5, "110.13"}}},
      {"exact", exact, {{3, "10.126"}, {5, "110.126"}}},
      {"posted", posted, {{3, "25"}, {1, ""}, {5, "125.5"}, {9, "-20"}, {7, ""}, {11, "10"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(BalancePanels(c.in), c.panels) << c.name;
  EXPECT_EQ(RemainingAmount(receipt), 45);
}

TEST(BillTypes, ClientAndStandInShareOneTable) {
  const TBillTypes client;
  std::set<int> clientTypes, serverTypes;
  for (const TBillTypeInfo& t : client.all()) {
    clientTypes.insert(t.BillType);
    EXPECT_EQ(t.ModuleNo, server::bills::ModuleOfType(t.BillType)) << t.BillType;
    EXPECT_EQ(t.Caption, server::bills::CaptionOfType(t.BillType)) << t.BillType;
  }
  for (int t : server::bills::AllTypes()) serverTypes.insert(t);
  EXPECT_EQ(clientTypes, serverTypes);
  EXPECT_EQ(client.count(), 73);
}
