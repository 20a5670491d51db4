// Amounts through the stand-in: sums are exact to the ten-thousandth and
// reach the client as four-decimal money, in-process and over TCP.
#include "ServerFixture.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"

namespace tovrin::server::test {

namespace {

// A million lines of 0.01, the two lines 0.1 and 0.2, and a cash account
// whose movements (107542.31 and 0.01) were also added up in its stored
// balance the way repeated postings add them.
TOVRIN_REGISTER_PROC("test.amounts", [](ProcContext& c) {
  ExecOrThrow(c.db(), QStringLiteral("CREATE TABLE IF NOT EXISTS test_cent(v REAL); CREATE TABLE IF NOT EXISTS test_pair(v REAL);"
                                     "DELETE FROM test_cent; DELETE FROM test_pair;"
                                     "INSERT INTO test_pair VALUES(0.1), (0.2);"
                                     "INSERT INTO baseKM(id, code, fullname, name, total) VALUES(901, '1001', '现金', '现金', 0);"
                                     "INSERT INTO djKmDetail(km_id, dbTotal, LendTotal, dj_state) VALUES(901, 107542.31, 0, 2), "
                                     "(901, 0.01, 0, 2);"
                                     "UPDATE baseKM SET total = total + 107542.31 WHERE id = 901;"
                                     "UPDATE baseKM SET total = total + 0.01 WHERE id = 901;"));
  Statement ins(c.db(), QStringLiteral("INSERT INTO test_cent VALUES(0.01)"));
  for (int i = 0; i < 1000000; ++i) {
    ins.step();
    ins.reset();
  }
});

class MoneyTest : public ServerTest {};

void Query(IAppServer& s, const QString& sql, DataSet& ds) {
  Reply r = AppServerApi(s).execQuery(sql);
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  ds.loadFromPacket(r.packet);
}

}  // namespace

TEST_P(MoneyTest, SumsAreExactAndTravelAsMoney) {
  auto s = newClient();
  LoginAdmin(*s);
  ASSERT_TRUE(AppServerApi(*s).execProc(QStringLiteral("test.amounts"), {}).ok());

  DataSet cents;
  Query(*s, QStringLiteral("SELECT sum(v) AS s, sum(v * 2) AS t, avg(v) AS a, count(*) AS n FROM test_cent"), cents);
  ASSERT_EQ(cents.recordCount(), 1);
  EXPECT_EQ(cents.fieldByName("n").asInteger(), 1000000);
  EXPECT_EQ(cents.fieldByName("s").type(), FieldType::Money);
  EXPECT_EQ(cents.fieldByName("s").asMoney(), Money::fromString("10000.00"));
  EXPECT_EQ(cents.fieldByName("t").asMoney(), Money::fromString("20000.00"));
  EXPECT_EQ(cents.fieldByName("a").asMoney(), Money::fromString("0.01"));

  // 0.1 + 0.2 is 0.3, summed on the server and computed in a select
  DataSet pair;
  Query(*s, QStringLiteral("SELECT sum(v) = 0.3 AS same, sum(v) AS s, 0.1 + 0.2 AS expr FROM test_pair"), pair);
  EXPECT_EQ(pair.fieldByName("same").asInteger(), 1);
  EXPECT_EQ(pair.fieldByName("s").asMoney(), Money::fromString("0.3"));
  EXPECT_EQ(pair.fieldByName("expr").asMoney(), Money::fromString("0.3"));
  EXPECT_EQ(pair.fieldByName("expr").asString(), "0.3");

  // the cash balance, summed from its movements and as stored
  DataSet cash;
  Query(*s, QStringLiteral("SELECT (SELECT sum(dbTotal - LendTotal) FROM djKmDetail WHERE km_id = 901) AS moved, "
                                          "total FROM baseKM WHERE id = 901"), cash);
  for (const char* f : {"moved", "total"}) {
    EXPECT_EQ(cash.fieldByName(f).type(), FieldType::Money) << f;
    EXPECT_EQ(cash.fieldByName(f).asString(), "107542.32") << f;
  }

  // a large result (compressed over the network) arrives whole; figures that
  // are no four-decimal amounts stay floating point
  DataSet many;
  Query(*s, QStringLiteral("SELECT rowid AS id, v, v / 3 AS third FROM test_cent LIMIT 200000"), many);
  ASSERT_EQ(many.recordCount(), 200000);
  EXPECT_EQ(many.fieldByName("v").type(), FieldType::Money);
  EXPECT_EQ(many.fieldByName("third").type(), FieldType::Float);
  many.last();
  EXPECT_EQ(many.fieldByName("id").asInteger(), 200000);
}

INSTANTIATE_TEST_SUITE_P(Both, MoneyTest, ::testing::Values(Mode::InProcess, Mode::Tcp),
                         [](const auto& info) { return info.param == Mode::InProcess ? "InProcess" : "Tcp"; });

}  // namespace tovrin::server::test
