// What the document pickers read from the stand-in, over the demonstration
// account set: the goods detail record a line takes over by field name, the
// goods list columns, goods held at partners, the document list and its
// lines, the account lists, partners' terms and the operators.
#include "ProcsFixture.h"
#include <QDate>

#include "appserver/demo/DemoData.h"
#include "appserver/demo/DemoAccounts.h"
#include "common/Money.h"
#include "support/FixtureSql.h"

namespace tovrin::server::test {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

class DemoPickers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const QString dir = tovrin::test::freshDir(QStringLiteral("demo_pickers"));
    core_ = new std::shared_ptr<ServerCore>(std::make_shared<ServerCore>(dir, ProcsCheapSettings()));
    QString e;
    ASSERT_TRUE((*core_)->createProfile(QStringLiteral("demo"), Q("演示账套"), true, &e)) << e.toStdString();
    ProfileInfo p;
    ASSERT_TRUE((*core_)->findProfile(QStringLiteral("demo"), &p));
    sqlite3* db = OpenDatabase((*core_)->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    // goods lent out to customer 125 and consigned in from supplier 101;
    // the settlement terms of customer 125
    ASSERT_TRUE(Exec(db,
                     Q("INSERT INTO baseOtherStock(itype, wldw_id, goodsid, qty, total) VALUES('借出', 125, 105, 5, 50),"
                       " ('受托', 101, 110, 3, 30), ('借出', 126, 106, 0, 0);"
                       "INSERT INTO baseWLDWTerms(wldw_id, JieSuanTianShu, isyuejie, yuejieDate) VALUES(125, 30, 1, 25);"),
                     &e))
        << e.toStdString();
    sqlite3_close(db);
  }
  static void TearDownTestSuite() {
    delete core_;
    core_ = nullptr;
  }

  void SetUp() override {
    server_ = std::make_unique<InProcessServer>(*core_);
    AppServerApi api(*server_);
    ASSERT_TRUE(api.initDataBase(QStringLiteral("demo")).ok());
    Reply r = api.login(QStringLiteral("UserId=1\r\nPassword="));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
  }

  using Rows = std::unique_ptr<DataSet>;
  Rows Proc(const QString& name, const ParamList& p, Reply* out = nullptr) {
    Reply r = AppServerApi(*server_).execProcQuery(name, p.text());
    if (out) *out = r;
    else EXPECT_TRUE(r.ok()) << name.toStdString() << ": " << r.error.toStdString();
    auto ds = std::make_unique<DataSet>();
    if (r.ok() && !r.packet.isEmpty()) ds->loadFromPacket(r.packet);
    return ds;
  }
  double Number(const QString& sql) {
    Reply r = AppServerApi(*server_).execQuery(sql);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    DataSet ds;
    ds.loadFromPacket(r.packet);
    return ds.isEmpty() ? 0.0 : ds.field(0).asFloat();
  }
  static QString Text(DataSet& ds, const char* f) {
    Field* x = ds.findField(QLatin1String(f));
    return x ? x->asString() : QStringLiteral("<missing>");
  }

  // The goods picker's query parameters.
  static ParamList Goods(const QString& type, const FilterString& goods, qint64 warehouse,
                         const FilterString& filter = FilterString().add(QStringLiteral("djtype"), qint64(1))) {
    ParamList p;
    p.setValue(QStringLiteral("QueryType"), type);
    p.setValue(QStringLiteral("Filter"), filter.text());
    p.setValue(QStringLiteral("goodsStr"), goods.text());
    p.setValue(QStringLiteral("ckStr"), FilterString().add(QStringLiteral("id"), warehouse).text());
    return p;
  }

  static std::shared_ptr<ServerCore>* core_;
  std::unique_ptr<InProcessServer> server_;
};

std::shared_ptr<ServerCore>* DemoPickers::core_ = nullptr;

}  // namespace

// The detail record carries every line field the picker copies by name,
// the unit a barcode names, and only a real warehouse for the line.
TEST_F(DemoPickers, GoodsDetailRecordFillsTheLineWithARealWarehouse) {
  struct Case {
    qint64 warehouse;
    const char* barcode;  // "" none; "carton": the carton unit's barcode
    qint64 lineWarehouse;
    const char* warehouseCode;
    const char* unit;
    double rate;
  };
  const Case cases[] = {
      {1, "", 1, "CK01", "瓶", 1},
      {2, "carton", 2, "CK02", "箱", 24},
      {-2, "", 0, "", "瓶", 1},  // the custody kind of a lending document is no warehouse
      {0, "", 0, "", "瓶", 1},
  };
  DataSet units;
  units.loadFromPacket(
      AppServerApi(*server_).execQuery(QStringLiteral("SELECT Barcode FROM baseGoodsUnit WHERE Goodsid = 102 AND fzdwid = 1")).packet);
  ASSERT_EQ(units.recordCount(), 1);
  const QString cartonCode = units.field(0).asString();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.warehouse);
    FilterString filter;
    filter.add(QStringLiteral("djtype"), qint64(5));
    if (*k.barcode) filter.add(QStringLiteral("Barcode"), cartonCode);
    Rows d = Proc(QStringLiteral("PX_Get_Goods"),
                  Goods(QStringLiteral("XZSP"), FilterString().add(QStringLiteral("isstop"), qint64(0)).add(QStringLiteral("id"), qint64(102)),
                        k.warehouse, filter));
    ASSERT_EQ(d->recordCount(), 1);
    EXPECT_EQ(Text(*d, "goodsCode"), QStringLiteral("SP0102"));
    EXPECT_EQ(Text(*d, "code"), QStringLiteral("SP0102"));
    EXPECT_EQ(Text(*d, "goodsname"), Text(*d, "fullname"));
    EXPECT_FALSE(Text(*d, "goodsname").isEmpty());
    EXPECT_EQ(Text(*d, "sp_gg"), Q("500ml"));
    EXPECT_EQ(Text(*d, "UnitRate"), Q("1箱=24瓶"));
    EXPECT_EQ(d->fieldByName(QStringLiteral("IntoStock_id")).asInteger(), k.lineWarehouse);
    EXPECT_EQ(Text(*d, "IntoStock_code"), QLatin1String(k.warehouseCode));
    EXPECT_EQ(Text(*d, "IntoStockCode"), QLatin1String(k.warehouseCode));
    EXPECT_EQ(Text(*d, "unitName"), Q(k.unit));
    EXPECT_DOUBLE_EQ(d->fieldByName(QStringLiteral("rate")).asFloat(), k.rate);
    if (*k.barcode) {
      EXPECT_EQ(Text(*d, "barcode"), cartonCode);
    }
    if (k.warehouse > 0) {
      const double held = Number(QStringLiteral("SELECT dbo.fnGetStockQty(102, %1, 0)").arg(k.warehouse));
      EXPECT_NEAR(d->fieldByName(QStringLiteral("stockQty")).asFloat(), held / k.rate, 1e-9);
      EXPECT_FALSE(Text(*d, "IntoStock_name").isEmpty());
    }
    for (const char* f : {"goodsid", "unitid", "costmode", "sp_sptype", "sp_xh", "sp_cd", "sp_yxq", "sp_spjm", "sp_pym",
                          "sp_bz1", "sp_bz10", "lsPrice", "IntoStockname"})
      EXPECT_GE(d->fieldIndex(QLatin1String(f)), 0) << f;
    // what the user typed on the line stays: no note, quantity, amount or line id
    for (const char* f : {"comment", "qty", "Total", "orderid"}) EXPECT_LT(d->fieldIndex(QLatin1String(f)), 0) << f;
  }
}

// The clerk may not use the returns warehouse: a line does not get it.
TEST_F(DemoPickers, BarredWarehouseIsNoneForTheLine) {
  auto returnsWarehouse = [&] {
    return Proc(QStringLiteral("PX_Get_Goods"), Goods(QStringLiteral("XZSP"), FilterString().add(QStringLiteral("id"), qint64(141)), 3))
        ->fieldByName(QStringLiteral("IntoStock_id"))
        .asInteger();
  };
  EXPECT_EQ(returnsWarehouse(), 3);  // the administrator may
  AppServerApi api(*server_);
  ASSERT_TRUE(api.login(QStringLiteral("UserId=%1\r\nPassword=").arg(demo::kClerkId)).ok());
  for (qint64 warehouse : {1, 3}) {
    Rows d = Proc(QStringLiteral("PX_Get_Goods"),
                  Goods(QStringLiteral("XZSP"), FilterString().add(QStringLiteral("id"), qint64(141)), warehouse));
    ASSERT_EQ(d->recordCount(), 1);
    EXPECT_EQ(d->fieldByName(QStringLiteral("IntoStock_id")).asInteger(), warehouse == 1 ? 1 : 0);
  }
}

// The list shows the columns the picker reads, from the stored stock; a
// search text finds goods by the barcode of any of their units.
TEST_F(DemoPickers, GoodsListCarriesStockColumnsAndFindsBarcodes) {
  Rows all = Proc(QStringLiteral("PX_Get_Goods"),
                  Goods(QStringLiteral("XZSPALL"), FilterString().add(QStringLiteral("isList"), qint64(1)).add(QStringLiteral("par_id"), qint64(6)), 1));
  ASSERT_GT(all->recordCount(), 0);
  for (const char* f : {"sp_gg", "sp_xh", "sp_cd", "gg", "xh", "cd", "xnkcQty", "fzqty", "stockprice", "stockTotal", "stockQty",
                        "price", "bz10", "UnitRate", "sp_pizhunwenhao"})
    EXPECT_GE(all->fieldIndex(QLatin1String(f)), 0) << f;
  ASSERT_TRUE(all->locate(QStringLiteral("goodsid"), {Value(int64_t(102))}));
  const double qty = Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 102 AND stockid = 1"));
  const double total = Number(QStringLiteral("SELECT sum(Total) FROM baseGoodsStock WHERE goodsid = 102 AND stockid = 1"));
  ASSERT_GT(qty, 0);
  EXPECT_NEAR(all->fieldByName(QStringLiteral("stockQty")).asFloat(), qty, 1e-9);
  EXPECT_NEAR(all->fieldByName(QStringLiteral("stockTotal")).asFloat(), total, 1e-6);
  EXPECT_NEAR(all->fieldByName(QStringLiteral("stockprice")).asFloat(), total / qty, 1e-5);
  EXPECT_FALSE(all->fieldByName(QStringLiteral("fzqty")).asString().isEmpty());
  // class rows carry no texts of their own (no "0" as their 规格, 型号 or 产地)
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM basegoods WHERE sonnum > 0 AND (gg = '0' OR xh = '0' OR cd = '0')")), 0);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseWLDW WHERE sonnum > 0 AND (tel = '0' OR address = '0')")), 0);

  DataSet units;
  units.loadFromPacket(
      AppServerApi(*server_).execQuery(QStringLiteral("SELECT Barcode FROM baseGoodsUnit WHERE Goodsid = 102 AND fzdwid = 1")).packet);
  const QString carton = units.field(0).asString();
  for (const QString& typed : {carton, carton + QStringLiteral(";id=1")}) {
    Rows found = Proc(QStringLiteral("PX_Get_Goods"),
                      Goods(QStringLiteral("XZSPALL"), FilterString().add(QStringLiteral("allfilter"), typed), 1));
    if (typed == carton) {
      ASSERT_EQ(found->recordCount(), 1);
      EXPECT_EQ(found->fieldByName(QStringLiteral("goodsid")).asInteger(), 102);
    } else {
      EXPECT_EQ(found->recordCount(), 0);  // typed text stays text, never a key of its own
    }
  }
}

// The demo's search codes are the pinyin initials of the names: typing
// "kqs" finds every 矿泉水 and nothing else.
TEST_F(DemoPickers, PinyinInitialsFindTheGoodsByName) {
  Rows found = Proc(QStringLiteral("PX_Get_Goods"),
                    Goods(QStringLiteral("XZSPALL"), FilterString().add(QStringLiteral("allfilter"), QStringLiteral("kqs")), 1));
  ASSERT_EQ(found->recordCount(), 4);  // four sizes
  for (found->first(); !found->eof(); found->next())
    EXPECT_TRUE(found->fieldByName(QStringLiteral("fullName")).asString().startsWith(Q("矿泉水")));
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseWLDW WHERE pym = 'PFKH'")), 1);  // 批发客户
}

// Goods held at partners: only what is held under the kind the document
// names, at the partner asked for, with the classes above it.
TEST_F(DemoPickers, CustodyListShowsOnlyGoodsHeldAtThePartner) {
  auto held = [&](qint64 kind, qint64 partner, const FilterString& goods, Reply* r = nullptr) {
    ParamList p = Goods(QStringLiteral("QTKC"), goods, -kind,
                        FilterString().add(QStringLiteral("djtype"), qint64(39)).add(QStringLiteral("typeid"), kind));
    p.setValue(QStringLiteral("wldwStr"), FilterString().add(QStringLiteral("issub"), qint64(1)).add(QStringLiteral("id"), partner).text());
    return Proc(QStringLiteral("PX_Get_Goods"), p, r);
  };
  const FilterString list = FilterString().add(QStringLiteral("isList"), qint64(1));
  Rows lent = held(2, 125, list);
  ASSERT_EQ(lent->recordCount(), 1);
  EXPECT_EQ(lent->fieldByName(QStringLiteral("goodsid")).asInteger(), 105);
  EXPECT_DOUBLE_EQ(lent->fieldByName(QStringLiteral("stockQty")).asFloat(), 5);
  EXPECT_DOUBLE_EQ(lent->fieldByName(QStringLiteral("stockTotal")).asFloat(), 50);
  EXPECT_EQ(held(2, 101, list)->recordCount(), 0);  // that supplier holds nothing lent
  EXPECT_EQ(held(4, 101, list)->recordCount(), 1);  // but consigned goods
  EXPECT_EQ(held(2, 2, list)->recordCount(), 1);    // the customers' class takes in its members (126 holds none)
  // walking the tree: only the classes holding the goods
  Rows top = held(2, 125, FilterString().add(QStringLiteral("par_id"), qint64(0)));
  ASSERT_EQ(top->recordCount(), 1);
  EXPECT_EQ(top->fieldByName(QStringLiteral("goodsid")).asInteger(), 1);
  // the goods' barcode finds it
  const QString code = Proc(QStringLiteral("PX_Get_Goods"),
                            Goods(QStringLiteral("XZSP"), FilterString().add(QStringLiteral("id"), qint64(105)), 1))
                           ->fieldByName(QStringLiteral("barcode"))
                           .asString();
  EXPECT_EQ(held(2, 125, FilterString().add(QStringLiteral("allfilter"), code))->recordCount(), 1);
  Reply r;
  held(9, 125, list, &r);
  EXPECT_FALSE(r.ok());
}

// The document picker's list names each document's type and the codes of
// its partner and handler; its lines carry the goods' size and a
// unit name.
TEST_F(DemoPickers, DocumentListAndLinesCarryWhatThePickerShows) {
  ParamList p;
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  p.setValue(QStringLiteral("djStr"), QStringLiteral("(1,4,5,8)"));
  p.setValue(QStringLiteral("filter"), FilterString().add(QStringLiteral("isred"), qint64(1)).text());
  p.setValue(QStringLiteral("wldwStr"), QStringLiteral(";czy_id=1"));
  p.setValue(QStringLiteral("BeginDate"), QStringLiteral("2000-01-01"));
  p.setValue(QStringLiteral("EndDate"), QStringLiteral("2100-01-01"));
  Rows bills = Proc(QStringLiteral("P_JXC_DJ_GetDJIndex"), p);
  ASSERT_GT(bills->recordCount(), 0);
  QString ids;
  for (bills->first(); !bills->eof(); bills->next()) {
    const qint64 type = bills->fieldByName(QStringLiteral("djType")).asInteger();
    const QString expected = type == 1 ? Q("销售单") : type == 4 ? Q("销售订单") : type == 5 ? Q("进货单") : Q("进货订单");
    EXPECT_EQ(Text(*bills, "dj_Caption"), expected);
    EXPECT_TRUE(Text(*bills, "wldw_code").startsWith(QStringLiteral("DW")));
    EXPECT_TRUE(Text(*bills, "jsr_code").startsWith(QStringLiteral("ZY")));
    EXPECT_TRUE(Text(*bills, "bm_Code").startsWith(QStringLiteral("BM")));
    if (type == 4 || type == 8) ids += bills->fieldByName(QStringLiteral("id")).asString() + u',';
  }
  ASSERT_FALSE(ids.isEmpty());
  ParamList l;
  l.setValue(QStringLiteral("QueryType"), QStringLiteral("xuandan"));
  l.setValue(QStringLiteral("djStr"), QStringLiteral("(") + ids + QStringLiteral("0)"));
  Rows lines = Proc(QStringLiteral("P_JXC_DJ_GetDJList"), l);
  ASSERT_GT(lines->recordCount(), 0);
  for (lines->first(); !lines->eof(); lines->next()) {
    for (const char* f : {"gg", "xh", "addr", "s_code"}) EXPECT_NE(Text(*lines, f), QStringLiteral("<missing>")) << f;
    EXPECT_FALSE(Text(*lines, "unitName").isEmpty());
    EXPECT_FALSE(Text(*lines, "gg").isEmpty());
  }
  // a document's own lines, as a form loads them, name their unit too
  ParamList one;
  one.setValue(QStringLiteral("id"), ids.section(u',', 0, 0));
  Rows own = Proc(QStringLiteral("P_JXC_DJ_GetDJList"), one);
  ASSERT_GT(own->recordCount(), 0);
  for (own->first(); !own->eof(); own->next())
    if (own->fieldByName(QStringLiteral("goodsid")).asInteger() > 0) EXPECT_FALSE(Text(*own, "unitName").isEmpty());
}

// A class path ends with the row's own id, so the texts the client sends
// with `a.par_jl LIKE b.par_jl + '%'` mean "b and everything below it": a
// promotion for 零售客户 is not found for a customer of 批发客户, and an
// account's balance takes in its sub-accounts only.
TEST_F(DemoPickers, ClassPathsMeanThisEntryAndBelow) {
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseWLDW WHERE id = 6 AND par_jl = '0,2,6,'")), 1);
  const double retail = Number(QStringLiteral("SELECT count(*) FROM baseWLDW WHERE par_id = 6"));
  ASSERT_GT(retail, 0);
  EXPECT_EQ(Number(QStringLiteral(
                "SELECT count(*) FROM baseWLDW AS a,baseWLDW AS b WHERE a.par_jl LIKE b.par_jl + '%' AND ((b.id = 6) OR (1 = 0))")),
            retail + 1);
  // the rights-by-class texts: the class and its goods
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseGoods AS b WHERE b.par_jl LIKE (SELECT k.par_jl FROM baseGoods AS k "
                                  "WHERE k.ID = 6) + '%'")),
            Number(QStringLiteral("SELECT count(*) FROM baseGoods WHERE par_id = 6")) + 1);
  const qint64 retailCustomer = qint64(Number(QStringLiteral("SELECT min(id) FROM baseWLDW WHERE par_id = 6")));
  const qint64 wholesaleCustomer = qint64(Number(QStringLiteral("SELECT min(id) FROM baseWLDW WHERE par_id = 5")));
  tovrin::test::FixtureSql(*server_, QStringLiteral("INSERT INTO baseCuXiao(name, del, isStop, ismzcx, BeginDate, EndDate, "
                                                    "goodsid, khid) VALUES('零售满赠', 0, 0, 1, '2026-01-01', '2099-12-31', 101, 6)"));
  // the promotion lookup of the line entry, as the client writes it
  auto promotion = [&](qint64 customer) {
    return Number(QStringLiteral(
                      "SELECT count(*) FROM baseCuXiao AS a WHERE a.del = 0 AND a.isstop = 0 AND a.ismzcx = 1 AND "
                      "a.goodsid = 101 AND a.khid = (SELECT TOP 1 k.khid FROM baseCuXiao AS k,baseWLDW AS m,baseWLDW AS kh "
                      "WHERE k.del = 0 AND k.isStop = 0 AND k.khid = m.id AND m.del = 0 AND K.goodsid = 101 AND k.ismzcx = 1 "
                      "AND kh.id = %1 AND kh.par_jl LIKE m.par_jl + '%' ORDER BY m.par_jl DESC)")
                      .arg(customer));
  };
  EXPECT_EQ(promotion(retailCustomer), 1);
  EXPECT_EQ(promotion(wholesaleCustomer), 0);
  tovrin::test::FixtureSql(*server_, QStringLiteral("DELETE FROM baseCuXiao"));

  // cash alone, and the bank class as the sum of its accounts
  const QString own = QStringLiteral(
      "SELECT (SELECT sum(qctotal) FROM baseKM WHERE id IN (%1)) + ifnull((SELECT sum(dbTotal - LendTotal) FROM djKmDetail "
      "WHERE km_id IN (%1) AND dj_state = 2 AND date < '2099-01-01'), 0)");
  using namespace demo::account;
  const double cash = Number(own.arg(kCash));
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetKMTotal00(%1, '2099-01-01', 0, 0, 0, 0)").arg(kCash)), cash);
  const QString banks = QStringLiteral("%1, %2, %3").arg(kBanks).arg(kBankIcbc).arg(kBankCcb);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT dbo.fnGetKMTotal00(%1, '2099-01-01', 0, 0, 0, 0)").arg(kBanks)), Number(own.arg(banks)));
  EXPECT_LT(Number(own.arg(banks)), Number(own.arg("SELECT id FROM baseKM WHERE kmtype = 1")));
}

// The options dialog's query finds every option it lists.
TEST_F(DemoPickers, OptionsCarryTheirType) {
  EXPECT_EQ(Number(QStringLiteral(
                "SELECT count(*) FROM sysConf  WHERE type = 1 and isuse = 1 AND ID IN (-1,'2001','2002','2004','2005','2006',"
                "'2009','2010','2011','2012','2013','2014','2015','2016','2017','2018','2021','2025','2026','2027','2028','2029',"
                "'2032','2034','2035','2036','2038','2039','2040','2041','2042','2050','2051','2052','2053','2054','2055','2056',"
                "'2057','2058','2059','2061','2065','2066','2067','2068','2069')")),
            46);
}

// Accounts: the whole chart with its class paths, the fixed assets; the
// operators; a partner's settlement terms and handler's department.
TEST_F(DemoPickers, AccountsOperatorsAndPartnerTerms) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), Q("会计科目"));
  p.setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=1"));
  Rows chart = Proc(QStringLiteral("PX_Get_KM"), p);
  EXPECT_EQ(chart->recordCount(), int(Number(QStringLiteral("SELECT count(*) FROM baseKM WHERE del = 0"))));
  using namespace demo::account;
  ASSERT_TRUE(chart->locate(QStringLiteral("id"), {Value(int64_t(kOfficeEquipment))}));
  EXPECT_EQ(Text(*chart, "par_jl"), QStringLiteral("0,%1,%2,%3,").arg(kAssets).arg(kFixedAssets).arg(kOfficeEquipment));
  ASSERT_TRUE(chart->locate(QStringLiteral("id"), {Value(int64_t(kFixedAssets))}));
  EXPECT_DOUBLE_EQ(chart->fieldByName(QStringLiteral("Total")).asFloat(), 97000);  // a class sums its accounts

  p.setValue(QStringLiteral("QueryType"), Q("固定资产"));
  Rows assets = Proc(QStringLiteral("PX_Get_KM"), p);
  ASSERT_EQ(assets->recordCount(), 2);
  EXPECT_EQ(Text(*assets, "fullname"), Q("办公设备"));

  ParamList o;
  o.setValue(QStringLiteral("QueryType"), QStringLiteral("CZY"));
  Rows ops = Proc(QStringLiteral("P_JXC_Get_Base"), o);
  EXPECT_EQ(ops->recordCount(), 2);
  ASSERT_TRUE(ops->locate(QStringLiteral("id"), {Value(int64_t(demo::kClerkId))}));
  EXPECT_EQ(Text(*ops, "bmname"), Q("销售部"));

  ParamList w;
  w.setValue(QStringLiteral("QueryType"), QStringLiteral("WLDWselect"));
  w.setValue(QStringLiteral("wldwStr"), FilterString().add(QStringLiteral("id"), qint64(125)).text());
  Rows partner = Proc(QStringLiteral("PX_Get_WLDW"), w);
  ASSERT_EQ(partner->recordCount(), 1);
  EXPECT_EQ(partner->fieldByName(QStringLiteral("JieSuanTianShu")).asInteger(), 30);
  EXPECT_EQ(partner->fieldByName(QStringLiteral("isyuejie")).asInteger(), 1);
  EXPECT_EQ(partner->fieldByName(QStringLiteral("yuejieDate")).asInteger(), 25);
  const qint64 handler = partner->fieldByName(QStringLiteral("jsr_id")).asInteger();
  EXPECT_EQ(partner->fieldByName(QStringLiteral("jsrbmid")).asInteger(),
            qint64(Number(QStringLiteral("SELECT dep_id FROM baseZY WHERE id = %1").arg(handler))));

  ParamList d;
  d.setValue(QStringLiteral("QueryType"), QStringLiteral("DW_"));
  Rows cache = Proc(QStringLiteral("P_JXC_Get_Base"), d);
  ASSERT_TRUE(cache->locate(QStringLiteral("dw_id"), {Value(int64_t(125))}));
  EXPECT_EQ(cache->fieldByName(QStringLiteral("JieSuanTianShu")).asInteger(), 30);
  EXPECT_GT(cache->fieldByName(QStringLiteral("jsrbmid")).asInteger(), 0);
}

}  // namespace tovrin::server::test

namespace tovrin::server::test {

// Posting a lending document puts the goods at the partner for the return
// picker; reversing it takes them back.
TEST_F(DemoPickers, LendingPutsGoodsAtThePartnerAndReversalTakesThemBack) {
  const qint64 goods = 141, partner = 102;
  ASSERT_GE(Number(QStringLiteral("SELECT dbo.fnGetStockQty(141, 1, 0)")), 2);
  const qint64 unit = qint64(Number(QStringLiteral("SELECT id FROM baseGoodsUnit WHERE Goodsid = 141 AND fzdwid = 0")));
  ParamList h;
  h.setValue(QStringLiteral("date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  h.setValue(QStringLiteral("djType"), qint64(38));
  h.setValue(QStringLiteral("wldw_id"), partner);
  h.setValue(QStringLiteral("OutStock_id"), qint64(1));
  h.setValue(QStringLiteral("OldBillid"), qint64(0));
  const QByteArray lines = LinesPacket({"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"},
                                       {{QString::number(goods), QString::number(unit), "2", "10", "20", "20"}});
  Reply saved = AppServerApi(*server_).execService(QStringLiteral("THJService"), QStringLiteral("SaveToDB"), h.text(),
                                                    {Value::packet(lines), Value(), Value()});
  ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
  auto lent = [&] {
    ParamList p = Goods(QStringLiteral("QTKC"), FilterString().add(QStringLiteral("isList"), qint64(1)), -2,
                        FilterString().add(QStringLiteral("djtype"), qint64(39)).add(QStringLiteral("typeid"), qint64(2)));
    p.setValue(QStringLiteral("wldwStr"), FilterString().add(QStringLiteral("issub"), qint64(1)).add(QStringLiteral("id"), partner).text());
    return Proc(QStringLiteral("PX_Get_Goods"), p);
  };
  Rows held = lent();
  ASSERT_EQ(held->recordCount(), 1);
  EXPECT_EQ(held->fieldByName(QStringLiteral("goodsid")).asInteger(), goods);
  EXPECT_DOUBLE_EQ(held->fieldByName(QStringLiteral("stockQty")).asFloat(), 2);
  EXPECT_GT(held->fieldByName(QStringLiteral("stockTotal")).asFloat(), 0);

  Reply red = AppServerApi(*server_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                              QStringLiteral("billid=%1\r\nisRed=-1").arg(saved.result));
  ASSERT_TRUE(red.ok()) << red.error.toStdString();
  EXPECT_EQ(lent()->recordCount(), 0);
  // what 102 holds as lent (its goods received on consignment stay)
  EXPECT_NEAR(Number(QStringLiteral("SELECT sum(total) FROM baseOtherStock WHERE wldw_id = 102 AND itype = '借出'")), 0, 1e-9);
}

// The books of the fresh set as a whole.
class DemoSet : public DemoPickers {};

// The balance sheet balances, with figures on both sides.
TEST_F(DemoSet, BalanceSheetBalances) {
  using namespace demo::account;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), Q("资产负债表"));
  p.setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=1"));
  Rows sheet = Proc(QStringLiteral("PX_Get_KM"), p);
  std::map<qint64, Money> total;
  for (sheet->first(); !sheet->eof(); sheet->next())
    total[sheet->fieldByName(QStringLiteral("id")).asInteger()] =
        Money::fromDouble(sheet->fieldByName(QStringLiteral("Total")).asFloat());
  EXPECT_GT(total[kAssets], Money());
  EXPECT_EQ(total[kAssets].toString(2), (total[kLiabilities] + total[kEquity]).toString(2));
  for (qint64 id : {kCash, kBankIcbc, kStock, kReceivable, kFixedAssets, kPayable, kAdvanceReceived, kCapital, kProfit})
    EXPECT_NE(total[id], Money()) << id;
  // each partner line is the sum its page 单位应收应付 shows over every
  // partner; the employee's own opening receivable (1,500) has its own line
  ParamList q;
  q.setValue(QStringLiteral("QueryType"), QStringLiteral("DWYSYF"));
  q.setValue(QStringLiteral("filter"), QStringLiteral(";qty=0"));
  q.setValue(QStringLiteral("wldwStr"), QStringLiteral(";czy_id=1;isList=1"));
  for (const char* k : {"zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) q.setValue(QLatin1String(k), QStringLiteral(";czy_id=1"));
  Rows partners = Proc(QStringLiteral("PX_Get_DWYSYF"), q);
  ASSERT_GT(partners->recordCount(), 0);
  const std::pair<qint64, const char*> lines[] = {
      {kReceivable, "ystotal"}, {kPayable, "yftotal"}, {kAdvanceReceived, "yushouTotal"}, {kPrepaid, "yufuTotal"}};
  for (const auto& [account, field] : lines) {
    Money sum;
    for (partners->first(); !partners->eof(); partners->next())
      if (partners->fieldByName(QStringLiteral("sonnum")).asInteger() == 0)
        sum += Money::fromDouble(partners->fieldByName(QLatin1String(field)).asFloat());
    EXPECT_EQ(total[account].toString(2), sum.toString(2)) << field;
  }
  EXPECT_EQ(total[kStaffReceivable].toString(2), QStringLiteral("1500.00"));
}

// Every goods closes in its ledger at what the stock status shows; a
// ledger that starts before every document counts the opening stock as
// the balance before it.
TEST_F(DemoSet, GoodsLedgerClosesAtTheStockStatus) {
  int goods = 0;
  std::vector<qint64> ids;
  for (qint64 goodsClass = 6; goodsClass <= 15; ++goodsClass) {
    ParamList p;
    p.setValue(QStringLiteral("QueryType"), QStringLiteral("KCZKB"));
    p.setValue(QStringLiteral("ckStr"), QStringLiteral(";czy_id=1;id=;issub=1;kongzhiquanxian="));
    p.setValue(QStringLiteral("goodsStr"), QStringLiteral(";sptype=0;czy_id=1;par_id=%1;isstop=0").arg(goodsClass));
    p.setValue(QStringLiteral("filter"), QStringLiteral(";qty=0;ckj=0"));
    for (const char* k : {"wldwStr", "zyStr", "bmStr", "kmStr"}) p.setValue(QLatin1String(k), QStringLiteral(";czy_id=1"));
    Rows status = Proc(QStringLiteral("PX_Get_KCZKB"), p);
    for (status->first(); !status->eof(); status->next(), ++goods) {
      const qint64 id = status->fieldByName(QStringLiteral("id")).asInteger();
      ids.push_back(id);
      const double qty = status->fieldByName(QStringLiteral("stockqty")).asFloat();
      EXPECT_NEAR(Number(QStringLiteral("SELECT dbo.fnGetInitStockGoods('qty', '2099-01-01', %1, 0)").arg(id)), qty, 1e-6) << id;
      EXPECT_NEAR(Number(QStringLiteral("SELECT dbo.fnGetInitStockGoods('total', '2099-01-01', %1, 0)").arg(id)),
                  status->fieldByName(QStringLiteral("stockTotal")).asFloat(), 0.005)
          << id;
    }
  }
  EXPECT_EQ(goods, demo::kGoodsCount);
  // every goods' ledger from a year back, with the document types the
  // ledger page sends: the opening before it and its moves close at the
  // stock, quantity and value (a move that only revalues carries its signed
  // amount, as the page counts it)
  const QString begin = QDate::currentDate().addYears(-1).toString(QStringLiteral("yyyy-MM-dd"));
  const QString kLedgerTypes =
      QStringLiteral("(0,5,72,6,7,1,2,3,12,13,11,10,15,16,14,9,43,47,45,48,35,36,38,39,53,54,55,59,60,62,63,73,37,46,50)");
  for (qint64 id : ids) {
    ParamList p;
    p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
    p.setValue(QStringLiteral("QueryType"), QStringLiteral("SPMX"));
    p.setValue(QStringLiteral("filter"), QStringLiteral(";isred=0"));
    p.setValue(QStringLiteral("ckStr"), QStringLiteral(";czy_id=1;id=0;issub=1"));
    p.setValue(QStringLiteral("GoodsStr"), QStringLiteral(";czy_id=1;id=%1;issub=1").arg(id));
    p.setValue(QStringLiteral("djStr"), kLedgerTypes);
    p.setValue(QStringLiteral("BeginDate"), begin);
    p.setValue(QStringLiteral("EndDate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    Rows ledger = Proc(QStringLiteral("PX_Get_SPMXZB"), p);
    Money qty = Money::fromDouble(Number(QStringLiteral("SELECT dbo.fnGetInitStockGoods('qty', '%1', %2, 0)").arg(begin).arg(id)));
    Money value =
        Money::fromDouble(Number(QStringLiteral("SELECT dbo.fnGetInitStockGoods('total', '%1', %2, 0)").arg(begin).arg(id)));
    for (ledger->first(); !ledger->eof(); ledger->next()) {
      qty += Money::fromDouble(ledger->fieldByName(QStringLiteral("rkqty")).asFloat()) -
             Money::fromDouble(ledger->fieldByName(QStringLiteral("ckqty")).asFloat());
      value += Money::fromDouble(ledger->fieldByName(QStringLiteral("costtotal")).asFloat());
    }
    EXPECT_EQ(qty.toString(4), Money::fromDouble(Number(QStringLiteral("SELECT ifnull(sum(Qty), 0) FROM baseGoodsStock WHERE "
                                                                        "goodsid = %1").arg(id))).toString(4))
        << id;
    EXPECT_EQ(value.toString(2), Money::fromDouble(Number(QStringLiteral("SELECT ifnull(sum(Total), 0) FROM baseGoodsStock "
                                                                          "WHERE goodsid = %1").arg(id))).toString(2))
        << id;
  }
}

// Purchases read the same by goods and by partner, and equal the sum of
// the stored lines counted by hand: what was received (receipts, converted
// borrows, consignment settlements, gifts, the goods an exchange took in)
// less what went back (returns, the goods an exchange sent back).
TEST_F(DemoSet, PurchasesAgreeByGoodsByPartnerAndByHand) {
  auto total = [this](const char* key, const char* scope) {
    ParamList p;
    p.setValue(QStringLiteral("filter"), QStringLiteral(";qty=0"));
    for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(QLatin1String(k), QStringLiteral(";czy_id=1"));
    p.setValue(QLatin1String(key), QStringLiteral(";czy_id=1") + QLatin1String(scope));
    p.setValue(QStringLiteral("djStr"), QStringLiteral(" (5,6,7,37,46,59,0) "));
    p.setValue(QStringLiteral("BeginDate"), QStringLiteral("2000-01-01"));
    p.setValue(QStringLiteral("EndDate"), QStringLiteral("2099-12-31"));
    Rows rows = Proc(key == QLatin1String("GoodsStr") ? QStringLiteral("PX_Get_SPJHTJ") : QStringLiteral("PX_Get_DWJHTJ"), p);
    Money sum;
    for (rows->first(); !rows->eof(); rows->next()) sum += Money::fromDouble(rows->fieldByName(QStringLiteral("discounttotal")).asFloat());
    return sum.toString(2);
  };
  const QString byHand =
      Money::fromDouble(Number(QStringLiteral(
                            "SELECT sum(CASE WHEN a.djType IN (5, 37, 46, 59) OR (a.djType = 7 AND l.itype <> 0) THEN "
                            "l.discounttotal WHEN a.djType = 6 THEN -l.discounttotal ELSE -abs(l.discounttotal) END) FROM djList AS l JOIN "
                            "djindex AS a ON a.id = "
                            "l.id WHERE a.dj_state = 2 AND l.goodsid > 0 AND (a.djType IN (5, 6, 37, 46, 59, 7))")))
          .toString(2);
  EXPECT_EQ(total("GoodsStr", ";isList=1"), byHand);
  EXPECT_EQ(total("wldwStr", ";isList=1"), byHand);
}

// No two documents share a number (a red reversal's copy carries the
// number of what it reverses), and every header total is the sum of its
// lines (an invoice's of the invoiced amounts).
TEST_F(DemoSet, NumbersAreUniqueAndHeaderTotalsAreTheirLines) {
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM (SELECT code FROM djindex WHERE isredword = 0 GROUP BY code HAVING "
                                  "count(*) > 1)")),
            0);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex WHERE code NOT LIKE '%-%' OR code LIKE 'DJ%'")), 0);
  EXPECT_EQ(Number(QStringLiteral(
                "SELECT count(*) FROM djindex AS h WHERE abs(h.total - ifnull((SELECT sum(CASE WHEN h.djType BETWEEN 67 AND 70 "
                "THEN l.kpTotal ELSE l.total END) FROM djList AS l WHERE l.id = h.id), 0)) > 0.00001")),
            0);
  EXPECT_GT(Number(QStringLiteral("SELECT count(*) FROM djindex")), 100);
}

}  // namespace tovrin::server::test
