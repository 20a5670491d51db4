// A long goods list: read in pieces on reading connections beside the
// request's own and sent in as many pieces, it is the list one query on one
// connection gives, stock columns and field types included.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "ProcsFixture.h"

namespace tovrin::server::test {

namespace {

constexpr int kGoods = 2600;  // above the length from which a list is read in pieces
constexpr int kMore = 9000;   // goods of the third class

void FillGoods(sqlite3* db) {
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseCK(id, code, fullname, name) VALUES(1, 'CK1', '总仓', '总仓'), (2, 'CK2', '分仓', '分仓');"
                                 "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum) VALUES"
                                 " (1, 'L1', '饮料', '饮料', 0, '0,1,', 1, 1), (2, 'L2', '零食', '零食', 0, '0,2,', 1, 1);"));
  Transaction tr(db);
  Statement g(db, QStringLiteral("INSERT INTO basegoods(id, code, fullname, name, pym, unit, par_id, par_jl, leveal, ordercode, "
                                 "price1, CostPrice) VALUES(?1, ?2, ?3, ?3, ?4, '个', ?5, ?6, 2, ?7, ?8, 5)"));
  Statement u(db, QStringLiteral("INSERT INTO baseGoodsUnit(Goodsid, unit, rate, fzdwid, price1) VALUES(?1, ?2, ?3, ?4, ?5)"));
  Statement s(db, QStringLiteral("INSERT INTO baseGoodsStock(goodsid, stockid, Qty, price, Total) VALUES(?1, ?2, ?3, 5, ?4)"));
  for (int i = 1; i <= kGoods; ++i) {
    const int id = 10 + i, cls = i % 2 + 1;
    g.reset();
    // order codes that repeat and codes whose case differs: the cut between
    // pieces falls inside runs of equal keys
    g.bind(1, Value(int64_t(id))).bind(2, QStringLiteral("%1%2").arg(i % 3 ? "sp" : "SP").arg(i % 1300, 5, 10, QLatin1Char('0')));
    g.bind(3, QStringLiteral("商品%1").arg(i)).bind(4, QStringLiteral("SP%1").arg(i)).bind(5, Value(int64_t(cls)));
    g.bind(6, QStringLiteral("0,%1,%2,").arg(cls).arg(id)).bind(7, QString::number(i % 7)).bind(8, Value(i % 5 ? 8.5 : 8.0));
    g.step();
    u.reset();
    u.bind(1, Value(int64_t(id))).bind(2, QStringLiteral("个")).bind(3, Value(1.0)).bind(4, Value(int64_t(0))).bind(5, Value(8.5));
    u.step();
    if (i % 4 == 0) {
      u.reset();
      u.bind(1, Value(int64_t(id))).bind(2, QStringLiteral("箱")).bind(3, Value(12.0)).bind(4, Value(int64_t(1))).bind(5, Value(99.0));
      u.step();
    }
    for (int k = 1; k <= (i % 3 ? 2 : 1); ++k) {
      s.reset();
      s.bind(1, Value(int64_t(id))).bind(2, Value(int64_t(k))).bind(3, Value(double(i % 29) + 0.5)).bind(4, Value((i % 29 + 0.5) * 5));
      s.step();
    }
  }
  // a third class many times larger: a long list of the first two is a
  // small part of the set, whose stock figures are found goods by goods;
  // its ids far apart, so that the ids of the whole set are not close
  // together as those of the first two classes are
  ExecOrThrow(db, QStringLiteral("INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum) VALUES"
                                 " (3, 'L3', '杂货', '杂货', 0, '0,3,', 1, 1);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO basegoods(id, code, fullname, name, unit, par_id, par_jl, leveal, price1, CostPrice) "
                                 "SELECT 20000 + 10 * i, 'ZH' || i, '杂货' || i, '杂货' || i, '个', 3, '0,3,' || (20000 + 10 * i) || ',', 2, 1, 1 "
                                 "FROM n;"
                                 "INSERT INTO baseGoodsStock(goodsid, stockid, Qty, price, Total) SELECT id, 1, 2, 1, 2 FROM basegoods "
                                 "WHERE par_id = 3;"
                                 // a cost no amount can hold, and costs with cents among whole ones: each
                                 // in one piece, the column's type that of the whole
                                 "UPDATE basegoods SET CostPrice = 1.0 / 3 WHERE id = 17;"
                                 "UPDATE basegoods SET CostPrice = 5.25 WHERE id IN (2000, 20000 + 10 * %1);")
                      .arg(kMore));
  tr.commit();
}

}  // namespace

TEST(GoodsListPieces, ALongListIsTheListOneQueryGives) {
  const QString dir = tovrin::test::freshDir(QStringLiteral("pieces"));
  QByteArray alone[3], pieces[3];
  const QString ck = QStringLiteral("\r\nckStr=;id=0;czy_id=1");
  const QString asks[3] = {QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;isList=1;par_id=0") + ck,
                           QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;allfilter=sp0") + ck,
                           QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;isList=1;par_id=2") + ck};
  for (const int readers : {1, 8}) {  // one reading connection leaves no peer
    ServerSettings settings = ProcsCheapSettings();
    settings.readConnections = readers;
    auto core = std::make_shared<ServerCore>(dir, settings);
    QString e;
    ProfileInfo p;
    if (readers == 1) {
      ASSERT_TRUE(core->createProfile(QStringLiteral("acc"), QStringLiteral("商品很多"), false, &e)) << e.toStdString();
      ASSERT_TRUE(core->findProfile(QStringLiteral("acc"), &p));
      sqlite3* db = OpenDatabase(core->profilePath(p), false, &e);
      ASSERT_TRUE(db) << e.toStdString();
      FillGoods(db);
      sqlite3_close(db);
    }
    const auto server = LoginToAcc(core);
    AppServerApi api(*server);
    for (int i = 0; i < 3; ++i) {
      const Reply r = api.execProcQuery(QStringLiteral("PX_Get_Goods"), asks[i]);
      ASSERT_TRUE(r.ok()) << r.error.toStdString();
      (readers == 1 ? alone : pieces)[i] = r.packet;
    }
  }
  for (int i = 0; i < 3; ++i) {
    DataSet one, pieced;
    one.loadFromPacket(alone[i]);
    pieced.loadFromPacket(pieces[i]);
    EXPECT_EQ(pieced.toPacket(), one.toPacket()) << asks[i].toStdString();
  }
  // the long lists came in pieces, the class's list in one
  EXPECT_EQ(pieces[0][6] & 2, 2);
  EXPECT_EQ(pieces[1][6] & 2, 2);
  EXPECT_EQ(pieces[2], alone[2]);
  DataSet all;
  all.loadFromPacket(pieces[0]);
  ASSERT_EQ(all.recordCount(), kGoods + kMore);
  DataSet found;  // the goods of the first two classes, by their codes
  found.loadFromPacket(pieces[1]);
  ASSERT_EQ(found.recordCount(), kGoods);
  // a short list (one class) read by its ids: the rows of the long list
  // that belong to the class, cell by cell
  DataSet cls;
  cls.loadFromPacket(pieces[2]);
  ASSERT_EQ(cls.fieldCount(), all.fieldCount());
  const int par = all.fieldIndex(QStringLiteral("par_id"));
  int row = 0;
  for (int r = 0; r < all.recordCount(); ++r) {
    if (all.cell(r, par).toInt() != 2) continue;
    ASSERT_LT(row, cls.recordCount());
    for (int f = 0; f < all.fieldCount(); ++f)
      ASSERT_EQ(cls.cellText(row, f), all.cellText(r, f)) << "row " << row << " field " << f;
    ++row;
  }
  EXPECT_EQ(row, cls.recordCount());
  EXPECT_EQ(row, kGoods / 2);
  // goods 23: 13.5 held in each of the two warehouses
  ASSERT_TRUE(all.locate(QStringLiteral("goodsid"), {Value(int64_t(23))}));
  EXPECT_DOUBLE_EQ(all.cell(all.recNo() - 1, all.fieldIndex(QStringLiteral("stockQty"))).toDouble(), 27.0);
}

}  // namespace tovrin::server::test
