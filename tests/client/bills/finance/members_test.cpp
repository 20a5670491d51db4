// The other finance members against the stand-in: each opens from the menu
// with its module and title, refuses what its checks refuse, and the
// voucher's lines, interface accounts and partner suffix.
#include "FinanceFixture.h"
#include "client/bills/finance/AdjustmentForms.h"
#include "client/bills/finance/fuBillKJPZ.h"
#include "client/bills/FormOfModule.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/ModuleRegistry.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
struct Members : FinanceFixture {};
}  // namespace

TEST_F(Members, OpenFromTheMenuAndRefuseWhatTheirChecksRefuse) {
  ScriptedDialogs dialogs;
  struct Case {
    int module, type;
    const char* title;
    const char* empty;  // the refusal of an empty document
  } cases[] = {
      {20190501, 23, "固定资产购置", "[供货单位]不能为空，请重新输入"}, {20190502, 24, "固定资产折旧", "必须录入费用明细数据！"},
      {20190503, 25, "固定资产变卖", "[收购单位]不能为空，请重新输入"}, {20190601, 26, "待摊费用发生", "必须录入费用明细数据！"},
      {20190602, 27, "待摊费用摊销", "必须录入费用明细数据！"},        {20190701, 29, "调账：应收款增加", "[往来单位]不能为空，请重新输入"},
      {20190702, 28, "调账：应收款减少", "[往来单位]不能为空，请重新输入"}, {20190703, 30, "调账：应付款增加", "[往来单位]不能为空，请重新输入"},
      {20190704, 31, "调账：应付款减少", "[往来单位]不能为空，请重新输入"}, {20190705, 33, "调账：资金增加", "[收款账户]不能为空，请重新输入"},
      {20190706, 32, "调账：资金减少", "[付款账户]不能为空，请重新输入"}, {201908, 34, "会计凭证", "必须录入明细数据！"},
      {2012, 21, "收款单", "[付款单位]不能为空，请重新输入"},           {2007, 22, "付款单", "[收款单位]不能为空，请重新输入"},
      {201904, 20, "提现存现转账", "[付款账户]不能为空，请重新输入"},    {201901, 17, "现金费用单", "必须录入费用明细数据！"},
      {201902, 18, "一般费用单", "[往来单位]不能为空，请重新输入"},     {201903, 19, "其它收入单", "[付款单位]不能为空，请重新输入"},
      {201909, 66, "劳务费用单", "[往来单位]不能为空，请重新输入"},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> owner = test::FormOfModule(c.module, c.type, c.title);
    ASSERT_TRUE(owner) << c.module;
    auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
    ASSERT_TRUE(f);
    f->SetModuleCode(QString::number(c.module));
    f->show();
    EXPECT_EQ(Refusal(*f), QString::fromUtf8(c.empty)) << c.type;
  }
}

TEST_F(Members, FundIncreaseSendsOneDebitRowAndAgreesInTenThousandths) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillZJZJ>(0, "20190705");
  f->Roles().payAccount->SetRecord(QString::number(account("10102")), "", "工商银行");
  accountLine(dialogs, *f, 0, "50101", 0.1);
  accountLine(dialogs, *f, 1, "50102", 0.2);
  f->Roles().payAmount->SetValue(0.3);
  EXPECT_EQ(Refusal(*f), "");  // 0.1 + 0.2 against 0.3
  f->Roles().payAmount->SetValue(0.31);
  try {
    f->CheckBill(true);
    ADD_FAILURE();
  } catch (const bills::CheckFailure& e) {
    EXPECT_EQ(e.message(), "付（收）款金额与应付（收）款总金额不等，请修正！");
    EXPECT_EQ(e.editor(), "edfkje");  // the amount to correct
  }
  f->Roles().payAmount->SetValue(0.3);
  DataSet rows;
  f->SaveAccounts(rows);
  ASSERT_EQ(rows.recordCount(), 1);
  EXPECT_EQ(rows.fieldByName("dbtotal").asString(), "0.3");
  EXPECT_EQ(rows.fieldByName("Lendtotal").asString(), "0");
}

// 待摊费用摊销 may name a partner; a new document after a save starts without one.
TEST_F(Members, DeferredSpreadEmptiesItsPartnerForANewDocument) {
  ScriptedDialogs dialogs;
  const std::unique_ptr<QWidget> owner = test::FormOfModule(20190602, 27, "待摊费用摊销");
  auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
  ASSERT_TRUE(f);
  auto* partner = f->findChild<ThjLabeledButtonEdit*>("eddw");
  ASSERT_TRUE(partner);
  partner->SetRecord(QString::number(supplier), "", "单位");
  accountLine(dialogs, *f, 0, "60101", 80);
  EXPECT_EQ(Refusal(*f), "");
  const ParamList head = f->SaveHeader();
  EXPECT_EQ(head.value("wldw_id"), QString::number(supplier));
  f->NewBill();
  EXPECT_EQ(partner->KeyText(), "0");
  EXPECT_EQ(partner->DisplayText(), "");
}

// The fixed-asset documents caption their asset columns as the account set names accounts.
TEST_F(Members, AssetLinesTakeTheConfiguredAccountCaptions) {
  const QString code = Sys().BaseFieldCaptions.value(FieldKind::Account + "22");
  Sys().BaseFieldCaptions.insert(FieldKind::Account + "22", "资产编号");
  const std::unique_ptr<QWidget> owner = test::FormOfModule(20190503, 25, "固定资产变卖");
  auto* f = qobject_cast<TfrmBillAbstract*>(owner.get());
  ASSERT_TRUE(f);
  BandedGrid* g = f->CurrentGrid();
  EXPECT_EQ(g->column(g->columnIndex("km_Code")).caption(), "资产编号");
  EXPECT_TRUE(g->column(g->columnIndex("km_Code")).visible);
  EXPECT_EQ(g->column(g->columnIndex("km_name")).caption(), "科目全名");
  Sys().BaseFieldCaptions.insert(FieldKind::Account + "22", code);
}

TEST(Voucher, LineChecksAndTheBalance) {
  auto table = [] { return bills::MemoryLineTable({"code", "km_id", "Total", "discountTotal"}, 4); };
  struct Case {
    std::vector<std::array<double, 3>> lines;  // km, debit, credit
    const char* refusal;
  } cases[] = {
      {{{3, 100, 100}}, "第 1 行输入错误:不能借贷方都有金额！"},
      {{{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}, "第 3 行输入错误:必须录入借方（贷方）金额！"},
      {{{3, 10, -5}}, "第 1 行输入错误:贷方金额不能小于零！"},
      {{{3, 100, 0}, {9, 0, 99.99}}, "本张凭证中借贷不等，不能继续过账！"},
      {{{3, 33.333, 0}, {9, 0, 33.333}}, ""},  // both round to 33.33
      {{{0, 100, 0}}, "必须录入明细数据！"},   // no account: neither counted nor balanced
  };
  for (const Case& c : cases) {
    auto t = table();
    for (size_t i = 0; i < c.lines.size(); ++i) {
      t.SetCell("km_id", int(i), qint64(c.lines[i][0]));
      t.SetCell("Total", int(i), c.lines[i][1]);
      t.SetCell("discountTotal", int(i), c.lines[i][2]);
    }
    QString refusal;
    try {
      bills::CheckVoucherLines(t);
    } catch (const Error& e) {
      refusal = e.message();
    }
    EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
  }
}

TEST(Voucher, InterfaceTestsAreSentAsTheServerExpectsThem) {
  const QString head = " SELECT * FROM baseKM AS a WHERE a.del = 0 AND a.sonnum = 0 AND a.id = 57";
  EXPECT_EQ(bills::RefusedAccountSql(57), head + " AND ((a.id = dbo.fnGetInterfaceKMID('库存商品')) "
                                                 "       OR (a.id = dbo.fnGetInterfaceKMID('会员储值'))"
                                                 "       OR (a.id = dbo.fnGetInterfaceKMID('借出商品'))"
                                                 "       OR (a.id = dbo.fnGetInterfaceKMID('借入商品'))"
                                                 "       OR (a.id = dbo.fnGetInterfaceKMID('利润'))"
                                                 " )");
  EXPECT_EQ(bills::PartnerAccountSql(57), head + " AND ((a.id = dbo.fnGetInterfaceKMID('应收款合计')) "
                                                 "       OR (a.id = dbo.fnGetInterfaceKMID('应付款合计'))"
                                                 "       OR (a.id = dbo.fnGetInterfaceKMID('预收账款'))"
                                                 "       OR (a.id = dbo.fnGetInterfaceKMID('预付账款'))"
                                                 "       "
                                                 " )");
}

TEST_F(Members, VoucherNamesThePartnerOfAReceivableLineAndRefusesStockGoods) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillKJPZ>(0, "201908");
  // the receivable total: the partner picker shows even for a single match
  dialogs.push({QString(), 1, {"112"}});
  dialogs.push({QString(), 1, {QString::number(supplier)}});
  f->AccountButtonClick(0, QString());
  EXPECT_EQ(f->Lines().Text("dw_id", 0), QString::number(supplier));
  EXPECT_TRUE(f->Lines().Text("km_name", 0).contains("-->"));
  // a typed text that one partner matches still shows the partner picker
  const qint64 only = qint64(number("SELECT max(id) + 1 FROM baseWLDW"));
  FixtureSql(QString("INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, leveal) VALUES(%1, 'QZQZ9', '唯一单位', "
                     "'唯一单位', 0, '0,%1,', 1)")
                 .arg(only));
  const QString code = "QZQZ9";
  TSelectInfo who;
  SelectBaseFlags flags;
  dialogs.clear();
  ASSERT_TRUE(SelectBase("wldw", who, code, flags));
  EXPECT_EQ(dialogs.last("selectbase"), nullptr);  // taken at once
  flags.showList = true;
  dialogs.push({QString(), 1, {}});
  ASSERT_TRUE(SelectBase("wldw", who, code, flags));
  EXPECT_NE(dialogs.last("selectbase"), nullptr);
  // an account bound to 库存商品 is refused, the line keeps what it had
  dialogs.push({QString(), 1, {"121"}});
  f->AccountButtonClick(0, QString());
  EXPECT_EQ(dialogs.last("info")->text, "所选的科目不能在此使用！");
  EXPECT_EQ(f->Lines().Text("dw_id", 0), QString::number(supplier));
}
