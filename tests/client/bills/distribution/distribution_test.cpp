// The distribution chain against the stand-in: a request of the shop from
// the main warehouse, a note pulled from it, an acceptance pulled from the
// note. 10 shirts bought at 8 into the main warehouse; 6 requested, 6
// shipped (the main warehouse keeps 4 worth 32), 5 accepted (the shop has
// 5 worth 40); accepting 2 more of the 1 still open is refused.
#include "../outsource/OutsourceFixture.h"
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>

#include "client/bills/FormOfModule.h"
#include "client/bills/distribution/DistributionFamily.h"
#include "client/bills/distribution/fuBillPSD.h"
#include "client/bills/distribution/fuBillPSSQD.h"
#include "client/bills/distribution/fuBillPSYSD.h"
#include "client/bills/quotes/fuBillZPHTD.h"
#include "client/bills/form/FormEditors.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "client/bills/form/Vocabulary.h"
#include "support/Keys.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct Distribution : OutsourceFixture {
  void SetUp() override {
    OutsourceFixture::SetUp();
    Buy(kShirt, 10, 8);
  }
  // The shop's warehouses: receiving the shop, shipping the main warehouse
  // (the note keeps its shipping warehouse under IntoStock_id).
  static void warehouses(TfrmBillAbstract& f) {
    const bool note = f.Decl().billType == bills::kDistributionNote;
    f.Roles().warehouse->SetRecord(QString::number(note ? kMain : kShop), "", note ? "主仓库" : "门店仓");
    f.Roles().outWarehouse->SetRecord(QString::number(note ? kShop : kMain), "", note ? "门店仓" : "主仓库");
  }
  qint64 request(double qty) {
    auto r = open<TfrmBillPSSQD>(0, "4501");
    warehouses(*r);
    line(*r, 0, kShirt, qty, 8);
    r->CheckBill(true);
    r->SaveBill(true);
    return r->BillId;
  }
  // A form of the next step pulling `source` without the picker.
  template <class F>
  std::unique_ptr<F> pulled(qint64 source, const char* module) {
    auto f = open<F>(0, module);
    warehouses(*f);
    f->SourceOrderId = source;
    EXPECT_TRUE(f->RunPull(bills::tool::Pull));
    return f;
  }
  static double lineDone(qint64 id) { return number(QString("SELECT sum(toQty) FROM djList WHERE id = %1").arg(id)); }
};

TEST_F(Distribution, RequestNoteAcceptanceMoveTheGoodsAsHandedOver) {
  ScriptedDialogs dialogs;
  // the request asks only
  const qint64 req = request(6);
  ASSERT_GT(req, 0);
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(10.0, 80.0));
  auto rr = open<TfrmBillPSSQD>(req, "4501");
  EXPECT_EQ(rr->PageTitle(), "配送申请单");
  EXPECT_EQ(rr->PageMode(), 2);
  EXPECT_TRUE(rr->IsReadOnly());
  EXPECT_EQ(rr->Lines().Number("qty", 0), 6);
  EXPECT_EQ(number(QString("SELECT total FROM djindex WHERE id = %1").arg(req)), 48);

  // the note, pulled from the request: saved as a draft, posted from there
  auto n = pulled<TfrmBillPSD>(req, "4502");
  EXPECT_EQ(n->Tool(bills::tool::Pull)->text(), "配送申请单");
  ASSERT_EQ(n->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(n->Lines().Number("qty", 0), 6);
  EXPECT_EQ(n->Lines().Number("Total", 0), 48);
  EXPECT_EQ(bills::KeyOf(n->Roles().outWarehouse), kShop);  // the request's requesting warehouse
  n->CheckBill(false);
  n->SaveBill(false);
  auto nd = open<TfrmBillPSD>(n->BillId, "4502");
  EXPECT_EQ(nd->PageMode(), 1);
  nd->CheckBill(true);
  nd->SaveBill(true);
  const qint64 note = nd->BillId;
  EXPECT_EQ(number(QString("SELECT IntoStock_id * 100 + OutStock_id FROM djindex WHERE id = %1").arg(note)),
            kMain * 100 + kShop);
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(4.0, 32.0));
  EXPECT_EQ(stock(kShirt, kShop), std::make_pair(0.0, 0.0));  // on the way
  EXPECT_EQ(lineDone(req), 6);
  EXPECT_EQ(bills::RequestEditRefusal(req), "配送申请单已经已经执行,不能再修改");
  EXPECT_EQ(open<TfrmBillPSD>(note, "4502")->PageMode(), 2);

  // the acceptance of 5 of the 6
  auto a = pulled<TfrmBillPSYSD>(note, "4503");
  ASSERT_EQ(a->Lines().GoodsRows().size(), 1u);
  EXPECT_GE(a->RowCount(), 2);  // free rows stay after the pulled lines
  dialogs.answerTexts({"5"});  // F5: the quantity in its units
  a->SetFocusedRow(0);
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(a.get(), &f5);
  EXPECT_EQ(a->Lines().Number("qty", 0), 5);
  EXPECT_EQ(a->Lines().Number("Total", 0), 40);
  a->CheckBill(true);
  a->SaveBill(true);
  EXPECT_EQ(stock(kShirt, kShop), std::make_pair(5.0, 40.0));
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(4.0, 32.0));
  EXPECT_EQ(lineDone(note), 5);
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(note)), 0);
  auto ar = open<TfrmBillPSYSD>(a->BillId, "4503");
  EXPECT_EQ(ar->PageMode(), 2);
  EXPECT_EQ(ar->Lines().Number("qty", 0), 5);

  // accepted goods cannot go back to the shipping warehouse by reversing the note
  ParamList p;
  p.setValue("billid", note);
  p.setValue("isRed", -1);
  try {
    dmMain().ExecProc("P_JXC_DJ_CopyRed", p, true);
    ADD_FAILURE() << "reversed";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("配送单已经验收，不能红冲！")) << e.message().toStdString();
  }
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(4.0, 32.0));
  // 2 more of the 1 still open: refused, nothing moves
  auto over = pulled<TfrmBillPSYSD>(note, "4503");
  ASSERT_EQ(over->Lines().GoodsRows().size(), 1u);
  EXPECT_EQ(over->Lines().Number("qty", 0), 1);
  over->Lines().SetCell("qty", 0, 2);
  over->CalcRow("qty", 0);
  try {
    over->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("未完成 1")) << e.message().toStdString();
  }
  EXPECT_EQ(stock(kShirt, kShop), std::make_pair(5.0, 40.0));
  // the last one completes the note
  over->Lines().SetCell("qty", 0, 1);
  over->CalcRow("qty", 0);
  over->SaveBill(true);
  EXPECT_EQ(stock(kShirt, kShop), std::make_pair(6.0, 48.0));
  EXPECT_EQ(number(QString("SELECT isOver FROM djindex WHERE id = %1").arg(note)), 1);
}

// The acceptance takes lines only from notes: the goods cells open the
// pull, which needs the receiving warehouse first; only the goods cells and
// the line note can be typed into.
TEST_F(Distribution, AcceptanceLinesComeFromNotesOnly) {
  ScriptedDialogs dialogs;
  auto a = open<TfrmBillPSYSD>(0, "4503");
  EXPECT_EQ(a->PageTitle(), "配送验收单");
  EXPECT_EQ(a->Tool(bills::tool::Pull)->text(), "配送单");
  a->GoodsButtonClick(0, "衬衫");
  EXPECT_EQ(dialogs.last()->text, "请先选择收货仓库");
  EXPECT_TRUE(a->Lines().GoodsRows().empty());
  line(*a, 0, kShirt, 1, 8);
  GridModel* m = a->CurrentGrid()->model();
  const auto editable = [m](const char* f) { return bool(m->flags(m->index(0, m->columnIndex(f))) & Qt::ItemIsEditable); };
  for (const char* f : {"qty", "Price", "Total", "ph", "unitName"}) EXPECT_FALSE(editable(f)) << f;
  EXPECT_TRUE(editable("comment"));
  EXPECT_TRUE(editable("goodsname"));
  // the server takes no line that names no note
  warehouses(*a);
  try {
    a->SaveBill(true);
    ADD_FAILURE() << "posted";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("不是从配送单引入的")) << e.message().toStdString();
  }
}

// Note and acceptance lines need a price, an amount and a discount above
// 0, a draft too; a request only its quantity. Both warehouses are needed.
TEST_F(Distribution, LineAndWarehouseChecks) {
  ScriptedDialogs dialogs;
  auto n = open<TfrmBillPSD>(0, "4502");
  warehouses(*n);
  line(*n, 0, kShirt, 2, 0);
  try {
    n->CheckBill(false);
    ADD_FAILURE() << "passed";
  } catch (const bills::CheckFailure& e) {
    EXPECT_EQ(e.message(), "第 1 行输入错误:单价必须大于零！");
  }
  auto r = open<TfrmBillPSSQD>(0, "4501");
  warehouses(*r);
  line(*r, 0, kShirt, 2, 0);
  r->CheckBill(true);
  // the warehouses before the lines, in the order of the header; one
  // warehouse on both sides is taken
  struct Case {
    TfrmBillAbstract* form;
    qint64 into, out;
    const char* refusal;
  };
  const Case cases[] = {{r.get(), kShop, 0, "[发货仓库]不能为空，请重新输入"},
                        {n.get(), kMain, 0, "[收货仓库]不能为空，请重新输入"},
                        {n.get(), 0, kShop, "[配送仓库]不能为空，请重新输入"},
                        {r.get(), kMain, kMain, ""}};
  for (const Case& k : cases) {
    k.form->Roles().warehouse->SetRecord(QString::number(k.into), "", k.into ? "仓库" : "");
    k.form->Roles().outWarehouse->SetRecord(QString::number(k.out), "", k.out ? "仓库" : "");
    k.form->Lines().SetCell("qty", 0, 0);
    try {
      k.form->CheckBill(false);
      ADD_FAILURE() << "passed " << k.refusal;
    } catch (const bills::CheckFailure& e) {
      EXPECT_EQ(e.message(), *k.refusal ? QString::fromUtf8(k.refusal) : QString("第 1 行输入错误:数量必须大于零！"));
    }
  }
}

// Editing a request from a list: refused once distributed (above); a
// request nobody distributed may be edited by an operator who holds the
// request's module without its change right.
TEST_F(Distribution, RequestEditAsksNoChangeRight) {
  ScriptedDialogs dialogs;
  const qint64 req = request(2);
  EXPECT_EQ(bills::RequestEditRefusal(req), "");
  AddOperator(core, "outsource", 2, {"4501", "450101"});
  dmMain().Disconnect();
  LogInTo(core, "outsource", "2");  // true only for an administrator without a password
  MenuRights().Load();
  EXPECT_EQ(bills::RequestEditRefusal(req), "");
}

// A line of 3 without a price given its discounted price 4 or its
// discounted amount 12: the request takes the price from it (4, amount 12,
// discount 1, tax-inclusive 12); the gift contract keeps the price 0 and
// only sets the discount to 1.
TEST_F(Distribution, ALineWithoutPriceTakesItFromTheDiscountedValues) {
  auto r = open<TfrmBillPSSQD>(0, "4501");
  auto c = open<TfrmBillZPHTD>(0, "4401");
  struct Case {
    TfrmBillAbstract* form;
    const char* field;
    double value;
    double price, total, discounted, withTax, discount;
  };
  const Case cases[] = {{r.get(), "discountprice", 4, 4, 12, 12, 12, 1}, {r.get(), "discounttotal", 12, 4, 12, 12, 12, 1},
                        {c.get(), "discountprice", 4, 0, 0, 0, 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field);
    line(*k.form, 0, kShirt, 3, 0);
    GridLineTable& l = k.form->Lines();
    l.SetCell("discount", 0, 0.5);
    l.SetCell(QLatin1String(k.field), 0, k.value);
    k.form->GridEditValueChanged(0, QLatin1String(k.field));
    EXPECT_DOUBLE_EQ(l.Number("Price", 0), k.price);
    EXPECT_DOUBLE_EQ(l.Number("Total", 0), k.total);
    EXPECT_DOUBLE_EQ(l.Number("discounttotal", 0), k.discounted);
    EXPECT_DOUBLE_EQ(l.Number("taxTotalSum", 0), k.withTax);
    EXPECT_DOUBLE_EQ(l.Number("discount", 0), k.discount);
  }
}


// A double click on the batch of an accepted line of goods kept by batch
// picks a batch of the line's warehouse, else of the receiving warehouse;
// goods not kept by batch open no picker. Cloth bought as batch M-1 into
// the main warehouse and S-1 into the shop.
TEST_F(Distribution, AcceptanceBatchPickedFromTheReceivingWarehouse) {
  FixtureSql("UPDATE basegoods SET costmode = 1, isPici = 1 WHERE id = 51");
  for (const auto& [warehouse, ph] : {std::pair<qint64, const char*>{kMain, "M-1"}, {kShop, "S-1"}}) {
    DataSet ds;
    for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum", "ph"})
      ds.addFieldDef(QString::fromUtf8(f), FieldType::String, 60);
    ds.createDataSet();
    ds.appendRecord({Value("51"), Value("510"), Value("3"), Value("2"), Value("6"), Value("6"), Value(ph)});
    ParamList p;
    p.setValue("wldw_id", kProcessor);
    p.setValue("IntoStock_id", warehouse);
    p.setValue("date", QDate::currentDate().toString("yyyy-MM-dd"));
    p.setValue("djType", 5);
    p.setValue("OldBillid", 0);
    ASSERT_GT(dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(ds.toPacket())), 0);
  }
  auto a = open<TfrmBillPSYSD>(0, "4503");
  warehouses(*a);  // receiving the shop
  line(*a, 0, kCloth, 1, 2);
  BandedGrid* g = a->CurrentGrid();
  const auto doubleClick = [g](const char* field) {
    g->setColumnVisible(g->columnIndex(field), true);
    QTableView* v = g->tableView();
    test::DoubleClickCellFromAnotherLine(v, v->model()->index(0, g->columnIndex(field)));
  };
  struct Case {
    double costmode;
    qint64 lineWarehouse;
    QStringList offered;  // empty: no picker
  };
  const Case cases[] = {{0, 0, {}}, {1, 0, {"S-1"}}, {1, kMain, {"M-1"}}};
  for (const Case& c : cases) {
    ScriptedDialogs dialogs;
    a->Lines().SetCell("costmode", 0, c.costmode);
    a->Lines().SetCell("IntoStock_id", 0, c.lineWarehouse);
    a->Lines().SetCell("ph", 0, "");
    dialogs.answer(1);
    doubleClick("ph");
    const AskedDialog* picker = dialogs.last("selectbatch");
    if (c.offered.isEmpty()) {
      EXPECT_EQ(picker, nullptr);
      continue;
    }
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->buttons, c.offered);
    EXPECT_EQ(a->Lines().Text("ph", 0), c.offered[0]);
    EXPECT_EQ(a->Lines().Number("Total", 0), 2);  // the line computed again: 1 @ 2
  }
}
}  // namespace

// The pulls' filters: the receiving warehouse first, the shipping one when
// chosen; a request keeps the receiving one under IntoStock_id, a note
// under OutStock_id.
TEST_F(Distribution, PullFiltersNameTheSourcesWarehouses) {
  auto n = open<TfrmBillPSD>(0, "4502");
  auto a = open<TfrmBillPSYSD>(0, "4503");
  struct Case {
    TfrmBillAbstract* form;
    qint64 shipping;
    const char* filter;
  };
  const Case cases[] = {{n.get(), 0, ";ChaKanTaRenDanJu=1;intoStock_id=3"},
                        {n.get(), 2, ";ChaKanTaRenDanJu=1;intoStock_id=3;ChaKanTaRenDanJu=1;OutStock_id=2"},
                        {a.get(), 0, ";ChaKanTaRenDanJu=1;OutStock_id=3"},
                        {a.get(), 2, ";ChaKanTaRenDanJu=1;OutStock_id=3;ChaKanTaRenDanJu=1;intoStock_id=2"}};
  for (const Case& k : cases) {
    const bool note = k.form == n.get();
    (note ? k.form->Roles().outWarehouse : k.form->Roles().warehouse)->SetRecord("3", "", "门店仓");
    (note ? k.form->Roles().warehouse : k.form->Roles().outWarehouse)->SetRecord(QString::number(k.shipping), "", "");
    EXPECT_EQ(k.form->Decl().pulls[0].filter(*k.form), k.filter);
  }
}

// The menu entries open the forms of their types.
TEST_F(Distribution, MenuEntriesOpenTheForms) {
  struct Case {
    int module, type;
    const char* title;
  };
  const Case cases[] = {{202103, 55, "委外加工完工单"}, {4501, 61, "配送申请单"}, {4502, 62, "配送单"}, {4503, 63, "配送验收单"}};
  for (const Case& c : cases) EXPECT_NE(FormOfModule(c.module, c.type, c.title), nullptr);
}

// The three documents keep the source keys beside the goods, the barcode
// and the stock at the end; the note and the acceptance follow the quantity
// with the secondary-unit quantity, the request and
// the note show what the next step has done.
TEST_F(Distribution, ColumnOrderOfTheThreeDocuments) {
  auto r = open<TfrmBillPSSQD>(0, "4501");
  auto n = open<TfrmBillPSD>(0, "4502");
  auto a = open<TfrmBillPSYSD>(0, "4503");
  const QStringList head = {"goodsid", "orderid", "code", "fullname", "s_id", "s_orderid", "goodsCode", "goodsname"};
  const QStringList tail = {"comment", "rowbeizhu1", "rowbeizhu2", "rowbeizhu3", "rowbeizhu4", "rowbeizhu5",
                            "barcode", "UnitRate",   "stockQty"};
  struct Case {
    TfrmBillAbstract* form;
    const char* done;  // caption of toQty, "" none
    bool secondUnit;  // fdwqty right after qty (the note's and the acceptance's)
  };
  const Case cases[] = {{r.get(), "配送数量", false}, {n.get(), "验收数量", true}, {a.get(), "", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.form->PageTitle().toStdString());
    const QStringList f = k.form->FieldList();
    EXPECT_EQ(f.mid(0, 8), head);
    EXPECT_EQ(f.mid(f.size() - tail.size()), tail);
    EXPECT_EQ(f.count("s_id"), 1);
    const qsizetype qty = f.indexOf("qty");
    if (k.secondUnit) EXPECT_EQ(f.mid(qty + 1, 2), QStringList({"fdwqty", "Price"}));
    if (*k.done) {
      EXPECT_EQ(f.at(f.indexOf("RowType") + 1), "toQty");
      EXPECT_EQ(k.form->GetColumnCaption("toQty"), QString::fromUtf8(k.done));
    } else {
      EXPECT_FALSE(f.contains("toQty"));
    }
  }
}

// The note's lines in the order of their checks: quantity, an expired
// batch (without right 6018; expiring today or without a date passes),
// then price, amount and discount each above 0, a draft as a posting.
TEST_F(Distribution, NoteLineChecksInTheirOrder) {
  ScriptedDialogs dialogs;
  const QString today = QDate::currentDate().toString("yyyy-MM-dd");
  const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
  struct Case {
    const char* what;
    std::function<void(GridLineTable&)> change;
    const char* refusal;  // "" passes
  };
  const Case cases[] = {
      {"as entered", [](GridLineTable&) {}, ""},
      {"quantity 0 before price 0",
       [](GridLineTable& l) {
         l.SetCell("qty", 0, 0);
         l.SetCell("Price", 0, 0);
       },
       "第 1 行输入错误:数量必须大于零！"},
      {"expired batch before price 0",
       [&](GridLineTable& l) {
         l.SetCell("costmode", 0, 1);
         l.SetCell("yxqdate", 0, yesterday);
         l.SetCell("Price", 0, 0);
       },
       "第 1 行商品[衬衫] 已过保值期，不允许出入库"},
      {"batch expiring today",
       [&](GridLineTable& l) {
         l.SetCell("costmode", 0, 1);
         l.SetCell("yxqdate", 0, today);
       },
       ""},
      {"batch without an expiry date", [](GridLineTable& l) { l.SetCell("costmode", 0, 1); }, ""},
      {"price 0 before amount 0",
       [](GridLineTable& l) {
         l.SetCell("Price", 0, 0);
         l.SetCell("Total", 0, 0);
       },
       "第 1 行输入错误:单价必须大于零！"},
      {"amount 0", [](GridLineTable& l) { l.SetCell("Total", 0, 0); }, "第 1 行输入错误:金额必须大于零！"},
      {"discount 0", [](GridLineTable& l) { l.SetCell("discount", 0, 0); }, "第 1 行输入错误:折扣必须大于零！"},
      {"no lines", [](GridLineTable& l) { l.SetCell("goodsid", 0, 0); }, "必须录入明细数据！"},
  };
  Sys().RightFlags["6018"] = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto n = open<TfrmBillPSD>(0, "4502");
    warehouses(*n);
    line(*n, 0, kShirt, 2, 8);
    k.change(n->Lines());
    for (bool posting : {false, true}) try {
        n->CheckBill(posting);
        EXPECT_STREQ(k.refusal, "") << posting;
      } catch (const Error& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(k.refusal)) << posting;
      }
  }
}

// The pull tool without a receiving warehouse names it and opens no
// picker; with it, the picker asks for its query range first.
TEST_F(Distribution, NotePullNeedsTheReceivingWarehouse) {
  ScriptedDialogs dialogs;
  auto n = open<TfrmBillPSD>(0, "4502");
  n->Tool(bills::tool::Pull)->trigger();
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked().front().text, "请先选择收货仓库");
  n->Roles().outWarehouse->SetRecord(QString::number(kShop), "", "门店仓");
  dialogs.clear();
  n->Tool(bills::tool::Pull)->trigger();  // cancelled at its query range
  ASSERT_FALSE(dialogs.asked().empty());
  EXPECT_NE(dialogs.asked().front().text, "请先选择收货仓库");
  EXPECT_TRUE(n->Lines().GoodsRows().empty());
}

// Two approval levels on the note: a draft cannot be posted before level 2
// is approved; approved, it opens read-only and then posts, moving the 3
// shirts out of the main warehouse (10 @ 8 → 7 worth 56).
TEST_F(Distribution, NoteApprovedLevelByLevelBeforePosting) {
  ScriptedDialogs dialogs;
  // the small set keeps no type rows of its own: the note's row with its levels
  FixtureSql("INSERT INTO sysdjb(id, name, fullname, orderly, module, inputnum, InputID2) "
             "VALUES (62, '配送单', '配送单', 62, '4502', 2, ',1,')");
  TBillTypeInfo* t = BillTypes().find(62);
  ASSERT_NE(t, nullptr);
  const TBillTypeInfo saved = *t;
  t->AuditLevels = 2;
  t->AuditorIds = {",1,", "", "", ""};
  auto n = open<TfrmBillPSD>(0, "4502");
  warehouses(*n);
  line(*n, 0, kShirt, 3, 8);
  n->Tool("btnBillSaveToDraft")->trigger();
  const qint64 id = qint64(number("SELECT max(id) FROM djindex WHERE djType = 62"));
  ASSERT_GT(id, 0);
  auto d = open<TfrmBillPSD>(id, "4502");
  ASSERT_EQ(d->PageMode(), 1);
  EXPECT_FALSE(d->edInput(2)->isHidden());
  EXPECT_TRUE(d->edInput(3)->isHidden());
  dialogs.clear();
  d->Tool("btnBillSave")->trigger();
  ASSERT_FALSE(dialogs.asked().empty());
  EXPECT_EQ(dialogs.asked().back().text, "这张单据采用分级审核，现在还没有审核完，不能过账！");
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(10.0, 80.0));
  d->SetAuditLevel(2);
  EXPECT_EQ(d->edInput(2)->KeyText(), "1");
  auto approved = open<TfrmBillPSD>(id, "4502");
  EXPECT_TRUE(approved->IsReadOnly());
  approved->SaveBill(true);
  EXPECT_EQ(open<TfrmBillPSD>(id, "4502")->PageMode(), 2);
  EXPECT_EQ(stock(kShirt, kMain), std::make_pair(7.0, 56.0));
  *t = saved;
  FixtureSql("DELETE FROM sysdjb WHERE id = 62");
}
