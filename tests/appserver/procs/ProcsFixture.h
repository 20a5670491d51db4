#pragma once
// An in-process stand-in with a small account set of known figures: two
// warehouses, a supplier and a customer, a plain goods (base unit and a
// carton of 10) and a batch goods, a bank account, the administrator and a
// clerk who may only save purchase receipts as drafts.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "link/AppServer.h"
#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/LineSums.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "support/TestSupport.h"

namespace tovrin::server::test {

inline ServerSettings ProcsCheapSettings() {
  ServerSettings s;
  s.pwhashOpsLimit = 1;
  s.pwhashMemLimit = 8192;
  return s;
}

// A lines packet from rows of (field -> text).
inline QByteArray LinesPacket(const QStringList& fields, const std::vector<QStringList>& rows) {
  return TextRowsPacket(fields, rows);
}

// A server of `core` with `user` logged in to the account set "acc".
inline std::unique_ptr<IAppServer> LoginToAcc(const std::shared_ptr<ServerCore>& core, const QString& user = QStringLiteral("1")) {
  auto s = std::make_unique<InProcessServer>(core);
  AppServerApi api(*s);
  Reply r = api.initDataBase(QStringLiteral("acc"));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  r = api.login(QStringLiteral("UserId=%1\r\nPassword=").arg(user));
  EXPECT_TRUE(r.ok()) << r.error.toStdString();
  return s;
}

class ProcsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tovrin::test::freshDir(QStringLiteral("procs"));
    core_ = std::make_shared<ServerCore>(dir_, ProcsCheapSettings());
    QString e;
    ASSERT_TRUE(core_->createProfile(QStringLiteral("acc"), QStringLiteral("测试账套"), false, &e)) << e.toStdString();
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    const char* sql =
        "INSERT INTO baseCK(id, code, fullname, name) VALUES(1, 'CK01', '总仓', '总仓'), (2, 'CK02', '门店', '门店');"
        "INSERT INTO baseWLDW(id, code, fullname, name, type) VALUES(10, 'DW10', '供应商甲', '供应商甲', 1),"
        " (11, 'DW11', '客户乙', '客户乙', 2);"
        "INSERT INTO baseZY(id, code, fullname, name) VALUES(1, 'ZY1', '系统管理员', '系统管理员'), (2, 'ZY2', '张丽', '张丽');"
        "INSERT INTO basegoods(id, code, fullname, name, unit, BarCode, CostPrice) VALUES(100, 'SP100', '测试商品', '测试商品',"
        " '个', '6900000000100', 4);"
        "INSERT INTO basegoods(id, code, fullname, name, unit, isPici, costmode, yxqNum) VALUES(101, 'SP101', '批次商品',"
        " '批次商品', '瓶', 1, 1, 365);"
        "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid, Barcode) VALUES(1000, 100, '个', 1, 0, '6900000000100'),"
        " (1001, 100, '箱', 10, 1, 'BOX100'), (1010, 101, '瓶', 1, 0, '');"
        "INSERT INTO baseKM(id, code, fullname, name, kmtype) VALUES(3, '10102', '工商银行', '工商银行', 1);"
        "INSERT INTO sysdjb(id, name, module, NumHead, inputnum) VALUES(5, '进货单', '2004', 'JH-', 1),"
        " (1, '销售单', '2009', 'XS-', 1), (8, '进货订单', '2003', 'JD-', 1);"
        "INSERT INTO sysData(id, name, sysValue) VALUES(11, '系统使用负库存', 0), (208042001, '规则一', 1),"
        " (208042002, '规则二', 0), (208042003, '规则三', 2), (208042004, '规则四', 0);"
        "INSERT INTO sysuser(id, password) SELECT 2, password FROM sysuser WHERE id = 1;"
        "INSERT INTO syspurview(userid, code, isbj) VALUES(2, '2004', 1), (2, '200402', 1);";
    ASSERT_TRUE(Exec(db, QString::fromUtf8(sql), &e)) << e.toStdString();
    sqlite3_close(db);
    admin_ = login(QStringLiteral("1"));
  }

  // Whatever a test posted, reversed or deleted, the monthly line sums the
  // statistics read equal the sums of the lines.
  void TearDown() override {
    ProfileInfo p;
    if (!core_ || !core_->findProfile(QStringLiteral("acc"), &p)) return;
    QString e;
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    EXPECT_EQ(schema::LineSumDifferences(db, &e), 0) << "the line sums differ from the lines " << e.toStdString();
    sqlite3_close(db);
  }

  // Test data written straight into the account set.
  void ExecSql(const QString& sql) {
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    QString e;
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    EXPECT_TRUE(Exec(db, sql, &e)) << e.toStdString();
    sqlite3_close(db);
  }
  std::unique_ptr<IAppServer> login(const QString& user) { return LoginToAcc(core_, user); }

  // The header text of a document.
  static QString Header(int type, qint64 partner, qint64 into, qint64 old = 0, const QString& extra = {}) {
    ParamList p;
    p.setValue(QStringLiteral("date"), QStringLiteral("2026-01-10"));
    p.setValue(QStringLiteral("djType"), qint64(type));
    if (partner) p.setValue(QStringLiteral("wldw_id"), partner);
    if (type == 1 || type == 6) p.setValue(QStringLiteral("OutStock_id"), into);
    else if (into) p.setValue(QStringLiteral("IntoStock_id"), into);
    p.setValue(QStringLiteral("OldBillid"), old);
    ParamList e(extra);
    p.merge(e);
    return p.text();
  }

  // A line set: goodsid, unitid, qty, Price, Total (= taxTotalSum), s_orderid, orderid.
  struct Line {
    qint64 goods, unit;
    double qty, price;
    qint64 source = 0, orderid = 0;
    QString ph = {}, yxq = {};
  };
  static QByteArray Lines(const std::vector<Line>& lines) {
    std::vector<QStringList> rows;
    for (const Line& l : lines) {
      const QString a = QString::number(l.qty * l.price);
      rows.push_back({QString::number(l.goods), QString::number(l.unit), QString::number(l.qty), QString::number(l.price), a, a,
                      QString::number(l.source), l.orderid ? QString::number(l.orderid) : QString(), l.ph, l.yxq});
    }
    return LinesPacket({"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum", "s_orderid", "orderid", "ph", "yxqdate"},
                       rows);
  }

  static Reply Save(IAppServer& s, bool post, const QString& header, const QByteArray& lines, const QByteArray& accounts = {}) {
    std::vector<Value> data{Value::packet(lines), accounts.isEmpty() ? Value() : Value::packet(accounts), Value()};
    return AppServerApi(s).execService(QStringLiteral("THJService"), post ? QStringLiteral("SaveToDB") : QStringLiteral("SaveToDraft"),
                                       header, data);
  }

  using Rows = std::unique_ptr<DataSet>;
  Rows Query(const QString& sql) {
    Reply r = AppServerApi(*admin_).execQuery(sql);
    EXPECT_TRUE(r.ok()) << r.error.toStdString() << " " << sql.toStdString();
    auto ds = std::make_unique<DataSet>();
    if (r.ok()) ds->loadFromPacket(r.packet);
    return ds;
  }
  double Number(const QString& sql) {
    Rows ds = Query(sql);
    return ds->isEmpty() ? 0.0 : ds->field(0).asFloat();
  }
  Rows Proc(IAppServer& s, const QString& name, const QString& params, Reply* out = nullptr) {
    Reply r = AppServerApi(s).execProcQuery(name, params);
    if (out) *out = r;
    else EXPECT_TRUE(r.ok()) << r.error.toStdString();
    auto ds = std::make_unique<DataSet>();
    if (r.ok() && !r.packet.isEmpty()) ds->loadFromPacket(r.packet);
    return ds;
  }

  // Writes straight into the account set (fixtures stored as posting leaves them).
  void ExecDirect(const QString& sql) {
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    QString e;
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    EXPECT_TRUE(Exec(db, sql, &e)) << e.toStdString();
    sqlite3_close(db);
  }
  // The rows of a procedure, each the values of the asked fields, joined by " | ".
  std::string ProcRows(const QString& proc, const QString& params, const QStringList& fields) {
    Rows ds = Proc(*admin_, proc, params);
    QStringList out;
    for (ds->first(); !ds->eof(); ds->next()) {
      QStringList cells;
      for (const QString& f : fields) cells << ds->fieldByName(f).asString();
      out << cells.join(u' ');
    }
    return out.join(QStringLiteral(" | ")).toStdString();
  }

  QString dir_;
  std::shared_ptr<ServerCore> core_;
  std::unique_ptr<IAppServer> admin_;
};

// A report request: the six selection keys the operator 1 alone, then the given lines.
inline QString ScopedRequest(const QString& extra) {
  ParamList p;
  for (const char* k : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(k, ";czy_id=1");
  p.merge(ParamList(extra));
  return p.text();
}

// A row of a table of procedure cases.
struct ProcCase {
  const char* name;
  const char* proc;
  QString params;
  QStringList fields;
  std::string expected;
};

}  // namespace tovrin::server::test
