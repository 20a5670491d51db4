// The tovrin-appserver program killed (SIGKILL) while clients save
// documents: after a restart no document is half there, none is there twice,
// every acknowledged one is, and saves whose answer was lost, sent again
// under their request key, are taken once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "ServerProgram.h"
#include "link/AppServer.h"
#include "link/RemoteServer.h"
#include "platform/data/DataSet.h"
#include "support/TestSupport.h"

namespace tovrin::server::test {

namespace {

constexpr int kLines = 20;

QByteArray ReceiptLines() {
  DataSet ds;
  for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"})
    ds.addFieldDef(QLatin1String(f), FieldType::String, 30);
  ds.createDataSet();
  for (int i = 0; i < kLines; ++i) ds.appendRecord({"100", "1000", "1", "5", "5", "5"});
  return ds.toPacket();
}

Reply SaveReceipt(AppServerApi& api, const QByteArray& lines, const QString& key) {
  return api.execService("THJService", "SaveToDB",
                         "date=2026-01-10\r\ndjType=5\r\nwldw_id=10\r\nIntoStock_id=1\r\nOldBillid=0\r\nRequestKey=" + key,
                         {Value::packet(lines), Value(), Value()});
}

bool Login(link::RemoteServer& c, uint16_t port) {
  if (!c.connect("127.0.0.1", port)) return false;
  AppServerApi api(c);
  return api.initDataBase("acc").ok() && api.login("UserId=1\r\nPassword=").ok();
}

}  // namespace

TEST(AppServerCrash, KilledWhileSavingLeavesWholeDocumentsOnce) {
  if (!QFileInfo::exists(ServerProgram())) GTEST_SKIP() << "tovrin-appserver not built";
  const QString dir = tovrin::test::freshDir(QStringLiteral("appserver_crash"));
  const QString data = dir + QStringLiteral("/data");
  QFile pw(dir + QStringLiteral("/server.pw"));  // the server's password for making the set
  ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
  pw.write("server-pass-1\n");
  pw.close();
  const uint16_t port = FreePort();
  QProcess server;
  auto start = [&] {
    server.start(ServerProgram(), {"--listen", "127.0.0.1", "--port", QString::number(port), "--data", data,
                                   "--server-password-file", pw.fileName()});
    return server.waitForReadyRead(10000);
  };
  ASSERT_TRUE(start());
  {
    link::RemoteServer c;
    ASSERT_TRUE(c.connect("127.0.0.1", port)) << c.lastError().toStdString();
    ASSERT_TRUE(AppServerApi(c).createProfile("profileName=acc\r\nServerPassword=server-pass-1").ok());
  }
  server.terminate();
  ASSERT_TRUE(server.waitForFinished(10000));
  {  // a warehouse, a supplier, a goods and the receipt type
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/acc.db").toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    sqlite3_exec(db,
                 "INSERT INTO baseCK(id, code, fullname, name) VALUES(1, 'CK01', '总仓', '总仓');"
                 "INSERT INTO baseWLDW(id, code, fullname, name, type) VALUES(10, 'DW10', '供应商', '供应商', 1);"
                 "INSERT INTO basegoods(id, code, fullname, name, unit, CostPrice) VALUES(100, 'SP100', '商品', '商品', '个', 4);"
                 "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES(1000, 100, '个', 1, 0);"
                 "INSERT INTO sysdjb(id, name, module, NumHead, inputnum) VALUES(5, '进货单', '2004', 'JH-', 1);",
                 nullptr, nullptr, &err);
    EXPECT_EQ(err, nullptr) << err;
    sqlite3_free(err);
    sqlite3_close(db);
  }

  const QByteArray lines = ReceiptLines();
  std::mutex m;
  std::set<QString> sent, acknowledged;
  for (int round = 0; round < 8; ++round) {
    ASSERT_TRUE(start());
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t)
      clients.emplace_back([&, t] {
        link::RemoteServer c;
        if (!Login(c, port)) return;
        AppServerApi api(c);
        for (int n = 0; n < 100000 && !killed; ++n) {
          const QString key = QStringLiteral("r%1-c%2-n%3").arg(round).arg(t).arg(n);
          {
            std::lock_guard<std::mutex> lock(m);
            sent.insert(key);
          }
          if (!SaveReceipt(api, lines, key).ok()) break;
          std::lock_guard<std::mutex> lock(m);
          acknowledged.insert(key);
        }
      });
    // the kill falls amid saves: a few of this round are answered first,
    // however slow the machine is
    const size_t before = [&] {
      std::lock_guard<std::mutex> lock(m);
      return acknowledged.size();
    }();
    for (int waited = 0; waited < 15000; waited += 10) {
      {
        std::lock_guard<std::mutex> lock(m);
        if (acknowledged.size() >= before + 8) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60 * round));
    ::kill(pid_t(server.processId()), SIGKILL);
    ASSERT_TRUE(server.waitForFinished(10000));
    killed = true;
    for (auto& c : clients) c.join();
  }

  ASSERT_TRUE(start());
  link::RemoteServer c;
  ASSERT_TRUE(Login(c, port));
  AppServerApi api(c);
  auto number = [&](const char* sql) {
    Reply r = api.execQuery(QString::fromUtf8(sql));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    DataSet ds;
    if (r.ok()) ds.loadFromPacket(r.packet);
    return ds.isEmpty() ? -1.0 : ds.field(0).asFloat();
  };
  const double stored = number("SELECT count(*) FROM djindex");
  EXPECT_GE(stored, double(acknowledged.size()));
  EXPECT_LE(stored, double(sent.size()));
  // the saves whose answer was lost, again: each is taken once
  for (const QString& key : sent)
    if (!acknowledged.count(key)) EXPECT_TRUE(SaveReceipt(api, lines, key).ok()) << key.toStdString();
  std::printf("%zu saves acknowledged, %zu sent again after 8 kills\n", acknowledged.size(), sent.size() - acknowledged.size());
  EXPECT_GT(acknowledged.size(), size_t(50));
  EXPECT_EQ(number("SELECT count(*) FROM djindex"), double(sent.size()));
  EXPECT_EQ(number("SELECT count(*) FROM djindex AS d WHERE (SELECT count(*) FROM djList AS l WHERE l.id = d.id) <> 20"), 0);
  EXPECT_EQ(number("SELECT count(*) FROM djList WHERE id NOT IN (SELECT id FROM djindex)"), 0);
  EXPECT_EQ(number("SELECT count(*) - count(DISTINCT code) FROM djindex"), 0);
  EXPECT_EQ(number("SELECT sum(Qty) FROM baseGoodsStock WHERE goodsid = 100"), double(sent.size() * kLines));
  server.terminate();
  server.waitForFinished(10000);
}

}  // namespace tovrin::server::test
