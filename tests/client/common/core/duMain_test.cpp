// The data module's request wrappers against a scripted server.
#include <gtest/gtest.h>

#include <QTest>

#include "FakeAppServer.h"
#include "common/Error.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

QString raisedText(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.message();
  }
  return QString();
}

}  // namespace

TEST(DataModule, ExecProcSetsOperatorAndTakesOutputParameters) {
  FakeSession s("7");
  s.fake().script("ExecProc", "p_base_Up_Goods", Ok("id=42\r\nmsg=ok", {}, 42));
  ParamList p;
  p.setValue("name", "x");
  EXPECT_EQ(dmMain().ExecProc("p_base_Up_Goods", p), 42);
  ASSERT_EQ(s.fake().calls().size(), 1u);
  EXPECT_EQ(s.fake().calls()[0].params, "name=x\r\nczy_id=7");
  EXPECT_EQ(p.text(), "id=42\r\nmsg=ok");
  EXPECT_EQ(s.fake().echoCount(), 1);  // one echo before the request
}

TEST(DataModule, ExecProcRaisesOnlyWhenAsked) {
  FakeSession s;
  s.fake().script("ExecProc", "p_x", Fail("单据已经存在"));
  ParamList p;
  EXPECT_EQ(raisedText([&] { dmMain().ExecProc("p_x", p, true); }), "单据已经存在");
  EXPECT_EQ(dmMain().ExecProc("p_x", p, false), -1);
  EXPECT_FALSE(dmMain().Busy());
}

TEST(DataModule, ExecProcQueryLoadsPacketAndCopiesOneRow) {
  FakeSession s("3");
  s.fake().script("ExecProcQuery", "P_JXC_DJ_GetDJIndex",
                  Ok("id=9\r\nzyStr=;czy_id=3", Rows({"id", "code", "summery"}, {{"9", "JH-001", "备注"}})));
  ParamList p;
  p.setValue("id", "9");
  DataSet ds;
  dmMain().ExecProcQuery("P_JXC_DJ_GetDJIndex", p, ds);
  EXPECT_EQ(s.fake().calls()[0].params, "id=9\r\nczy_id=3");
  EXPECT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(p.value("zyStr"), ";czy_id=3");  // the returned text replaced the list
  EXPECT_EQ(p.value("code"), "JH-001");      // and the one row was copied in
  EXPECT_EQ(p.value("summery"), "备注");

  // several rows: nothing copied
  s.fake().script("ExecProcQuery", "P_JXC_DJ_GetDJList", Ok("id=9", Rows({"goodsid"}, {{"1"}, {"2"}})));
  ParamList lines;
  DataSet rows;
  dmMain().ExecProcQuery("P_JXC_DJ_GetDJList", lines, rows);
  EXPECT_EQ(rows.recordCount(), 2);
  EXPECT_FALSE(lines.contains("goodsid"));
}

TEST(DataModule, ExecProcQueryErrorForms) {
  FakeSession s;
  s.fake().script("ExecProcQuery", "PX_Get_Goods", Fail("列名无效"));
  s.fake().script("ExecProcQuery", "PX_Get_KM", Ok("a=1"));  // no packet
  ParamList p;
  DataSet ds;
  EXPECT_EQ(raisedText([&] { dmMain().ExecProcQuery("PX_Get_Goods", p, ds); }), "ProcName:[PX_Get_Goods]Error:[列名无效]");
  EXPECT_EQ(raisedText([&] { dmMain().ExecProcQuery("PX_Get_KM", p, ds); }), "查询数据为空");
}

TEST(DataModule, ExecQueryAndExecUpdate) {
  FakeSession s;
  const QString sql = "SELECT * FROM baseCK";
  s.fake().script("ExecQuery", sql, Ok({}, Rows({"id"}, {{"1"}, {"2"}})));
  DataSet ds;
  dmMain().ExecQuery(sql, ds);
  EXPECT_EQ(ds.recordCount(), 2);
  EXPECT_EQ(ds.recNo(), 1);

  s.fake().script("ExecQuery", "bad", Fail("语法错误"));
  EXPECT_EQ(raisedText([&] { dmMain().ExecQuery("bad", ds); }), "语法错误");
  EXPECT_EQ(ds.recordCount(), 0);  // emptied before the request

  s.fake().script("ExecUpdate", "Update djindex set printNum = 1", Ok({}, {}, 1));
  EXPECT_EQ(dmMain().ExecUpdate("Update djindex set printNum = 1"), 1);
  s.fake().script("ExecUpdate", "Update x", Fail("约束冲突"));
  EXPECT_EQ(raisedText([&] { dmMain().ExecUpdate("Update x"); }), "约束冲突");
  const size_t before = s.fake().requests.size();
  EXPECT_FALSE(raisedText([&] { dmMain().ExecUpdate("  \r\n "); }).isEmpty());
  EXPECT_EQ(s.fake().requests.size(), before);  // a blank statement is not sent
}

TEST(DataModule, ExecServiceSendsThreePacketsInOrder) {
  FakeSession s("2");
  s.fake().script("ExecService", "THJService", Ok("id=77\r\ncode=JH-9", {}, 77));
  ParamList p;
  p.setValue("djType", "5");
  const Value lines = Value::packet("L"), accounts = Value::packet("A");
  EXPECT_EQ(dmMain().ExecService("THJService", "SaveToDB", p, lines, accounts, Value()), 77);
  const link::Request r = s.fake().calls()[0];
  EXPECT_EQ(r.sub, "SaveToDB");
  EXPECT_EQ(r.params, "djType=5\r\nczy_id=2");
  ASSERT_EQ(r.data.size(), 3u);
  EXPECT_EQ(r.data[0], lines);
  EXPECT_EQ(r.data[1], accounts);
  EXPECT_TRUE(r.data[2].isNull());
  EXPECT_EQ(p.value("code"), "JH-9");

  s.fake().script("ExecService", "THJService", Fail("库存不足"));
  EXPECT_EQ(raisedText([&] { dmMain().ExecService("THJService", "SaveToDraft", p); }), "库存不足");
  EXPECT_FALSE(raisedText([&] { dmMain().ExecService("", "SaveToDB", p); }).isEmpty());
}

TEST(DataModule, NestedRequestIsRefusedAsBusy) {
  FakeSession s;
  QString nested;
  s.fake().handler = [&](const link::Request& r) {
    if (r.name == "outer") nested = raisedText([] { dmMain().ExecUpdate("inner"); });
    return Ok();
  };
  dmMain().ExecUpdate("outer");
  EXPECT_EQ(nested, kBusyText);
  EXPECT_FALSE(s.fake().callNames().contains("ExecUpdate:inner"));
  EXPECT_FALSE(dmMain().Busy());  // cleared after the outer request
}

TEST(DataModule, BusyFlagIsClearedWhenTheServerThrows) {
  FakeSession s;
  s.fake().handler = [](const link::Request&) -> link::Reply { throw Error("连接被重置"); };
  EXPECT_EQ(raisedText([] { dmMain().ExecUpdate("x"); }), "连接被重置");
  EXPECT_FALSE(dmMain().Busy());
}

TEST(DataModule, DisconnectedServerIsRefused) {
  FakeSession s;
  s.fake().up = false;
  ParamList p;
  DataSet ds;
  EXPECT_EQ(raisedText([&] { dmMain().ExecProc("p", p); }), kDisconnectedText);
  EXPECT_EQ(raisedText([&] { dmMain().ExecQuery("q", ds); }), kDisconnectedText);
  EXPECT_TRUE(s.fake().requests.empty());
  dmMain().Disconnect();
  EXPECT_EQ(raisedText([&] { dmMain().ExecUpdate("u"); }), kDisconnectedText);
}

// A failed echo used to make the call return quietly: a save then came back
// with id 0 and the form reported success. Every wrapper now raises.
TEST(DataModule, FailedEchoRaisesInsteadOfDoingNothing) {
  FakeSession s;
  s.fake().echoOk = false;
  ParamList p;
  DataSet ds;
  const std::vector<std::function<void()>> calls = {
      [&] { dmMain().ExecQuery("select 1", ds); },
      [&] { dmMain().ExecUpdate("update x set a = 1"); },
      [&] { dmMain().ExecProc("p", p, false); },
      [&] { dmMain().ExecProcQuery("P_JXC_DJ_GetDJIndex", p, ds); },
      [&] { dmMain().ExecService("THJService", "SaveToDB", p); },
  };
  for (const auto& call : calls) EXPECT_EQ(raisedText(call), kDisconnectedText);
  EXPECT_TRUE(s.fake().calls().empty());  // only the echoes went out
  EXPECT_FALSE(dmMain().Busy());
  s.fake().echoOk = true;  // the connection is back: requests go through again
  EXPECT_EQ(dmMain().ExecUpdate("update x set a = 1"), 0);
}

TEST(DataModule, RequestHookBracketsEveryRequest) {
  FakeSession s;
  QStringList events;
  dmMain().onRequest = [&](bool running) { events << (running ? "start" : "end"); };
  dmMain().ExecUpdate("a");
  s.fake().echoOk = false;
  raisedText([] { dmMain().ExecUpdate("b"); });
  EXPECT_EQ(events, (QStringList{"start", "end", "start", "end"}));
}

TEST(DataModule, ExitDebounceAndTimers) {
  FakeSession s;
  TdmMain& dm = dmMain();
  EXPECT_EQ(dm.ConnectionTimer().interval(), 30000);
  EXPECT_TRUE(dm.ConnectionTimer().isActive());
  EXPECT_EQ(dm.Timer1().interval(), 500);
  dm.ExitBusy = false;
  EXPECT_TRUE(dm.BeginExit());
  EXPECT_FALSE(dm.BeginExit());  // a second click while the flag is set is ignored
  EXPECT_TRUE(dm.Timer1().isActive());
  QTest::qWait(700);  // one tick of the 500 ms timer
  EXPECT_FALSE(dm.ExitBusy);
  EXPECT_FALSE(dm.Timer1().isActive());
}

TEST(DataModule, ConnectionTickReadsMessagesAndStamps) {
  FakeSession s;
  s.fake().echoText = "spUpdateDate=2026-01-02 10:00:00\r\nwldwUpdateDate=2026-01-01 09:00:00";
  s.fake().script("ExecQuery", TdmMain::MessageQuery("5"), Ok({}, Rows({"id", "msg"}, {{"1", "盘点"}})));
  QByteArray got;
  QObject ctx;
  QObject::connect(&dmMain(), &TdmMain::messagesRead, &ctx, [&](const QByteArray& p) { got = p; });
  dmMain().CheckConnectionTick();
  EXPECT_FALSE(got.isEmpty());
  EXPECT_EQ(dmMain().ServerStamps().goods, "2026-01-02 10:00:00");
  EXPECT_EQ(dmMain().ServerStamps().partners, "2026-01-01 09:00:00");

  // lost connection: the tick raises nothing
  s.fake().echoOk = false;
  EXPECT_NO_THROW(dmMain().CheckConnectionTick());
}

TEST(DataModule, ConnectionTickReadsStampsFromSysDataWhenTheEchoHasNone) {
  FakeSession s("5");
  EXPECT_EQ(TdmMain::MessageQuery("5"),
            " SELECT * FROM sysMessage WHERE isread = 0 AND (userid = 0 OR userid = 5) ORDER BY id ");
  s.fake().script("ExecQuery", TdmMain::StampQuery(),
                  Ok({}, Rows({"name", "sysValue"}, {{"spUpdateDate", "g7"}, {"wldwUpdateDate", "p3"}})));
  ChangeStamps seen;
  auto previous = dmMain().onStamps;
  dmMain().onStamps = [&](const ChangeStamps& st) { seen = st; };
  dmMain().CheckConnectionTick();
  dmMain().onStamps = previous;
  EXPECT_EQ(seen.goods, "g7");
  EXPECT_EQ(seen.partners, "p3");
  EXPECT_TRUE(s.fake().callNames().contains("ExecQuery:" + TdmMain::StampQuery()));
}
