// Many clients over loopback TCP on one account set: a long read keeps
// nobody waiting, concurrent saves get unique ids and numbers and leave
// exact totals, and many writers at once all succeed.
#include <atomic>
#include <chrono>
#include <thread>

#include "ProcsFixture.h"
#include "appserver/ProcRegistry.h"
#include "link/RemoteServer.h"
#include "appserver/net/TcpServer.h"

namespace tovrin::server::test {

namespace {

// Set once the other clients are done: the long read holds its snapshot
// until then (at most 30 s), however slow the machine is.
std::atomic<bool> releaseLongRead{false};

// A report's read: counts the stored lines, waits for the release, then
// counts up to n over the lines again in the same snapshot.
TOVRIN_REGISTER_PROC("test.longread", [](ProcContext& c) {
  Statement first(c.db(), QStringLiteral("SELECT count(*) FROM djList"));
  first.step();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!releaseLongRead && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  Statement st(c.db(), QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?1) "
                                      "SELECT count(*) + (SELECT count(*) FROM djList) FROM n"));
  st.bind(1, Value(int64_t(c.required(QStringLiteral("n")).toLongLong())));
  st.step();
  c.setOutput(QStringLiteral("count"), st.integer(0));
});

}  // namespace

class ConcurrencyTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    net::TcpServerOptions o;
    o.port = 0;
    tcp_ = std::make_unique<net::TcpServer>(core_, o);
    QString e;
    ASSERT_TRUE(tcp_->start(&e)) << e.toStdString();
  }
  void TearDown() override {
    tcp_->stop();
    ProcsTest::TearDown();
  }

  std::unique_ptr<link::RemoteServer> client() {
    auto r = std::make_unique<link::RemoteServer>();
    EXPECT_TRUE(r->connect(QStringLiteral("127.0.0.1"), tcp_->port())) << r->lastError().toStdString();
    AppServerApi api(*r);
    EXPECT_TRUE(api.initDataBase(QStringLiteral("acc")).ok());
    EXPECT_TRUE(api.login(QStringLiteral("UserId=1\r\nPassword=")).ok());
    return r;
  }

  // `clients` clients save `each` one-line purchase receipts at once; the
  // failures' texts come back.
  QStringList SaveConcurrently(int clients, int each) {
    std::vector<std::unique_ptr<link::RemoteServer>> cs;
    for (int i = 0; i < clients; ++i) cs.push_back(client());
    std::mutex m;
    QStringList failures;
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
      threads.emplace_back([&, i] {
        for (int k = 0; k < each; ++k) {
          Reply r = Save(*cs[size_t(i)], true, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
          if (!r.ok()) {
            std::lock_guard<std::mutex> lock(m);
            failures << r.error;
          }
        }
      });
    for (auto& t : threads) t.join();
    return failures;
  }

  std::unique_ptr<net::TcpServer> tcp_;
};

TEST_F(ConcurrencyTest, LongReadKeepsNeitherReadersNorWritersWaiting) {
  auto reporter = client();
  auto worker = client();
  ASSERT_TRUE(Save(*worker, true, Header(5, 10, 1), Lines({{100, 1000, 1, 5}})).ok());

  std::atomic<bool> reportDone{false};
  std::atomic<int> othersFinishedFirst{0};
  Reply report;
  releaseLongRead = false;
  std::thread t([&] {
    report = AppServerApi(*reporter).execProcQuery(QStringLiteral("test.longread"), QStringLiteral("n=1000"));
    reportDone = true;
  });
  // the report is under way once its connection is busy for a moment
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_FALSE(reportDone) << "the report is too short to show anything";
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(Save(*worker, true, Header(5, 10, 1), Lines({{100, 1000, 1, 5}})).ok());
    Reply r = AppServerApi(*worker).execQuery(QStringLiteral("SELECT count(*) FROM djindex"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    if (!reportDone) ++othersFinishedFirst;
  }
  releaseLongRead = true;
  t.join();
  ASSERT_TRUE(report.ok()) << report.error.toStdString();
  EXPECT_EQ(othersFinishedFirst, 5);
  // the report read its snapshot: the one line saved before it began
  EXPECT_EQ(ParamList(report.text).value(QStringLiteral("count")), QStringLiteral("1001"));
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100")), 6);
}

TEST_F(ConcurrencyTest, ConcurrentSavesGetUniqueIdsAndNumbersAndExactTotals) {
  const QStringList failures = SaveConcurrently(4, 250);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djindex WHERE djType = 5 AND dj_state = 2")), 1000);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(DISTINCT id) FROM djindex")), 1000);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(DISTINCT code) FROM djindex WHERE code <> ''")), 1000);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djList")), 1000);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM djList WHERE id NOT IN (SELECT id FROM djindex)")), 0);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100")), 1000);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT yftotal FROM baseWLDW WHERE id = 10")), 5000);
}

TEST_F(ConcurrencyTest, SixtyFourWritersAtOnceAllSucceed) {
  const QStringList failures = SaveConcurrently(64, 100);
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " failed, first: " << failures.value(0).toStdString();
  EXPECT_EQ(Number(QStringLiteral("SELECT count(DISTINCT code) FROM djindex WHERE djType = 5")), 6400);
  EXPECT_DOUBLE_EQ(Number(QStringLiteral("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100")), 6400);
}

}  // namespace tovrin::server::test
