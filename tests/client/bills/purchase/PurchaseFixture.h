#pragma once
// The purchase forms against the in-process stand-in server: one account
// set for the suite, an administrator logged in, the first goods, supplier
// and warehouse of the demo data.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <memory>

#include "appserver/InProcessServer.h"
#include "client/bills/fuBillAbstract.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "client/bills/OpenForm.h"
#include "support/TestSupport.h"

namespace tovrin::test {

struct PurchaseFixture : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  qint64 goods = 0, unit = 0, goods2 = 0, unit2 = 0, supplier = 0, warehouse = 0;

  static void SetUpTestSuite() {
    server::ServerSettings settings;
    settings.pwhashOpsLimit = 1;
    settings.pwhashMemLimit = 8192;
    core = std::make_shared<server::ServerCore>(test::freshDir("purchase"), settings);
    QString error;
    ASSERT_TRUE(core->createProfile("purchase", "进货测试", true, &error)) << error.toStdString();
  }
  static void TearDownTestSuite() { core.reset(); }

  void SetUp() override {
    SetServerFactory([](const QString&) { return std::make_shared<server::InProcessServer>(core); });
    CurrentUser().clear();
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = "purchase";
    in.UserId = "1";
    in.UserName = "1";
    in.LoginDate = QDate::currentDate();
    ASSERT_TRUE(TSysLogin::Login(in));
    ASSERT_TRUE(LoadSysConfig());  // as the main window does after the login
    takeGoods("");
    DataSet ds;
    dmMain().ExecQuery("SELECT id FROM baseWLDW WHERE sonnum = 0 ORDER BY id", ds);
    supplier = ds.fieldByName("id").asInteger();
    dmMain().ExecQuery("SELECT id FROM baseCK WHERE sonnum = 0 ORDER BY id", ds);
    warehouse = ds.fieldByName("id").asInteger();
  }
  // The first two goods (with their base units) that meet `condition` ("AND ...").
  void takeGoods(const char* condition) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT g.id, u.id AS unitid FROM basegoods AS g JOIN baseGoodsunit AS u ON u.goodsid = "
                               "g.id WHERE g.sonnum = 0 AND g.del = 0 AND u.fzdwid = 0 %1 ORDER BY g.id")
                           .arg(QString::fromUtf8(condition)),
                       ds);
    ASSERT_GE(ds.recordCount(), 2);
    goods = ds.fieldByName("id").asInteger();
    unit = ds.fieldByName("unitid").asInteger();
    ds.next();
    goods2 = ds.fieldByName("id").asInteger();
    unit2 = ds.fieldByName("unitid").asInteger();
  }
  void TearDown() override {
    dmMain().Disconnect();
    SetServerFactory(nullptr);
    CurrentUser().clear();
  }

  template <class F>
  std::unique_ptr<F> open(qint64 id, const char* module) {
    return OpenForm<F>(id, module);
  }
  void header(TfrmBillAbstract& f) {
    f.Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
    if (f.Roles().warehouse) f.Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
  }
  // A goods line at `row` (the first goods by default).
  void line(TfrmBillAbstract& f, int row, double qty, double price, bool second = false) {
    GridLineTable& l = f.Lines();
    l.SetCell("goodsid", row, second ? goods2 : goods);
    l.SetCell("code", row, second ? "G2" : "G1");
    l.SetCell("fullname", row, second ? "商品二" : "商品一");
    l.SetCell("goodsCode", row, second ? "G2" : "G1");
    l.SetCell("goodsname", row, second ? "商品二" : "商品一");
    l.SetCell("unitid", row, second ? unit2 : unit);
    l.SetCell("unitName", row, "个");
    l.SetCell("rate", row, 1);
    l.SetCell("qty", row, qty);
    l.SetCell("Price", row, price);
    l.SetCell("lsPrice", row, price);
    f.CalcRow("qty", row);
  }
  double stock(qint64 g) {
    return number(QString("SELECT ifnull(sum(qty), 0) FROM baseGoodsStock WHERE goodsid = %1 AND stockid = %2")
                      .arg(g)
                      .arg(warehouse));
  }
  double number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.field(0).asFloat();
  }
  QString text(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.field(0).asString();
  }
  // Each row of a query as its values joined by "/".
  QStringList rows(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < int(ds.fieldDefs().size()); ++c) cells << ds.cell(r, c).toString();
      out << cells.join('/');
    }
    return out;
  }
  QString code(qint64 id) { return text(QString("SELECT code FROM djindex WHERE id = %1").arg(id)); }
  // Answers the document picker: the filter dialog over a wide range, then the document numbered `number`.
  static void pick(ScriptedDialogs& d, const QString& number) {
    d.answerTexts({"2000-01-01", "2099-12-31"});
    d.answerTexts({number});
  }
};

}  // namespace tovrin::test
