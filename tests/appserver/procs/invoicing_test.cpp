// Invoicing against posted documents: what is open per document and per
// goods line, the invoice's lines stored with their source's sign, and the
// refusal of an invoice that takes more than is open.
#include "appserver/procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

QString InvoiceHeader(int type, double amount) {
  ParamList p;
  p.setValue(QStringLiteral("date"), QStringLiteral("2026-01-12"));
  p.setValue(QStringLiteral("djType"), qint64(type));
  p.setValue(QStringLiteral("wldw_id"), qint64(10));
  p.setValue(QStringLiteral("comment"), QStringLiteral("FP-001"));
  p.setValue(QStringLiteral("kptotal"), amount);
  return p.text();
}

const QString kOpen = QStringLiteral(
    "QueryType=XUANDAN\r\nfilter=;itemsid=0\r\nwldwStr=;czy_id=1;id=10;issub=1;Other=1\r\nzyStr=;czy_id=1;Other=1;candel=0\r\n"
    "djStr= (5,6,7,37,46,0) \r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31");

}  // namespace

TEST_F(ProcsTest, InvoicingByDocumentLeavesWhatIsOpenAndRefusesMore) {
  const qint64 a = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 100, 8}})).result;
  const qint64 b = Save(*admin_, true, Header(6, 10, 1), Lines({{100, 1000, 10, 10}})).result;
  const qint64 c = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 50, 10}})).result;
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_GT(c, 0);
  // the return is a credit
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", kOpen, {"s_id", "taxtotalSum", "wkptotal"}),
            QStringLiteral("%1 800 800 | %2 -100 -100 | %3 500 500").arg(a).arg(b).arg(c).toStdString());

  // 1000 over 800, -100 and 500: the credit travels as a positive figure
  auto lines = [](const std::vector<std::pair<qint64, QString>>& rows) {
    std::vector<QStringList> r;
    for (const auto& [id, kp] : rows) r.push_back({QString::number(id), kp});
    return LinesPacket({"s_id", "kpTotal"}, r);
  };
  Reply inv = Save(*admin_, true, InvoiceHeader(67, 1000), lines({{a, "800"}, {b, "100"}, {c, "300"}}));
  ASSERT_TRUE(inv.ok()) << inv.error.toStdString();
  const QString saved = QStringLiteral("QueryType=DKADKPDJ\r\nFilter=;id=%1").arg(inv.result);
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", saved, {"kpTotal", "wkpTotal", "ye"}), "800 800 0 | -100 -100 0 | 300 500 200");
  EXPECT_EQ(Number(QStringLiteral("SELECT total FROM djindex WHERE id = %1").arg(inv.result)), 1000);

  // a draft takes nothing; what is left is open
  ASSERT_TRUE(Save(*admin_, false, InvoiceHeader(67, 200), lines({{c, "200"}})).ok());
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", kOpen, {"s_id", "ykptotal", "wkptotal"}),
            QStringLiteral("%1 300 200").arg(c).toStdString());

  // more than is open, or a document fully invoiced, is refused
  for (const auto& [id, kp] : std::vector<std::pair<qint64, QString>>{{c, "250"}, {a, "1"}, {b, "1"}}) {
    Reply over = Save(*admin_, true, InvoiceHeader(67, kp.toDouble()), lines({{id, kp}}));
    EXPECT_FALSE(over.ok()) << id;
    EXPECT_TRUE(over.error.contains(Q("超过"))) << over.error.toStdString();
  }
  ASSERT_TRUE(Save(*admin_, true, InvoiceHeader(67, 200), lines({{c, "200"}})).ok());
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", kOpen, {"s_id"}), "");
}

TEST_F(ProcsTest, InvoicingByGoodsBoundsQuantityAndAmountPerLine) {
  const qint64 d = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 5}, {100, 1000, 4, 25}})).result;
  const qint64 e = Save(*admin_, true, Header(6, 10, 1), Lines({{100, 1000, 2, 5}})).result;
  ASSERT_GT(d, 0);
  ASSERT_GT(e, 0);
  const QString open = QStringLiteral("QueryType=XUANDAN_SP\r\nfilter=;allid= (%1,%2, 0)\r\nGoodsStr=;czy_id=1;id=0;issub=1;Other=1")
                           .arg(d)
                           .arg(e);
  auto ids = Proc(*admin_, QStringLiteral("P_JXC_Get_KP"), open);
  ASSERT_EQ(ids->recordCount(), 3);
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", open, {"s_Qty", "wkpTotal", "kpPrice", "goodsCode"}),
            "10 50 5 SP100 | 4 100 25 SP100 | -2 -10 5 SP100");
  std::vector<qint64> line;
  for (ids->first(); !ids->eof(); ids->next()) line.push_back(ids->fieldByName(QStringLiteral("s_orderid")).asInteger());

  auto packet = [&](const std::vector<std::tuple<qint64, qint64, QString, QString>>& rows) {
    std::vector<QStringList> r;
    for (const auto& [doc, l, qty, kp] : rows) r.push_back({QString::number(doc), QString::number(l), qty, kp});
    return LinesPacket({"s_id", "s_orderid", "kpqty", "kpTotal"}, r);
  };
  // the credit line travels with positive quantity and amount
  Reply inv = Save(*admin_, true, InvoiceHeader(68, 20), packet({{d, line[0], "6", "30"}, {e, line[2], "2", "10"}}));
  ASSERT_TRUE(inv.ok()) << inv.error.toStdString();
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", QStringLiteral("QueryType=DKASPKPDJ\r\nFilter=;id=%1").arg(inv.result),
                     {"kpqty", "kpTotal", "wkpQty", "ye_QTy", "ye"}),
            "6 30 10 4 20 | -2 -10 -2 0 0");
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", open, {"wkpQty", "wkpTotal"}), "4 20 | 4 100");

  // a quantity or an amount beyond what is open on the line is refused
  struct Over {
    qint64 line;
    const char* qty;
    const char* total;
    const char* says;
  };
  for (const Over& o : {Over{line[0], "5", "20", "数量"}, Over{line[1], "4", "120", "金额"}, Over{line[2], "1", "5", "超过"}}) {
    Reply r = Save(*admin_, true, InvoiceHeader(68, 1), packet({{o.line == line[2] ? e : d, o.line, o.qty, o.total}}));
    EXPECT_FALSE(r.ok()) << o.says;
    EXPECT_TRUE(r.error.contains(Q(o.says))) << r.error.toStdString();
  }
}

TEST_F(ProcsTest, SalesInvoicingTakesSalesAndTheirReturnsOnly) {
  ASSERT_GT(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 20, 4}})).result, 0);
  const qint64 sale = Save(*admin_, true, Header(1, 11, 1), Lines({{100, 1000, 10, 6}})).result;
  const qint64 back = Save(*admin_, true, Header(2, 11, 1), Lines({{100, 1000, 2, 6}})).result;
  ASSERT_GT(sale, 0);
  ASSERT_GT(back, 0);
  const QString open = QStringLiteral(
      "QueryType=XUANDAN\r\nfilter=;itemsid=2\r\nwldwStr=;czy_id=1;id=11;issub=1;Other=1\r\ndjStr= (1,2,3,40,44,0) \r\n"
      "BeginDate=2026-01-01\r\nEndDate=2026-12-31");
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", open, {"s_id", "wkptotal"}),
            QStringLiteral("%1 60 | %2 -12").arg(sale).arg(back).toStdString());
  ParamList h(InvoiceHeader(69, 48));
  h.setValue(QStringLiteral("wldw_id"), qint64(11));
  Reply inv = Save(*admin_, true, h.text(), LinesPacket({"s_id", "kpTotal"}, {{QString::number(sale), "60"}, {QString::number(back), "12"}}));
  ASSERT_TRUE(inv.ok()) << inv.error.toStdString();
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", open, {"s_id"}), "");
  // a purchase document is no source of a sales invoice
  const qint64 receipt = Save(*admin_, true, Header(5, 11, 1), Lines({{100, 1000, 1, 4}})).result;
  Reply wrong = Save(*admin_, true, h.text(), LinesPacket({"s_id", "kpTotal"}, {{QString::number(receipt), "4"}}));
  EXPECT_FALSE(wrong.ok());
}

}  // namespace tovrin::server::test
