// Contract prices, promotions, cash rewards and the price pages on the
// stand-in: the entries' save (one request, saved again replaces its own
// rows), the promotion overlap, the price lookup, and the formula runs.
#include "ProcsFixture.h"

namespace tovrin::server::test {
namespace {

class PricesTest : public ProcsTest {
 protected:
  Reply SaveEntry(IAppServer& s, const QString& header, const QStringList& fields, const std::vector<QStringList>& rows) {
    std::vector<Value> data{Value::packet(LinesPacket(fields, rows))};
    return AppServerApi(s).execService(QStringLiteral("THJService"), QStringLiteral("SaveEntries"), header, data);
  }
  Reply Call(IAppServer& s, const QString& proc, const QString& params) {
    return AppServerApi(s).execProc(proc, params);
  }
  static QString Promotion(const QString& key, const QString& begin, const QString& end, bool gift = false,
                           qint64 partner = 11) {
    return QStringLiteral("kind=CuXiao\r\nEntryKey=%1\r\nname=春季\r\nkhid=%2\r\nBeginDate=%3\r\nEndDate=%4\r\nismzcx=%5\r\n")
        .arg(key)
        .arg(partner)
        .arg(begin, end, gift ? "1" : "0");
  }
  Reply SavePromotion(const QString& header, std::vector<QStringList> rows = {{"1", "100", "0", "0", "", "8.5", "0.9", "0"}}) {
    return SaveEntry(*admin_, header, {"rowno", "goodsid", "gmsl", "zssl", "mzsm", "cxPrice", "cxDiscount", "zssp_id"}, rows);
  }
};

TEST_F(PricesTest, ContractEntrySavedAgainReplacesItsRowsAndPricesTheLookup) {
  const QString header = QStringLiteral("kind=HeTong\r\nEntryKey=k1\r\nname=年度合同\r\nwldwid=10\r\ncomment=备注");
  const QStringList fields{"goodsid", "unitid", "buyPrice", "salePrice"};
  for (int i = 0; i < 2; ++i) {
    Reply r = SaveEntry(*admin_, header, fields, {{"100", "1000", "3.5", "0"}, {"101", "1010", "0", "9"}});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM basehetong")), 2);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetGoodsPrice(0, 5, 100, 10, 1000, '2026-03-01')")), 3.5);

  // a clerk without the page's 添加 stores nothing
  auto clerk = login(QStringLiteral("2"));
  Reply r = SaveEntry(*clerk, QStringLiteral("kind=HeTong\r\nEntryKey=k2\r\nwldwid=10"), fields, {{"100", "1000", "1", "1"}});
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM basehetong")), 2);

  // delete sends the id alone: another row's keys left in the list change nothing
  const qint64 first = qint64(Number(QStringLiteral("SELECT min(id) FROM basehetong")));
  ASSERT_TRUE(Call(*admin_, QStringLiteral("p_base_Up_HeTong"), QStringLiteral("id=%1\r\ndel=1").arg(first)).ok());
  EXPECT_EQ(ProcRows(QStringLiteral("PX_Get_HeTong"), QStringLiteral("QueryType=HeTong"), {"sp_spqm", "salePrice"}),
            "批次商品 9");
  // a cell corrected in place keeps its text as typed, blanks included
  const qint64 second = qint64(Number(QStringLiteral("SELECT max(id) FROM basehetong")));
  ASSERT_TRUE(Call(*admin_, QStringLiteral("p_base_Up_HeTong"),
                   QStringLiteral("id=%1\r\nbuyPrice=0\r\nsalePrice=9\r\nname= 年度 \r\ncomment=  备注").arg(second))
                  .ok());
  EXPECT_EQ(Query(QStringLiteral("SELECT name || '|' || comment FROM basehetong WHERE id = %1").arg(second))->field(0).asString(),
            " 年度 |  备注");
}

TEST_F(PricesTest, PromotionOverlapIsARealIntervalTest) {
  ASSERT_TRUE(SavePromotion(Promotion("old", "2024-05-01", "2024-05-15")).ok());
  struct Case {
    const char* begin;
    const char* end;
    bool gift;
    qint64 partner;
    const char* conflicts;
  };
  const Case cases[] = {
      {"2024-05-10", "2024-05-20", false, 11, "1"},  // the begin inside
      {"2024-05-12", "2024-05-14", false, 11, "1"},  // inside the running one
      {"2024-04-20", "2024-05-30", false, 11, "1"},  // around it
      {"2024-05-16", "2024-05-20", false, 11, ""},   // after it
      {"2024-05-10", "2024-05-20", true, 11, ""},    // the other kind
      {"2024-05-10", "2024-05-20", false, 10, ""},   // another partner
  };
  for (const Case& k : cases) {
    Reply r = SavePromotion(Promotion("new", k.begin, k.end, k.gift, k.partner) + QStringLiteral("\r\ncheck=1"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(ParamList(r.text).value(QStringLiteral("conflicts")).toStdString(), k.conflicts) << k.begin << " " << k.end;
  }
  // the same goods twice in one entry: its second line
  Reply twice = SavePromotion(Promotion("two", "2024-06-01", "2024-06-02") + QStringLiteral("\r\ncheck=1"),
                              {{"1", "100", "0", "0", "", "8", "0", "0"}, {"2", "100", "0", "0", "", "7", "0", "0"}});
  EXPECT_EQ(ParamList(twice.text).value(QStringLiteral("conflicts")), QStringLiteral("2"));
  // a save with a conflict or with the dates the wrong way round stores nothing
  EXPECT_FALSE(SavePromotion(Promotion("new", "2024-05-10", "2024-05-20")).ok());
  Reply reversed = SavePromotion(Promotion("new", "2024-06-02", "2024-06-01"));
  EXPECT_EQ(reversed.error, QStringLiteral("开始日期不能大于结束日期"));
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseCuXiao")), 1);
  // saved again under its key the entry does not conflict with itself
  EXPECT_TRUE(SavePromotion(Promotion("old", "2024-05-01", "2024-05-15")).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseCuXiao")), 1);
}

TEST_F(PricesTest, PromotionPriceIsWhatTheSalesLookupOffers) {
  ExecSql(QStringLiteral("UPDATE baseGoodsUnit SET price1 = 12 WHERE id = 1000"));
  ASSERT_TRUE(SavePromotion(Promotion("p", "2026-03-01", "2026-03-31")).ok());
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetGoodsPrice(0, 1, 100, 11, 1000, '2026-03-10')")), 8.5);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetGoodsPrice(0, 1, 100, 11, 1001, '2026-03-10')")), 85);  // a carton
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetGoodsPrice(0, 1, 100, 11, 1000, '2026-04-01')")), 12);  // over
  ExecSql(QStringLiteral("UPDATE baseCuXiao SET isStop = 1"));
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetGoodsPrice(0, 1, 100, 11, 1000, '2026-03-10')")), 12);
}

TEST_F(PricesTest, CashRewardWritesGeneralRowsAndEachPartnerOnce) {
  const QString header = QStringLiteral("kind=XianJinJiangLi\r\nEntryKey=r1\r\nBeginDate=2026-01-01\r\nEndDate=2026-03-01\r\n"
                                        "wldwList=11,11,10");
  const QStringList fields{"goodsid", "unitid", "Price"};
  ASSERT_TRUE(SaveEntry(*admin_, header, fields, {{"100", "1000", "0.5"}, {"101", "0", "2"}}).ok());
  // the general rows (partner 0) first, then 11 once and 10: two lines each
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseXianJinJiangLi")), 6);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseXianJinJiangLi WHERE wldwid = 0")), 2);
  // the settings list: every row, the general ones included, while no partner
  // is chosen; a chosen partner lists its own rows only
  const struct {
    const char* partner;
    const char* rows;
  } lists[] = {{"0", "0 0.5 | 0 2 | 11 0.5 | 11 2 | 10 0.5 | 10 2"}, {"11", "11 0.5 | 11 2"}};
  for (const auto& l : lists)
    EXPECT_EQ(ProcRows(QStringLiteral("PX_DINGZHI_Morveth_XJJL"),
                       QStringLiteral("wldwStr=;czy_id=1;id=%1;issub=1;Other=1\r\nGoodsStr=;czy_id=1;id=0;issub=1;Other=1")
                           .arg(QLatin1String(l.partner)),
                       {"dw_id", "Price"}),
              l.rows)
        << l.partner;
  // no partner listed: the lines once, as general rows
  ASSERT_TRUE(SaveEntry(*admin_, QStringLiteral("kind=XianJinJiangLi\r\nEntryKey=r2\r\nwldwList="), fields, {{"100", "0", "1"}}).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseXianJinJiangLi WHERE wldwid = 0")), 3);
}

TEST_F(PricesTest, UnitPriceFormulasRoundRefuseAndAlignTheGoods) {
  ExecSql(QStringLiteral("UPDATE baseGoodsUnit SET latestBuyPrice = 3.3333, price = 10, price1 = 1 WHERE id = 1000;"
                         "UPDATE baseGoodsUnit SET latestBuyPrice = 30, price1 = 2 WHERE id = 1001"));
  ASSERT_TRUE(Call(*admin_, QStringLiteral("PX_Up_WJGL"),
                   QStringLiteral("mode=formula\r\nids=1000,1001\r\nsrc_price1=latestBuyPrice\r\nop_price1=3\r\nnum_price1=3\r\n"
                                  "src_price=price1\r\nop_price=2\r\nnum_price=2"))
                  .ok());
  // 3.3333 / 3 at six price decimals; 零售价 after 预设售价1 takes its new value
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT price1 FROM baseGoodsUnit WHERE id = 1000")), 1.1111);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT price FROM baseGoodsUnit WHERE id = 1000")), 2.2222);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT price1 FROM baseGoodsUnit WHERE id = 1001")), 10);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT price1 FROM basegoods WHERE id = 100")), 1.1111);  // the base unit's
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT lsprice FROM basegoods WHERE id = 100")), 2.2222);

  Reply byZero = Call(*admin_, QStringLiteral("PX_Up_WJGL"),
                      QStringLiteral("mode=formula\r\nids=1000\r\nsrc_price2=price\r\nop_price2=3\r\nnum_price2=0\r\n"
                                     "src_price1=price\r\nop_price1=0\r\nnum_price1=1"));
  EXPECT_EQ(byZero.error, QStringLiteral("除数不能为 0"));
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT price1 FROM baseGoodsUnit WHERE id = 1000")), 1.1111);

  // a clerk needs 修改 and the field right of each price a formula writes
  ExecSql(QStringLiteral("INSERT INTO syspurview(userid, code, isbj) VALUES(2, '4001', 1), (2, '400102', 1)"));
  auto clerk = login(QStringLiteral("2"));
  EXPECT_FALSE(Call(*clerk, QStringLiteral("PX_Up_WJGL"),
                    QStringLiteral("mode=formula\r\nids=1000\r\nsrc_price1=price\r\nop_price1=0\r\nnum_price1=1"))
                   .ok());
  EXPECT_TRUE(Call(*clerk, QStringLiteral("PX_Up_WJGL"),
                   QStringLiteral("mode=formula\r\nids=1000\r\nsrc_lowestSalePrice=price\r\nop_lowestSalePrice=2\r\n"
                                  "num_lowestSalePrice=0.5"))
                  .ok());
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT lowestSalePrice FROM basegoods WHERE id = 100")), 1.1111);
}

TEST_F(PricesTest, PriceTrackingAddsMissingRecordsAndDeletesOnlyWhatItNames) {
  ExecSql(QStringLiteral("UPDATE baseGoodsUnit SET latestBuyCount = 0.9 WHERE id = 1000"));
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(Call(*admin_, QStringLiteral("PX_Up_JGZKGZ"), QStringLiteral("mode=add\r\nwldw_id=11\r\ngoodsid=100")).ok());
  EXPECT_EQ(ProcRows(QStringLiteral("PX_Get_JGZKGZ"), QStringLiteral("filter=;fzdwid=0"), {"unitName", "unitType"}),
            "个 基本单位 | 箱 辅助单位1");
  ASSERT_TRUE(Call(*admin_, QStringLiteral("PX_Up_JGZKGZ"), QStringLiteral("mode=add\r\nwldw_id=10\r\ngoodsid=100")).ok());
  QStringList idList;
  Rows all = Query(QStringLiteral("SELECT id FROM baseGoodsPrice"));
  for (all->first(); !all->eof(); all->next()) idList << all->field(0).asString();
  const QString ids = QStringLiteral("ids=") + idList.join(u',');
  ASSERT_TRUE(Call(*admin_, QStringLiteral("PX_Up_JGZKGZ"),
                   QStringLiteral("mode=formula\r\n") + ids +
                       QStringLiteral("\r\nsrc_buydiscount=latestBuyCount\r\nop_buydiscount=2\r\nnum_buydiscount=0.95"))
                  .ok());
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT buydiscount FROM baseGoodsPrice WHERE unitid = 1000 AND wldw_id = 11")), 0.855);
  // 库存均价 (price10) is the stock average in the record's unit: 10 @ 6 and 10 @ 8 → 7 a piece,
  // 70 a box of 10; the preset cost plays no part while there is stock
  ExecSql(QStringLiteral("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, Qty, price, Total) VALUES(100, 1, 0, 10, 6, 60), "
                         "(100, 2, 0, 10, 8, 80); UPDATE baseGoodsUnit SET CostPrice = 99 WHERE Goodsid = 100"));
  ASSERT_TRUE(Call(*admin_, QStringLiteral("PX_Up_JGZKGZ"),
                   QStringLiteral("mode=formula\r\n") + ids + QStringLiteral("\r\nsrc_saleprice=price10\r\nop_saleprice=0\r\nnum_saleprice=0"))
                  .ok());
  EXPECT_EQ(ProcRows(QStringLiteral("PX_Get_JGZKGZ"), QStringLiteral("filter=;fzdwid=0"), {"wldw_id", "unitName", "SalePrice"}),
            "10 个 7 | 10 箱 70 | 11 个 7 | 11 箱 70");

  ExecSql(QStringLiteral("INSERT INTO syspurview(userid, code, isbj) VALUES(2, '4002', 1)"));
  auto clerk = login(QStringLiteral("2"));
  EXPECT_FALSE(Call(*clerk, QStringLiteral("PX_Up_JGZKGZ"), QStringLiteral("mode=delete\r\nwldw_id=11")).ok());
  EXPECT_FALSE(Call(*admin_, QStringLiteral("PX_Up_JGZKGZ"), QStringLiteral("mode=delete\r\nwldw_id=")).ok());
  ASSERT_TRUE(Call(*admin_, QStringLiteral("PX_Up_JGZKGZ"), QStringLiteral("mode=delete\r\nwldw_id=11")).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseGoodsPrice WHERE wldw_id = 10")), 2);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseGoodsPrice")), 2);
}

}  // namespace
}  // namespace tovrin::server::test
