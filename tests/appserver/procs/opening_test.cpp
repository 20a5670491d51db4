// Opening stock, opening receivables and payables, and the move tool of the
// stand-in, on the small account set of ProcsFixture.
#include <QDate>

#include "ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class OpeningTest : public ProcsTest {
 protected:
  void Sql(const char* sql) {
    QString e;
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    EXPECT_TRUE(Exec(db, QString::fromUtf8(sql), &e)) << e.toStdString();
    sqlite3_close(db);
  }
  Reply Call(const QString& proc, const QString& params) { return AppServerApi(*admin_).execProc(proc, params); }
  static QString Stock(qint64 goods, qint64 stock, const QString& qty, const QString& total, const QString& extra = {}) {
    return QStringLiteral("id=0\r\ngoodsid=%1\r\nstockid=%2\r\nQty=%3\r\nTotal=%4").arg(goods).arg(stock).arg(qty, total) + extra;
  }
  static QString Arap(qint64 id, const QString& ys, const QString& yf, const QString& yushou, const QString& yufu) {
    return QStringLiteral("id=%1\r\nysTotal=%2\r\nyfTotal=%3\r\nyuShouTotal=%4\r\nyufuTotal=%5").arg(id).arg(ys, yf, yushou, yufu);
  }
};

TEST_F(OpeningTest, OpeningStockIsReplacedAndStartsTheStockFigures) {
  // entered twice: the second entry replaces the first, it never adds
  ASSERT_TRUE(Call("P_JXC_INI_GoodsStock", Stock(100, 1, "5", "20")).ok());
  Reply r = Call("P_JXC_INI_GoodsStock", Stock(100, 1, "8", "36"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_DOUBLE_EQ(Number("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1"), 8);
  EXPECT_DOUBLE_EQ(Number("SELECT sum(Total) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1"), 36);
  EXPECT_DOUBLE_EQ(Number("SELECT count(*) FROM baseGoodsFlow WHERE goodsid = 100 AND billid = 0"), 1);

  // a batch goods: one opening per batch; a batch sent again replaces its own
  for (const char* q : {"3", "4"})
    ASSERT_TRUE(Call("P_JXC_INI_GoodsStock",
                     Stock(101, 2, QLatin1String(q), "40", "\r\nph=B1\r\noutDate=2026-01-01\r\nyxqDate=2027-01-01"))
                    .ok());
  ASSERT_TRUE(Call("P_JXC_INI_GoodsStock", Stock(101, 2, "1", "9", "\r\nph=B2\r\noutDate=\r\nyxqDate=")).ok());
  EXPECT_DOUBLE_EQ(Number("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 101"), 5);
  EXPECT_DOUBLE_EQ(Number("SELECT count(*) FROM baseGoodsStock WHERE goodsid = 101 AND goodspc = id"), 2);

  // the page's list: opening quantity, amount and the average price
  Rows rows = Proc(*admin_, "PX_Get_KCZKB",
                   "QueryType=QCKC\r\nfilter=;qty=1\r\ngoodsStr=;sptype=0;czy_id=1;par_id=0\r\nckStr=;czy_id=1;id=0;issub=1");
  ASSERT_EQ(rows->recordCount(), 2);
  rows->first();
  EXPECT_EQ(rows->fieldByName("id").asInteger(), 100);
  EXPECT_DOUBLE_EQ(rows->fieldByName("stockqty").asFloat(), 8);
  EXPECT_DOUBLE_EQ(rows->fieldByName("stockPrice").asFloat(), 4.5);
  // one warehouse: the batch goods lies in the other one
  rows = Proc(*admin_, "PX_Get_KCZKB",
              "QueryType=QCKC\r\nfilter=;qty=0\r\ngoodsStr=;sptype=0;czy_id=1;par_id=0\r\nckStr=;czy_id=1;id=1;issub=1");
  ASSERT_EQ(rows->recordCount(), 2);
  for (rows->first(); !rows->eof(); rows->next())
    EXPECT_DOUBLE_EQ(rows->fieldByName("stockqty").asFloat(), rows->fieldByName("id").asInteger() == 100 ? 8 : 0);
  // the auxiliary quantity in the goods' units, largest first (箱 = 10 个)
  ASSERT_TRUE(Call("P_JXC_INI_GoodsStock", Stock(100, 1, "12", "54")).ok());
  rows = Proc(*admin_, "PX_Get_KCZKB",
              "QueryType=QCKC\r\nfilter=;qty=1\r\ngoodsStr=;sptype=0;czy_id=1;par_id=0\r\nckStr=;czy_id=1;id=1;issub=1");
  ASSERT_EQ(rows->recordCount(), 1);
  EXPECT_EQ(rows->fieldByName("fzqty").asString(), QStringLiteral("1箱2个"));
  ASSERT_TRUE(Call("P_JXC_INI_GoodsStock", Stock(100, 1, "8", "36")).ok());

  // a purchase of 2 at 6 goes on top of the opening: 10 at 48
  r = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 2, 6}}));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_DOUBLE_EQ(Number("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1"), 10);
  EXPECT_DOUBLE_EQ(Number("SELECT sum(Total) FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1"), 48);
}

TEST_F(OpeningTest, OpeningReceivablesSetThePartnersBalance) {
  ASSERT_TRUE(Call("P_JXC_INI_baseWLDW", Arap(11, "120.5", "0", "0", "30")).ok());
  ASSERT_TRUE(Call("P_JXC_INI_baseWLDW", Arap(11, "100", "0", "0", "30")).ok());
  EXPECT_DOUBLE_EQ(Number("SELECT ystotal FROM baseWLDW WHERE id = 11"), 100);
  EXPECT_DOUBLE_EQ(Number("SELECT yufutotal FROM baseWLDW WHERE id = 11"), 30);
  ASSERT_TRUE(Call("PX_UP_INI_ZYYSYF", Arap(2, "0", "15", "0", "0")).ok());
  EXPECT_DOUBLE_EQ(Number("SELECT yftotal FROM baseZY WHERE id = 2"), 15);
  Rows rows = Proc(*admin_, "PX_Get_DWYSYF",
                   "QueryType=QCYSYF\r\nfilter=;qcqty=1\r\nwldwStr=;czy_id=1;par_id=0\r\nzyStr=;czy_id=1");
  ASSERT_EQ(rows->recordCount(), 1);
  EXPECT_DOUBLE_EQ(rows->fieldByName("ysTotal00").asFloat(), 100);
  // both sides of one pair are refused by the server as by the editor
  const Reply r = Call("P_JXC_INI_baseWLDW", Arap(10, "5", "5", "0", "0"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, QStringLiteral("不能同时录入期初应收和期初应付！"));
}

TEST_F(OpeningTest, EveryOpeningWriteIsRefusedOnceTheBooksAreOpened) {
  Sql("DELETE FROM sysData WHERE name = 'isOpen'; INSERT INTO sysData(id, name, sysValue) VALUES(13, 'isOpen', 1);");
  const std::pair<const char*, QString> calls[] = {{"P_JXC_INI_GoodsStock", Stock(100, 1, "5", "20")},
                                                   {"P_JXC_INI_GoodsStockOther",
                                                    "goodsid=100\r\nwldw_id=11\r\ntypeid=3\r\nQty=1\r\nTotal=1\r\ncostTotal=1"},
                                                   {"P_JXC_INI_baseWLDW", Arap(11, "1", "0", "0", "0")},
                                                   {"PX_UP_INI_ZYYSYF", Arap(2, "1", "0", "0", "0")}};
  for (const auto& [proc, params] : calls) {
    const Reply r = Call(QLatin1String(proc), params);
    EXPECT_FALSE(r.ok()) << proc;
    EXPECT_EQ(r.error, QStringLiteral("已经开账，不能再修改期初数据！")) << proc;
  }
  EXPECT_DOUBLE_EQ(Number("SELECT count(*) FROM baseGoodsFlow"), 0);
  EXPECT_DOUBLE_EQ(Number("SELECT ifnull(ystotal, 0) FROM baseWLDW WHERE id = 11"), 0);
}

TEST_F(OpeningTest, MoveToolMovesBetweenClassesAndRefusesWhatWouldBreakTheTree) {
  // classes 20 > 21 > 22 > 23 > 24 (five levels) and the goods 100 at the top
  Sql("INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum) VALUES"
      " (20, 'C1', '一级', '一级', 0, '0,20,', 1, 1), (21, 'C2', '二级', '二级', 20, '0,20,21,', 2, 1),"
      " (22, 'C3', '三级', '三级', 21, '0,20,21,22,', 3, 1), (23, 'C4', '四级', '四级', 22, '0,20,21,22,23,', 4, 1),"
      " (24, 'C5', '五级', '五级', 23, '0,20,21,22,23,24,', 5, 0);"
      "UPDATE basegoods SET par_id = 0, par_jl = '0,' || id || ',', leveal = 1 WHERE id IN (100, 101);");
  struct Case {
    const char* table;
    qint64 target;
    const char* ids;
    const char* refusal;  // empty: moved
  };
  const Case cases[] = {
      {"sysuser", 20, "(0,100,-1)", "不能搬移[sysuser]的记录！"},
      {"basegoods", 22, "(0,21,-1)", "不能搬移到自身或其下级分类中！"},
      {"basegoods", 21, "(0,21,-1)", "不能搬移到自身或其下级分类中！"},
      {"basegoods", 24, "(0,100,-1)", "系统最大支持5级，不能搬移到该分类下！"},
      {"BaseGoods", 22, "(0,100,101,-1)", ""},
  };
  for (const Case& k : cases) {
    const Reply r = Call("PX_Up_DragDrop", QStringLiteral("TableName=%1\r\npar_id=%2\r\nidStrList=%3")
                                               .arg(QLatin1String(k.table))
                                               .arg(k.target)
                                               .arg(QLatin1String(k.ids)));
    EXPECT_EQ(r.ok(), !*k.refusal) << k.table << " " << k.target;
    if (*k.refusal) {
      EXPECT_EQ(r.error, QString::fromUtf8(k.refusal));
    }
  }
  EXPECT_DOUBLE_EQ(Number("SELECT par_id FROM basegoods WHERE id = 100"), 22);
  EXPECT_DOUBLE_EQ(Number("SELECT leveal FROM basegoods WHERE id = 101"), 4);
  EXPECT_DOUBLE_EQ(Number("SELECT sonnum FROM basegoods WHERE id = 22"), 3);
  EXPECT_EQ(Query("SELECT par_jl FROM basegoods WHERE id = 100")->field(0).asString(), QStringLiteral("0,20,21,22,100,"));

  // a clerk without the goods change right moves nothing
  auto clerk = login(QStringLiteral("2"));
  const Reply r = AppServerApi(*clerk).execProc("PX_Up_DragDrop", "TableName=basegoods\r\npar_id=0\r\nidStrList=(0,100,-1)");
  EXPECT_FALSE(r.ok());
  EXPECT_DOUBLE_EQ(Number("SELECT par_id FROM basegoods WHERE id = 100"), 22);
}

TEST_F(OpeningTest, OpeningGoodsAtPartnersAreKeptPerKindAndPartner) {
  // consigned out to 11: 4 at 10 a piece, cost 6; entered twice, kept once
  const QString save = "goodsid=100\r\nwldw_id=11\r\ntypeid=3\r\nQty=%1\r\nTotal=%2\r\ncostTotal=%3";
  ASSERT_TRUE(Call("P_JXC_INI_GoodsStockOther", save.arg("2", "20", "12")).ok());
  ASSERT_TRUE(Call("P_JXC_INI_GoodsStockOther", save.arg("4", "40", "24")).ok());
  EXPECT_DOUBLE_EQ(Number("SELECT qty FROM baseOtherStock WHERE itype = '委托' AND wldw_id = 11 AND goodsid = 100"), 4);
  EXPECT_DOUBLE_EQ(Number("SELECT costtotal FROM baseOtherStock WHERE itype = '委托' AND wldw_id = 11 AND goodsid = 100"), 24);
  const QString list = "QueryType=%1\r\nfilter=;qty=1\r\ngoodsStr=;sptype=0;czy_id=1;par_id=0\r\nwldwStr=;czy_id=1;id=%2;issub=1";
  Rows rows = Proc(*admin_, "PX_Get_QC", list.arg("WTSP").arg(0));
  ASSERT_EQ(rows->recordCount(), 1);
  EXPECT_DOUBLE_EQ(rows->fieldByName("Price").asFloat(), 10);
  EXPECT_DOUBLE_EQ(rows->fieldByName("costPrice").asFloat(), 6);
  // another kind and another partner see none of it
  EXPECT_EQ(Proc(*admin_, "PX_Get_QC", list.arg("STSP").arg(0))->recordCount(), 0);
  EXPECT_EQ(Proc(*admin_, "PX_Get_QC", list.arg("WTSP").arg(10))->recordCount(), 0);
}

TEST_F(OpeningTest, PartnerCodesOfGoodsAreSetClearedAndCopied) {
  // a typed code with the list's own characters travels escaped and is kept trimmed
  const QString code = QStringLiteral("  A;1=x%  ");
  ASSERT_TRUE(Call("PX_UP_SPDTBHSZ", "sp_id=100\r\ndw_id=10\r\ndwspcode=" + escapeValue(code)).ok());
  ASSERT_TRUE(Call("PX_UP_SPDTBHSZ", "sp_id=101\r\ndw_id=10\r\ndwspcode=B2").ok());
  const QString list = "filter=;qty=%1\r\ngoodsStr=;sptype=0;czy_id=1;par_id=0\r\nwldwStr=;czy_id=1;id=%2;issub=1";
  Rows rows = Proc(*admin_, "PX_Get_SPDTBHSZ", list.arg(1).arg(10));
  ASSERT_EQ(rows->recordCount(), 2);
  rows->first();
  EXPECT_EQ(rows->fieldByName("dwspcode").asString(), QStringLiteral("A;1=x%"));
  // an empty code removes it
  ASSERT_TRUE(Call("PX_UP_SPDTBHSZ", "sp_id=101\r\ndw_id=10").ok());
  EXPECT_EQ(Proc(*admin_, "PX_Get_SPDTBHSZ", list.arg(2).arg(10))->recordCount(), 1);
  // copied to the other partner; never onto the same one
  Reply r = Call("PX_UP_SPDTBHSZ", "copy=1\r\ndw_id=10\r\ncopydw_id=10");
  EXPECT_EQ(r.error, QStringLiteral("复制单位和被复制单位相同，不能复制"));
  ASSERT_TRUE(Call("PX_UP_SPDTBHSZ", "copy=1\r\ndw_id=10\r\ncopydw_id=11").ok());
  EXPECT_EQ(Query("SELECT code FROM baseWLDWGoodsCode WHERE wldw_id = 11 AND goods_id = 100")->field(0).asString(),
            QStringLiteral("A;1=x%"));
}

TEST_F(OpeningTest, AccountOpeningsStartTheBalances) {
  // the class 1 (cash and bank) over the bank account 3 and the cash account 4;
  // posted this month: 30 in and 5 out of the bank; a draft of 99 does not count
  Sql("INSERT INTO baseKM(id, code, fullname, name, kmtype, par_id, par_jl, leveal, sonnum) VALUES"
      " (1, '101', '现金银行', '现金银行', 1, 0, '0,1,', 1, 2), (4, '10101', '现金', '现金', 1, 1, '0,1,4,', 2, 0);"
      "UPDATE baseKM SET par_id = 1, par_jl = '0,1,3,', leveal = 2 WHERE id = 3;"
      "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date) VALUES"
      " (1, 3, 0, 30, 5, 2, date('now')), (2, 3, 0, 99, 0, 1, date('now'));");
  ASSERT_TRUE(Call("P_JXC_INI_baseKM", "id=3\r\nTotal=100").ok());
  ASSERT_TRUE(Call("P_JXC_INI_baseKM", "id=4\r\nTotal=12.5").ok());
  ASSERT_TRUE(Call("P_JXC_INI_baseKM", "id=4\r\nTotal=20.25").ok());  // set again, never added
  const Reply total = Call("P_JXC_INI_baseKM", "id=1\r\nTotal=1");
  EXPECT_EQ(total.error, QStringLiteral("本行为合计值，不能直接修改！"));
  Rows rows = Proc(*admin_, "PX_Get_KM", QStringLiteral("QueryType=期初财务数据\r\nkmStr=;czy_id=1"));
  struct Want {
    qint64 id;
    double opening, total, thisMonth;
  };
  const QString month = QStringLiteral("Total%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0'));
  for (const Want& w : {Want{1, 120.25, 145.25, 25}, Want{3, 100, 125, 25}, Want{4, 20.25, 20.25, 0}}) {
    SCOPED_TRACE(w.id);
    ASSERT_TRUE(rows->locate(QStringLiteral("id"), {Value(w.id)}));
    EXPECT_DOUBLE_EQ(rows->fieldByName("Total00").asFloat(), w.opening);
    EXPECT_DOUBLE_EQ(rows->fieldByName("Total").asFloat(), w.total);
    EXPECT_DOUBLE_EQ(rows->fieldByName("fsTotal").asFloat(), w.thisMonth);
    EXPECT_DOUBLE_EQ(rows->fieldByName(month).asFloat(), w.thisMonth);
  }
  EXPECT_EQ(rows->fieldByName("pathName").asString(), QStringLiteral("现金银行"));
  // the pickers' cash and bank list keeps its accounts (no classes)
  rows = Proc(*admin_, "PX_Get_KM", QStringLiteral("QueryType=现金银行\r\nkmStr=;czy_id=1"));
  EXPECT_EQ(rows->recordCount(), 2);
  rows = Proc(*admin_, "PX_Get_KM", QStringLiteral("QueryType=现金银行\r\nkmStr=;czy_id=1;allfilter=工商"));
  ASSERT_EQ(rows->recordCount(), 1);
  EXPECT_EQ(rows->fieldByName("id").asInteger(), 3);
  // once the books are opened the openings stay as they are
  Sql("DELETE FROM sysData WHERE name = 'isOpen'; INSERT INTO sysData(id, name, sysValue) VALUES(13, 'isOpen', 1);");
  EXPECT_EQ(Call("P_JXC_INI_baseKM", "id=3\r\nTotal=1").error, QStringLiteral("已经开账，不能再修改期初数据！"));
  EXPECT_DOUBLE_EQ(Number("SELECT qctotal FROM baseKM WHERE id = 3"), 100);
}

}  // namespace

}  // namespace tovrin::server::test
