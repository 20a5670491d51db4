// The unit columns of the goods lists: a goods' base unit stands for the
// goods' own values (each base unit a row of its own), value by value and
// type by type as the join of the base unit gives them, for goods without a
// unit, with one or two base units and with auxiliary units only; in a small
// set, and in a large one read alone, in pieces beside the request's
// connection and by a short list of ids.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "ProcsFixture.h"
#include "platform/data/Table.h"

namespace tovrin::server::test {

namespace {

// The unit columns of a goods row as the join in SQL gives them.
const char kJoinedUnitColumns[] =
    "SELECT a.id AS goodsid, CASE WHEN ifnull(u.Barcode, '') <> '' THEN u.Barcode ELSE a.BarCode END AS barcode, "
    "ifnull(u.id, 0) AS unitid, ifnull(u.unit, a.unit) AS unitName, ifnull(u.rate, 1) AS rate, "
    "ifnull(u.price1, a.price1) AS price1, ifnull(u.price2, a.price2) AS price2, ifnull(u.price3, a.price3) AS price3, "
    "ifnull(u.price, a.lsprice) AS lsPrice, ifnull(u.latestBuyPrice, a.latestBuyPrice) AS latestBuyPrice, "
    "ifnull(u.latestSalePrice, a.latestSalePrice) AS latestSalePrice, ifnull(u.price, a.lsprice) AS price "
    "FROM basegoods AS a LEFT JOIN baseGoodsUnit AS u ON u.Goodsid = a.id AND u.fzdwid = 0 WHERE a.del = 0 AND a.sonnum = 0";
const char kListOrder[] = " ORDER BY a.sonnum DESC, a.ordercode, a.code, a.id";

// Goods 1-7 of every kind (price3 a text in one unit; latestBuyPrice not
// four-decimal in one unit, a binary fraction in one goods; rate whole for
// the goods without a unit, real in the units), then `filler` goods of a
// base unit each, every third with a carton too, their ids `step` apart.
void FillGoods(sqlite3* db, int filler, int64_t step) {
  ExecOrThrow(db, QStringLiteral(
                      "INSERT INTO basegoods(id, code, fullname, name, unit, BarCode, price1, price2, price3, lsprice, "
                      "latestBuyPrice, latestSalePrice) VALUES"
                      " (1, 'A1', '无单位', '无单位', '个', 'G1', 1.5, 2, 3, 4, 0.1 + 0.2, 6.25),"
                      " (2, 'A2', '一个基本单位', '一个基本单位', '个', 'G2', 1.5, 2, 3, 4, 5, 6),"
                      " (3, 'A3', '单位名为空', '单位名为空', '瓶', 'G3', 2.5, 2, 3.5, 4, 5.5, 6.5),"
                      " (4, 'A4', '两个基本单位', '两个基本单位', '袋', 'G4', 7, 2, 8, 9, 10, 11),"
                      " (5, 'A5', '只有辅助单位', '只有辅助单位', '盒', 'G5', 12, 2, 13, 14, 15, 16),"
                      " (6, 'A6', '单位条码为空', '单位条码为空', '包', '', 17, 2, 18, 19, 20, 21),"
                      " (7, 'A7', '已删除', '已删除', '件', 'G7', 1, 2, 1, 1, 1, 1);"
                      "UPDATE basegoods SET del = 1 WHERE id = 7;"
                      "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid, Barcode, price1, price2, price3, price, "
                      "latestBuyPrice, latestSalePrice) VALUES"
                      " (20, 2, '支', 1, 0, 'U2', 2.25, 2, 'abc', 4.5, 1.23456, 6.75),"
                      " (30, 3, '', 2, 0, 'U3', 0, 0, 0, 7, 0, 0),"
                      " (45, 4, '袋', 1, 0, 'U45', 8.5, 2, 9.5, 10.5, 11.5, 12.5),"
                      " (41, 4, '小袋', 0.5, 0, '', 1, 2, 1, 2, 3, 4),"
                      " (42, 4, '箱', 20, 1, 'U42', 99, 2, 99, 99, 99, 99),"
                      " (50, 5, '箱', 10, 1, 'U50', 120, 2, 130, 140, 150, 160),"
                      " (60, 6, '包', 1, 0, '', 17.5, 2, 18.5, 19.5, 20.5, 21.5),"
                      " (70, 7, '件', 1, 0, 'U7', 2, 2, 2, 2, 2, 2);"));
  Transaction tr(db);
  Statement g(db, QStringLiteral("INSERT INTO basegoods(id, code, fullname, name, unit, BarCode, price1, price2, lsprice) "
                                 "VALUES(?1, ?2, ?2, ?2, '个', ?2, 8, 2, 9)"));
  Statement u(db, QStringLiteral("INSERT INTO baseGoodsUnit(Goodsid, unit, rate, fzdwid, Barcode, price1, price, price2) "
                                 "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, 2)"));
  for (int i = 1; i <= filler; ++i) {
    const int64_t id = 1000 + i * step;
    g.reset();
    g.bind(1, Value(id)).bind(2, QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')));
    g.step();
    for (int k = 0; k < (i % 3 ? 1 : 2); ++k) {
      u.reset();
      u.bind(1, Value(id)).bind(2, k ? QStringLiteral("箱") : QStringLiteral("个")).bind(3, Value(k ? 12.0 : 1.0)).bind(4, Value(int64_t(k)));
      u.bind(5, QStringLiteral("U%1-%2").arg(id).arg(k)).bind(6, Value(8.0 + k)).bind(7, Value(i % 2 ? 9.5 : 9.0));
      u.step();
    }
  }
  tr.commit();
}

// Every column of `expected` in `got` under its name, of the same type and
// cell by cell the same (floats to the bit).
void ExpectSameColumns(DataSet& expected, DataSet& got, const std::string& what) {
  ASSERT_EQ(got.recordCount(), expected.recordCount()) << what;
  for (int f = 0; f < expected.fieldCount(); ++f) {
    const std::string name = expected.field(f).name().toStdString();
    const int g = got.fieldIndex(expected.field(f).name());
    ASSERT_GE(g, 0) << what << ": " << name;
    const FieldType type = expected.field(f).type();
    ASSERT_EQ(int(got.field(g).type()), int(type)) << what << ": " << name;
    for (int r = 0; r < expected.recordCount(); ++r) {
      ASSERT_EQ(got.cellIsNull(r, g), expected.cellIsNull(r, f)) << what << ": " << name << " row " << r;
      if (type == FieldType::Float)
        ASSERT_EQ(got.cell(r, g).toDouble(), expected.cell(r, f).toDouble()) << what << ": " << name << " row " << r;
      else
        ASSERT_EQ(got.cellText(r, g), expected.cellText(r, f)) << what << ": " << name << " row " << r;
    }
  }
}

}  // namespace

TEST(GoodsListUnits, TheUnitColumnsAreWhatTheJoinGives) {
  struct Case {
    const char* what;
    int filler;      // goods beyond the seven
    int readers;     // reading connections (1: no peers)
    qint64 onlyId;   // a list of this one goods, else all goods
    int64_t step;    // between the ids of the filler goods
  };
  const Case cases[] = {
      {"small set", 5, 8, 0, 1},
      {"large set read alone", 2600, 1, 0, 1},
      {"large set in pieces", 2600, 8, 0, 1},
      {"large set in pieces, ids far apart", 2600, 8, 0, 1000003},
      {"large set, one goods of two base units", 2600, 8, 4, 1},
      {"large set, one goods without units", 2600, 8, 1, 1},
  };
  for (const Case& k : cases) {
    const QString dir = tovrin::test::freshDir(QStringLiteral("units"));
    ServerSettings settings = ProcsCheapSettings();
    settings.readConnections = k.readers;
    auto core = std::make_shared<ServerCore>(dir, settings);
    QString e;
    ProfileInfo p;
    ASSERT_TRUE(core->createProfile(QStringLiteral("acc"), QStringLiteral("单位"), false, &e)) << e.toStdString();
    ASSERT_TRUE(core->findProfile(QStringLiteral("acc"), &p));
    DataSet expected;
    {
      sqlite3* db = OpenDatabase(core->profilePath(p), false, &e);
      ASSERT_TRUE(db) << e.toStdString();
      FillGoods(db, k.filler, k.step);
      const QString only = k.onlyId ? QStringLiteral(" AND a.id = %1").arg(k.onlyId) : QString();
      expected.loadTable(QueryTable(db, QLatin1String(kJoinedUnitColumns) + only + QLatin1String(kListOrder)));
      sqlite3_close(db);
    }
    const auto server = LoginToAcc(core);
    AppServerApi api(*server);
    const QString goods = k.onlyId ? QStringLiteral("goodsStr=;id=%1").arg(k.onlyId) : QStringLiteral("goodsStr=;isList=1;par_id=0");
    const Reply r = api.execProcQuery(QStringLiteral("PX_Get_Goods"), QStringLiteral("QueryType=XZSPALL\r\n") + goods +
                                                              QStringLiteral("\r\nckStr=;id=0;czy_id=1"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    DataSet got;
    got.loadFromPacket(r.packet);
    ExpectSameColumns(expected, got, k.what);
    if (k.onlyId == 4) {
      // both base units, in the order of their ids; the empty barcode is the goods'
      ASSERT_EQ(got.recordCount(), 2);
      const int unit = got.fieldIndex(QStringLiteral("unitid")), code = got.fieldIndex(QStringLiteral("barcode"));
      EXPECT_EQ(got.cell(0, unit).toInt(), 41);
      EXPECT_EQ(got.cellText(0, code), QStringLiteral("G4"));
      EXPECT_EQ(got.cell(1, unit).toInt(), 45);
      EXPECT_EQ(got.cellText(1, code), QStringLiteral("U45"));
    }
    if (k.onlyId == 1) {
      ASSERT_EQ(got.recordCount(), 1);
      EXPECT_EQ(got.cell(0, got.fieldIndex(QStringLiteral("unitid"))).toInt(), 0);
      EXPECT_EQ(got.cell(0, got.fieldIndex(QStringLiteral("rate"))).toInt(), 1);
      EXPECT_EQ(got.cellText(0, got.fieldIndex(QStringLiteral("unitName"))), QStringLiteral("个"));
      EXPECT_EQ(got.cellText(0, got.fieldIndex(QStringLiteral("barcode"))), QStringLiteral("G1"));
    }
  }
}

}  // namespace tovrin::server::test
