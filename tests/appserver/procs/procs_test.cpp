// The procedure registry and the reading and system procedures in-process,
// and the demonstration account set.
#include "ProcsFixture.h"
#include "support/FixtureSql.h"
#include "appserver/ProcRegistry.h"
#include "appserver/demo/DemoData.h"

namespace tovrin::server::test {

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST_F(ProcsTest, RegistryKnowsTheMainRoadAndNamesWhatIsMissing) {
  for (const char* name : {"P_JXC_Get_Base", "PX_Get_TreeView", "PX_Get_Goods", "PX_Get_KM", "PX_Get_WLDW", "P_JXC_Get_Other",
                           "p_sys_Get_BillAutoCode", "p_sys_Up_Log", "PX_Up_ColConfigure", "P_JXC_DJ_GetDJIndex",
                           "P_JXC_DJ_GetDJList", "PX_Get_JYLC", "P_JXC_DJ_CopyRed", "p_sys_Get_purview",
                           "THJService.SaveToDB", "THJService.SaveToDraft"})
    EXPECT_TRUE(ProcRegistry::instance().contains(QString::fromLatin1(name).toUpper())) << name;
  Reply r = AppServerApi(*admin_).execProcQuery(QStringLiteral("P_JXC_Get_Nothing"), {});
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QStringLiteral("P_JXC_Get_Nothing")));
  r = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"), QStringLiteral("isRed=-1"));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QStringLiteral("billid"))) << r.error.toStdString();
  r = AppServerApi(*admin_).execProcQuery(QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=XX_"));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(QStringLiteral("XX_")));
}

TEST_F(ProcsTest, BaseListsFollowTheOperatorsRestrictions) {
  tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO baseCKPurview(id, czy_id, isbj) VALUES(2, 2, 0)"));
  auto clerk = login(QStringLiteral("2"));
  auto ck = Proc(*clerk, QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=CK_\r\nckStr=;czy_id=2"));
  ASSERT_EQ(ck->recordCount(), 1);
  EXPECT_EQ(ck->fieldByName(QStringLiteral("ck_ckqm")).asString(), Q("总仓"));
  EXPECT_EQ(Proc(*admin_, QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=CK_"))->recordCount(), 2);
  auto zy = Proc(*admin_, QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=ZY_"));
  EXPECT_EQ(zy->recordCount(), 2);
  EXPECT_GE(zy->fieldIndex(QStringLiteral("zy_zybmid")), 0);
  auto sp = Proc(*admin_, QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=SP_\r\nGoodsStr=;czy_id=1"));
  ASSERT_EQ(sp->recordCount(), 2);
  EXPECT_EQ(sp->fieldByName(QStringLiteral("sp_spqm")).asString(), Q("测试商品"));
  auto dw = Proc(*admin_, QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=DW_"));
  EXPECT_EQ(dw->recordCount(), 2);
  // a list of partners holds no classes; the regions end with "其它地区" (0)
  tovrin::test::FixtureSql(*admin_, QStringLiteral("UPDATE baseWLDW SET sonnum = 1 WHERE id = (SELECT min(id) FROM baseWLDW)"));
  EXPECT_EQ(Proc(*admin_, QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=DW_\r\nwldwStr=;czy_id=1;Other=1;isList=1"))
                ->recordCount(),
            1);
  tovrin::test::FixtureSql(*admin_, QStringLiteral("INSERT INTO baseDQ(id, code, fullname, par_id, par_jl, sonnum) VALUES(7, "
                                                   "'02', '华南', 0, '7,', 0), (8, '01', '华北', 0, '8,', 0)"));
  auto dq = Proc(*admin_, QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=DQ_"));
  ASSERT_EQ(dq->recordCount(), 3);
  QStringList names;
  for (dq->first(); !dq->eof(); dq->next()) names << dq->fieldByName(QStringLiteral("dq_dqqm")).asString();
  EXPECT_EQ(names, (QStringList{Q("华北"), Q("华南"), Q("其它地区")}));
}

TEST_F(ProcsTest, GoodsPickerFindsByTextAndBarcode) {
  // typed text travels escaped and matches as text, never as SQL
  auto all = Proc(*admin_, QStringLiteral("PX_Get_Goods"),
                     QStringLiteral("QueryType=XZSPALL\r\nFilter=;djtype=5\r\ngoodsStr=;isstop=0;czy_id=1;allfilter=%1\r\nckStr=;id=1")
                         .arg(escapeValue(Q("批次"))));
  ASSERT_EQ(all->recordCount(), 1);
  EXPECT_EQ(all->fieldByName(QStringLiteral("goodsid")).asInteger(), 101);
  EXPECT_EQ(Proc(*admin_, QStringLiteral("PX_Get_Goods"),
                 QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;allfilter=%1").arg(escapeValue(QStringLiteral("x' OR 1=1 --;"))))
                ->recordCount(),
            0);
  // the carton's barcode finds the goods; the detail record takes the carton
  auto byCode = Proc(*admin_, QStringLiteral("PX_Get_Goods"), QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;barcode=BOX100"));
  ASSERT_EQ(byCode->recordCount(), 1);
  auto detail = Proc(*admin_, QStringLiteral("PX_Get_Goods"),
                        QStringLiteral("QueryType=XZSP\r\nFilter=;djtype=5;Barcode=BOX100\r\ngoodsStr=;id=100\r\nckStr=;id=1"));
  ASSERT_EQ(detail->recordCount(), 1);
  EXPECT_EQ(detail->fieldByName(QStringLiteral("unitid")).asInteger(), 1001);
  EXPECT_DOUBLE_EQ(detail->fieldByName(QStringLiteral("rate")).asFloat(), 10);
}

// The picker's stock columns from the stock table and the open orders: real
// stock, average cost, virtual stock (open remainders of purchase orders
// in, of sales orders out, each line at its own warehouse or its header's)
// and the quantity in all units.
TEST_F(ProcsTest, GoodsPickerSumsStockAndOpenOrders) {
  AppServerApi api(*admin_);
  for (const char* sql :
       {"INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, Qty, price, Total) VALUES(100, 1, 0, 20, 4, 80), "
        "(100, 1, 0, 7, 4, 28), (100, 2, 0, 5, 4, 20)",
        "INSERT INTO djindex(id, code, date, djType, dj_state, IntoStock_id, isred, isOver) VALUES(501, 'JD1', '2026-01-05', 8, 2, 1, 0, 0), "
        "(502, 'XD1', '2026-01-05', 4, 2, 1, 0, 0), (503, 'JD2', '2026-01-05', 8, 2, 1, 0, 1), (504, 'JD3', '2026-01-05', 8, 2, 1, 1, 0), "
        "(505, 'JD4', '2026-01-05', 8, 1, 1, 0, 0)",
        "INSERT INTO djList(id, rowno, goodsid, IntoStock_id, BaseQty, toBaseQty) VALUES(501, 1, 100, 0, 10, 4), "
        "(502, 1, 100, 2, 3, 0), (503, 1, 100, 0, 100, 0), (504, 1, 100, 0, 100, 0), (505, 1, 100, 0, 100, 0), "
        "(501, 2, 100, 0, 2, 5)"})
    tovrin::test::FixtureSql(*admin_, QString::fromUtf8(sql));
  struct Case {
    const char* warehouse;
    double qty, total, virtualQty;
    const char* units;
  };
  for (const Case& k : {Case{";id=1", 27, 108, 33, "2箱7个"}, Case{";id=2", 5, 20, 2, "5个"}, Case{"", 32, 128, 35, "3箱2个"}}) {
    auto list = Proc(*admin_, QStringLiteral("PX_Get_Goods"),
                     QStringLiteral("QueryType=XZSPALL\r\ngoodsStr=;isList=1\r\nckStr=%1").arg(QLatin1String(k.warehouse)));
    ASSERT_TRUE(list->locate(QStringLiteral("goodsid"), {int64_t(100)})) << k.warehouse;
    EXPECT_DOUBLE_EQ(list->fieldByName(QStringLiteral("stockQty")).asFloat(), k.qty) << k.warehouse;
    EXPECT_DOUBLE_EQ(list->fieldByName(QStringLiteral("stockTotal")).asFloat(), k.total) << k.warehouse;
    EXPECT_DOUBLE_EQ(list->fieldByName(QStringLiteral("stockprice")).asFloat(), 4) << k.warehouse;
    EXPECT_DOUBLE_EQ(list->fieldByName(QStringLiteral("xnkcQty")).asFloat(), k.virtualQty) << k.warehouse;
    EXPECT_EQ(list->fieldByName(QStringLiteral("fzqty")).asString(), QString::fromUtf8(k.units)) << k.warehouse;
    // the goods without stock: zeros and its quantity in its one unit
    ASSERT_TRUE(list->locate(QStringLiteral("goodsid"), {int64_t(101)}));
    EXPECT_DOUBLE_EQ(list->fieldByName(QStringLiteral("stockQty")).asFloat(), 0);
    EXPECT_EQ(list->fieldByName(QStringLiteral("fzqty")).asString(), QStringLiteral("0瓶"));
  }
}

TEST_F(ProcsTest, BillNumbersCountPerTypeAndDay) {
  Reply a = AppServerApi(*admin_).execProc(QStringLiteral("p_sys_Get_BillAutoCode"),
                                           QStringLiteral("BillType=5\r\nBillDate=2026-03-04\r\njiqiid=7"));
  Reply b = AppServerApi(*admin_).execProc(QStringLiteral("p_sys_Get_BillAutoCode"),
                                           QStringLiteral("BillType=5\r\nBillDate=2026-03-04\r\njiqiid=7"));
  Reply c = AppServerApi(*admin_).execProc(QStringLiteral("p_sys_Get_BillAutoCode"),
                                           QStringLiteral("BillType=5\r\nBillDate=2026-03-05"));
  ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << a.error.toStdString();
  EXPECT_EQ(ParamList(a.text).value(QStringLiteral("BillNo")), QStringLiteral("1"));
  EXPECT_EQ(ParamList(b.text).value(QStringLiteral("BillNo")), QStringLiteral("2"));
  EXPECT_EQ(ParamList(c.text).value(QStringLiteral("BillNo")), QStringLiteral("1"));
  EXPECT_EQ(ParamList(b.text).escaped(QStringLiteral("BillCode")), QStringLiteral("JH-20260304-0002"));
  EXPECT_EQ(ParamList(b.text).value(QStringLiteral("BillType")), QStringLiteral("5"));  // the input comes back too
  EXPECT_EQ(ParamList(b.text).value(QStringLiteral("MaxNo")), QStringLiteral("2"));

  // numbers taken at saving: two workstations drawing the same number get two numbers
  AppServerApi(*admin_).execUpdate(QStringLiteral("UPDATE sysData SET sysValue = 2 WHERE id = 208042002"));
  auto draw = [&] {
    Reply d = AppServerApi(*admin_).execProc(QStringLiteral("p_sys_Get_BillAutoCode"),
                                             QStringLiteral("BillType=5\r\nBillDate=2026-01-10"));
    return ParamList(d.text).escaped(QStringLiteral("BillCode"));
  };
  const QString first = draw(), second = draw();
  EXPECT_EQ(first, second);
  Reply x = Save(*admin_, false, Header(5, 10, 1, 0, QStringLiteral("code=") + first), Lines({{100, 1000, 1, 5}}));
  Reply y = Save(*admin_, false, Header(5, 10, 1, 0, QStringLiteral("code=") + second), Lines({{100, 1000, 1, 5}}));
  ASSERT_TRUE(x.ok() && y.ok());
  auto codes = Query(QStringLiteral("SELECT code FROM djindex ORDER BY id"));
  ASSERT_EQ(codes->recordCount(), 2);
  const QString c1 = codes->field(0).asString();
  codes->next();
  EXPECT_EQ(c1, first);
  EXPECT_NE(codes->field(0).asString(), first);
  EXPECT_EQ(draw(), QStringLiteral("JH-20260110-0003"));
}

// Requests that name nothing valid are refused with a clear text instead of
// answering with every document, the cash accounts or today's number.
TEST_F(ProcsTest, BadRequestsAreRefusedByName) {
  ASSERT_TRUE(Save(*admin_, false, Header(5, 10, 1), Lines({{100, 1000, 1, 5}})).ok());
  struct Case {
    const char* proc;
    const char* params;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"P_JXC_DJ_GetDJIndex", "id=0", "单据ID[0]不正确，不能读取单据！"},
      {"P_JXC_DJ_GetDJIndex", "id=-3", "单据ID[-3]不正确，不能读取单据！"},
      {"P_JXC_DJ_GetDJIndex", "id=abc\r\nzyStr=;czy_id=1", "单据ID[abc]不正确，不能读取单据！"},
      {"PX_Get_KM", "QueryType=\r\nkmStr=;czy_id=1", "PX_Get_KM没有指定查询类型！"},
      {"PX_Get_KM", "QueryType=资产清单\r\nkmStr=;czy_id=1", "PX_Get_KM不支持查询类型[资产清单]"},
      {"p_sys_Get_BillAutoCode", "BillType=5\r\nBillDate=2026-13-45", "单据日期[2026-13-45]不正确，不能取单据编号！"},
      {"p_sys_Get_BillAutoCode", "BillType=5\r\nBillDate=2026-02-30", "单据日期[2026-02-30]不正确，不能取单据编号！"},
  };
  const QString counters = QStringLiteral("SELECT sum(DayMaxNo) FROM sysbillNo");
  const double drawn = Number(counters);
  for (const Case& c : cases) {
    const QString params = Q(c.params);
    Reply r = QString::fromLatin1(c.proc).startsWith(QLatin1String("p_sys"))
                  ? AppServerApi(*admin_).execProc(QLatin1String(c.proc), params)
                  : AppServerApi(*admin_).execProcQuery(QLatin1String(c.proc), params);
    EXPECT_FALSE(r.ok()) << c.proc << " " << c.params;
    EXPECT_EQ(r.error, Q(c.error)) << c.proc << " " << c.params;
  }
  EXPECT_EQ(Number(counters), drawn);  // no number used up
  // the valid forms still answer
  EXPECT_EQ(Proc(*admin_, QStringLiteral("PX_Get_KM"), Q("QueryType=付款账户\r\nkmStr=;czy_id=1"))->recordCount(), 1);
}

TEST_F(ProcsTest, LogLayoutsAndRights) {
  auto clerk = login(QStringLiteral("2"));
  ParamList log;
  log.setEscaped(QStringLiteral("logUserName"), Q("张丽"));
  log.setValue(QStringLiteral("logUserId"), QStringLiteral("1"));  // claimed: the session's operator is written
  log.setValue(QStringLiteral("logMsgType"), QStringLiteral("1"));
  log.setEscaped(QStringLiteral("logMsgCont"), Q("打开窗口[进货单;=]"));
  ASSERT_TRUE(AppServerApi(*clerk).execProc(QStringLiteral("p_sys_Up_Log"), log.text()).ok());
  auto l = Query(QStringLiteral("SELECT logUserId, logMsgCont FROM syslog"));
  ASSERT_EQ(l->recordCount(), 1);
  EXPECT_EQ(l->field(0).asInteger(), 2);
  EXPECT_EQ(l->field(1).asString(), Q("打开窗口[进货单;=]"));

  ParamList col;
  col.setValue(QStringLiteral("UserId"), QStringLiteral("2"));
  col.setEscaped(QStringLiteral("KeyName"), Q("进货单"));
  col.setEscaped(QStringLiteral("Config"), QStringLiteral("[a]\r\nw=1"));
  ASSERT_TRUE(AppServerApi(*clerk).execProc(QStringLiteral("PX_Up_ColConfigure"), col.text()).ok());
  col.setEscaped(QStringLiteral("Config"), QStringLiteral("[a]\r\nw=2"));
  ASSERT_TRUE(AppServerApi(*clerk).execProc(QStringLiteral("PX_Up_ColConfigure"), col.text()).ok());
  auto cc = Query(QStringLiteral("SELECT Config FROM sysColConfigure WHERE UserId = 2"));
  ASSERT_EQ(cc->recordCount(), 1);
  EXPECT_EQ(cc->field(0).asString(), QStringLiteral("[a]\r\nw=2"));
  col.setValue(QStringLiteral("UserId"), QStringLiteral("1"));
  EXPECT_FALSE(AppServerApi(*clerk).execProc(QStringLiteral("PX_Up_ColConfigure"), col.text()).ok());

  auto pv = Proc(*clerk, QStringLiteral("p_sys_Get_purview"), QStringLiteral("userid=2\r\nczyid=2"));
  EXPECT_EQ(pv->recordCount(), 2);
  EXPECT_GE(pv->fieldIndex(QStringLiteral("hide")), 0);
  Reply other;
  Proc(*clerk, QStringLiteral("p_sys_Get_purview"), QStringLiteral("userid=1"), &other);
  EXPECT_FALSE(other.ok());
}

// Every request that wrote leaves one line of its own in the operation log,
// in its transaction: reads, refused writes and the client's own log lines
// leave none.
TEST_F(ProcsTest, WritesLeaveTheirLineInTheOperationLog) {
  auto clerk = login(QStringLiteral("2"));
  AppServerApi api(*clerk);
  const QString lines = QStringLiteral("SELECT logUserId, logMsgType, logMsgCont FROM syslog ORDER BY logId");
  ASSERT_TRUE(api.execQuery(QStringLiteral("SELECT count(*) FROM djindex")).ok());
  ParamList log;
  log.setValue(QStringLiteral("logMsgType"), QStringLiteral("0"));
  log.setEscaped(QStringLiteral("logMsgCont"), Q("打开窗口[进货单]"));
  ASSERT_TRUE(api.execProc(QStringLiteral("p_sys_Up_Log"), log.text()).ok());
  ParamList col;
  col.setValue(QStringLiteral("UserId"), QStringLiteral("2"));
  col.setEscaped(QStringLiteral("KeyName"), Q("进货单"));
  col.setEscaped(QStringLiteral("Config"), QStringLiteral("[a]"));
  ASSERT_TRUE(api.execProc(QStringLiteral("PX_Up_ColConfigure"), col.text()).ok());
  col.setValue(QStringLiteral("UserId"), QStringLiteral("1"));  // refused: rolled back with its line
  EXPECT_FALSE(api.execProc(QStringLiteral("PX_Up_ColConfigure"), col.text()).ok());
  ASSERT_TRUE(api.execUpdate(QStringLiteral("insert into baseKuCunChaXun(mokuaileixing, name, czy_id) values(1, 'g', 2)")).ok());
  EXPECT_FALSE(api.execUpdate(QStringLiteral("UPDATE sysuser SET yxqdate = '' WHERE id = 2")).ok());
  auto l = Query(lines);
  ASSERT_EQ(l->recordCount(), 3);
  const char* expected[] = {"打开窗口[进货单]", "执行存储过程[PX_Up_ColConfigure]",
                            "修改数据[insert into baseKuCunChaXun(mokuaileixing, name, czy_id) values(1, 'g', 2)]"};
  int row = 0;
  for (l->first(); !l->eof(); l->next(), ++row) {
    EXPECT_EQ(l->field(0).asInteger(), 2);
    EXPECT_EQ(l->field(2).asString(), Q(expected[row]));
    EXPECT_EQ(l->field(1).asString(), row == 0 ? QStringLiteral("0") : QStringLiteral("3"));
  }
}

TEST_F(ProcsTest, NavigationAndHistory) {
  std::vector<qint64> ids;
  for (int i = 0; i < 3; ++i) {
    Reply r = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
    ASSERT_TRUE(r.ok());
    ids.push_back(r.result);
  }
  auto step = [&](const char* q, qint64 from) {
    auto ds = Proc(*admin_, QStringLiteral("PX_Get_JYLC"),
                      QStringLiteral("dj_state=2\r\nQueryType=%1\r\nfilter=;billid=%2\r\nwldwStr=;czy_id=1\r\ndjStr=(5)\r\n"
                                     "BeginDate=1999-01-01\r\nEndDate=9999-01-01")
                          .arg(QLatin1String(q))
                          .arg(from));
    return ds->recordCount() == 1 ? ds->fieldByName(QStringLiteral("id")).asInteger() : -1;
  };
  EXPECT_EQ(step("LastBill", 0), ids[2]);
  EXPECT_EQ(step("NextBill", ids[0]), ids[1]);
  EXPECT_EQ(step("PriorBill", 99999999), ids[2]);
  EXPECT_EQ(step("PriorBill", ids[0]), -1);
  auto h = Proc(*admin_, QStringLiteral("PX_Get_JYLC"),
                   QStringLiteral("QueryType=\r\nwldwStr=;czy_id=1;id=10\r\nBeginDate=1999-01-01\r\nEndDate=9999-01-01"));
  EXPECT_EQ(h->recordCount(), 3);
}

// The demonstration set: generated through the document service, consistent.
TEST(DemoData, BuildsAConsistentAccountSetToLogInTo) {
  const QString dir = tovrin::test::freshDir(QStringLiteral("demo"));
  auto core = std::make_shared<ServerCore>(dir, ProcsCheapSettings());
  ASSERT_TRUE(HasDemoDataBuilder());
  QString e;
  ASSERT_TRUE(core->createProfile(QStringLiteral("demo"), Q("演示账套"), true, &e)) << e.toStdString();
  InProcessServer s(core);
  AppServerApi api(s);
  ASSERT_TRUE(api.initDataBase(QStringLiteral("demo")).ok());
  Reply r = api.login(QStringLiteral("UserId=2\r\nPassword="));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  auto count = [&](const QString& sql) {
    Reply q = api.execQuery(sql);
    EXPECT_TRUE(q.ok()) << q.error.toStdString() << sql.toStdString();
    DataSet ds;
    ds.loadFromPacket(q.packet);
    return ds.field(0).asFloat();
  };
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM basegoods WHERE sonnum = 0")), demo::kGoodsCount);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM baseWLDW WHERE sonnum = 0")), demo::kPartnerCount);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM baseCK")), demo::kWarehouseCount);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM baseBM")), demo::kDepartmentCount);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM baseZY")), demo::kEmployeeCount);
  EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM basegoods WHERE isPici = 1")), 0);
  EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM djindex WHERE dj_state = 2")), 36);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM djindex WHERE dj_state = 1")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sysdjb")), 73);
  // prices of a small trading business, not of a generator gone wrong
  EXPECT_LT(count(QStringLiteral("SELECT max(lsprice) FROM basegoods")), 100000);
  EXPECT_LT(count(QStringLiteral("SELECT max(price) FROM djList")), 100000);
  // the configuration reads of the client's loader after login
  const QString advance = Q("SELECT dbo.fnGetInterfaceKMID('预付账款') as yufukm_id ");
  for (const QString& sql : {QStringLiteral(" SELECT * FROM sysData "), QStringLiteral(" SELECT * FROM sysConf "),
                             QStringLiteral("SELECT * FROM baseFieldNames"), QStringLiteral("SELECT * FROM sysdjb"), advance,
                             QStringLiteral("SELECT TOP 1 id  FROM baseCuXiao WHERE isStop = 0"),
                             QStringLiteral("SELECT TOP 1 a.id FROM djIndex AS a WHERE a.dj_state = 2 AND a.djType = 71")}) {
    Reply q = api.execQuery(sql);
    EXPECT_TRUE(q.ok()) << sql.toStdString() << ": " << q.error.toStdString();
  }
  EXPECT_EQ(count(advance), 14);
  // the stock is what the ledger says it is
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM baseGoodsStock AS s WHERE abs(s.Qty - (SELECT sum(f.qty) FROM "
                                 "baseGoodsFlow AS f WHERE f.kind = '' AND f.goodsid = s.goodsid AND f.stockid = s.stockid AND "
                                 "f.goodspc = s.goodspc)) > 1e-6")),
            0);
  // class trees, accounts, partners and the stock side panel over the generated data
  auto rows = [&](const QString& proc, const QString& params) {
    Reply q = api.execProcQuery(proc, params);
    EXPECT_TRUE(q.ok()) << proc.toStdString() << ": " << q.error.toStdString();
    auto ds = std::make_unique<DataSet>();
    if (q.ok()) ds->loadFromPacket(q.packet);
    return ds;
  };
  auto tree = rows(QStringLiteral("PX_Get_TreeView"), QStringLiteral("QueryType=SP"));
  EXPECT_EQ(tree->recordCount(), 15);
  for (const char* f : {"fullname", "leveal", "id", "par_jl"}) EXPECT_GE(tree->fieldIndex(QLatin1String(f)), 0) << f;
  EXPECT_EQ(rows(QStringLiteral("PX_Get_KM"), Q("QueryType=付款账户\r\nkmStr=;czy_id=2"))->recordCount(), 3);
  EXPECT_EQ(rows(QStringLiteral("PX_Get_WLDW"), QStringLiteral("QueryType=WLDWselect\r\nwldwStr=;isstop=0;czy_id=2"))->recordCount(),
            demo::kPartnerCount);
  auto side = rows(QStringLiteral("P_JXC_Get_Other"), QStringLiteral("QueryType=SPCKFBLIST\r\nGoodsStr=;czy_id=2;id=102;issub=1"));
  ASSERT_EQ(side->recordCount(), 1);
  EXPECT_GT(side->fieldByName(QStringLiteral("Qty")).asFloat(), 0);
  auto classGoods = rows(QStringLiteral("PX_Get_Goods"), QStringLiteral("QueryType=SP\r\ngoodsStr=;czy_id=2;isstop=0;isList=1;par_id=1"));
  EXPECT_EQ(classGoods->recordCount(), 40);  // two sub-classes of 20 below the first class
  // the clerk's lists leave the returns warehouse out; the clerk may post sales but not receipts
  DataSet ck;
  ck.loadFromPacket(api.execProcQuery(QStringLiteral("P_JXC_Get_Base"), QStringLiteral("QueryType=CK_")).packet);
  EXPECT_EQ(ck.recordCount(), 2);
  DataSet pv;
  pv.loadFromPacket(api.execProcQuery(QStringLiteral("p_sys_Get_purview"), QStringLiteral("userid=2")).packet);
  EXPECT_TRUE(pv.locate(QStringLiteral("code"), {Value(QStringLiteral("200901"))}));
  EXPECT_FALSE(pv.locate(QStringLiteral("code"), {Value(QStringLiteral("200401"))}));
}

}  // namespace tovrin::server::test
