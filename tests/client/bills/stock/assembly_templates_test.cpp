// Production templates on the assembly form: the operator's choice gives the
// parts and products their lines without touching the shared template
// table, a template row without a rate is refused, and auto-balance gives
// the one product the value of the parts.
#include "StockFixture.h"
#include "client/bills/stock/AssemblyTemplates.h"
#include "client/bills/stock/fuBillSPCZD.h"
#include "common/SqlText.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;
using namespace tovrin::bills;

namespace {
struct Templates : StockFixture {
  // template `id`: the product plain2 (2 of it) from 6 of plain: rate 2 / 6 on the part
  void assemblyTemplate(qint64 id, const QString& name, const QString& partRate) {
    FixtureSql(QStringLiteral("INSERT INTO baseShengChanMoBan(billid, name, goodsid, qty, isbiaotou, mobanleixing, rate, isselect, "
                              "zuzhuangchaifenshuliang) VALUES (%1, %2, %3, 2, 1, '组装', 1, 0, 0), (%1, %2, %4, 6, 0, '组装', %5, 0, 0)")
                   .arg(id)
                   .arg(QuotedStr(name))
                   .arg(plain2)
                   .arg(plain)
                   .arg(partRate));
  }
};
}  // namespace

TEST_F(Templates, ChosenTemplatesFillBothGridsAndBalance) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 40, 6, false);  // 40 of the part at 6
  assemblyTemplate(501, "台灯", "0.3333333333");
  auto f = open<TfrmBillSPCZD>(0, "201708");
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  EXPECT_EQ(f->Tool("btnAdd")->text(), "调用模板");
  EXPECT_TRUE(f->Tool("btnQuery")->isVisible());  // the administrator sees costs
  // a line typed before stays where it is
  f->SelectGrid(0);
  plainLine(*f, 0, 1);
  f->SetFocusedRow(0);
  dialogs.answerTexts({"501=10"});
  f->btnjhddClick();
  f->SelectGrid(0);
  EXPECT_DOUBLE_EQ(f->Lines().Number("qty", 0), 1);
  // 10 products need 10 / (2 / 6) = 30 parts, at their cost 6
  EXPECT_DOUBLE_EQ(f->Lines().Number("qty", 1), 30);
  EXPECT_DOUBLE_EQ(f->Lines().Number("Total", 1), 180);
  EXPECT_EQ(f->Lines().Text("comment", 1), "模板--台灯");
  EXPECT_EQ(f->SelectedGrid(), 0);  // the grid chosen before
  f->SelectGrid(1);
  ASSERT_EQ(f->Lines().GoodsRows(), std::vector<int>{0});
  EXPECT_DOUBLE_EQ(f->Lines().Number("qty", 0), 10);
  // the choice never reached the shared table
  EXPECT_EQ(number("SELECT count(*) FROM baseShengChanMoBan WHERE isselect <> 0 OR zuzhuangchaifenshuliang <> 0"), 0);

  // auto-balance: the product takes the 186 of the parts, 18.6 each; the document balances
  f->btnQueryClick();
  f->SelectGrid(1);
  EXPECT_DOUBLE_EQ(f->Lines().Number("Total", 0), 186);
  EXPECT_DOUBLE_EQ(f->Lines().Number("Price", 0), 18.6);
  EXPECT_DOUBLE_EQ(f->DocumentTotal(), 0);
  EXPECT_EQ(f->SelectedGrid(), 1);
  // a second product line: nothing changes
  plainLine(*f, 1, 1, 5, "price", true);
  f->SelectGrid(0);
  f->Lines().SetCell("qty", 0, 2);
  f->CalcRow("qty", 0);
  f->btnQueryClick();
  f->SelectGrid(1);
  EXPECT_DOUBLE_EQ(f->Lines().Number("Total", 0), 186);
}

TEST_F(Templates, ZeroRateAndCancelLoadNothing) {
  ScriptedDialogs dialogs;
  assemblyTemplate(502, "坏模板", "0");
  auto f = open<TfrmBillSPCZD>(0, "201708");
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  dialogs.answerTexts({"502=10"});
  f->btnjhddClick();
  EXPECT_TRUE(dialogs.askedTexts().contains("模板[坏模板]的商品[" + text("SELECT fullname FROM basegoods WHERE id = " + SqlNum(plain)) +
                                            "]没有数量比例，不能调用！"))
      << dialogs.askedTexts().join("|").toStdString();
  for (int g : {0, 1}) {
    f->SelectGrid(g);
    EXPECT_TRUE(f->Lines().GoodsRows().empty()) << g;
  }
  f->Modified = false;
  dialogs.cancel();
  f->btnjhddClick();
  EXPECT_TRUE(f->Modified);  // as after any use of the templates
  f->SelectGrid(0);
  EXPECT_TRUE(f->Lines().GoodsRows().empty());
}

// Through the tool buttons: a disassembly template (2 of the product give 6
// parts, rate 3) chosen with 10 together with an assembly template: each
// side in the order of the template rows; a disassembly alone balanced by
// 自动找平 gives the 30 parts the 60 the 10 products cost (2 each).
TEST_F(Templates, DisassemblyAndTwoTemplatesThroughTheButtons) {
  ScriptedDialogs dialogs;
  receiveInto(w3, 40, 6, true);  // 40 of the product at 6
  FixtureSql(QStringLiteral("INSERT INTO baseShengChanMoBan(billid, name, goodsid, qty, isbiaotou, mobanleixing, rate, isselect, "
                            "zuzhuangchaifenshuliang) VALUES (601, '拆灯', %1, 2, 1, '拆分', 1, 0, 0), (601, '拆灯', %2, 6, 0, '拆分', 3, 0, 0)")
                 .arg(plain2)
                 .arg(plain));
  assemblyTemplate(602, "装灯", "0.3333333333");
  auto f = open<TfrmBillSPCZD>(0, "201708");
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  dialogs.answerTexts({"601=10", "602=4"});
  f->Tool("btnAdd")->trigger();
  const auto sideOf = [&](int g) {
    f->SelectGrid(g);
    QStringList out;
    for (int r : f->Lines().GoodsRows())
      out << QString("%1:%2").arg(f->Lines().Id("goodsid", r) == plain ? "part" : "product").arg(f->Lines().Number("qty", r));
    return out;
  };
  EXPECT_EQ(sideOf(0), QStringList({"product:10", "part:12"}));
  EXPECT_EQ(sideOf(1), QStringList({"part:30", "product:4"}));
  f->Tool("btnQuery")->trigger();  // two product lines in: nothing
  f->SelectGrid(1);
  EXPECT_EQ(f->Lines().Number("Total", 0), 0);

  auto d = open<TfrmBillSPCZD>(0, "201708");
  warehouse(d->Roles().outWarehouse, w3);
  warehouse(d->Roles().warehouse, w2);
  dialogs.answerTexts({"601=10"});
  d->Tool("btnAdd")->trigger();
  d->SelectGrid(0);
  EXPECT_EQ(d->Lines().Number("Total", 0), 60);
  d->Tool("btnQuery")->trigger();
  EXPECT_EQ(d->SelectedGrid(), 1);
  EXPECT_EQ(d->Lines().Number("Total", 0), 60);
  EXPECT_EQ(d->Lines().Number("Price", 0), 2);
  EXPECT_EQ(d->Lines().Text("comment", 0), "模板--拆灯");
  EXPECT_DOUBLE_EQ(d->DocumentTotal(), 0);

  // who does not see costs has no 自动找平
  Sys().RightFlags.insert("6003", false);
  auto noCosts = open<TfrmBillSPCZD>(0, "201708");
  EXPECT_FALSE(noCosts->Tool("btnQuery")->isVisible());
  EXPECT_TRUE(noCosts->Tool("btnAdd")->isVisible());
  Sys().RightFlags.remove("6003");
}
