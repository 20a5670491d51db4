#pragma once
// 销售订单查询 against the in-process stand-in with the demonstration data:
// an administrator, and operator 7 who may open the page, copy orders and
// open sales, but holds no other sub right of the page nor other documents' rights.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>

#include "appserver/SqlUtil.h"
#include "client/bills/sales/fuBillXSD.h"
#include "client/bills/sales/fuBillXSDD.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/sales/SalesOrderQuery.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "support/StandIn.h"

namespace tovrin::test {

struct SalesOrderFixture : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  ScriptedDialogs dialogs;
  qint64 goods = 0, unit = 0;
  static constexpr qint64 kCustomer = 131, kWarehouse = 1;

  static void SetUpTestSuite() {
    core = NewAccountSet("salesorders", "销售订单测试", true);
    AddOperator(core, "salesorders", 7, {"300419", "30041902", "2009"});
  }
  static void TearDownTestSuite() { core.reset(); }
  void logIn(const QString& user) {
    try {
      LogInTo(core, "salesorders", user);
    } catch (const Error& e) {
      FAIL() << e.message().toStdString();
    }
    ASSERT_TRUE(LoadSysConfig());
    Sys().DefaultBeginDate = QDate::currentDate().addDays(-120).toString("yyyy-MM-dd");
    Sys().DefaultEndDate = QDate::currentDate().toString("yyyy-MM-dd");
    goods = qint64(number("SELECT min(g.id) FROM basegoods AS g WHERE g.sonnum = 0 AND g.del = 0 AND g.isPici = 0"));
    unit = qint64(number(QString("SELECT id FROM baseGoodsUnit WHERE Goodsid = %1 AND fzdwid = 0").arg(goods)));
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmXAbstract*>(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LogOut();
  }
  static double number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.field(0).asFloat();
  }
  static QString text(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.field(0).asString();
  }
  // A posted sales order of `qty` of the goods at 20 for the customer.
  qint64 order(double qty) {
    TfrmBillXSDD o;
    o.SetModuleCode("2008");
    o.show();
    o.Roles().partner->SetRecord(QString::number(kCustomer), "", "客户");
    o.Roles().warehouse->SetRecord(QString::number(kWarehouse), "", "仓库");
    GridLineTable& l = o.Lines();
    l.SetCell("goodsid", 0, goods);
    l.SetCell("unitid", 0, unit);
    l.SetCell("rate", 0, 1);
    l.SetCell("qty", 0, qty);
    l.SetCell("Price", 0, 20);
    o.CalcRow("qty", 0);
    o.SaveBill(true);
    return o.BillId;
  }
  queries::TfrmQXSDDCX* openedPage() {
    dialogs.answer(1);  // the filter dialog
    if (!OpenModule(queries::kSalesOrderQueryModule)) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<queries::TfrmQXSDDCX*>(w)) return p;
    return nullptr;
  }
  static int rowOf(queries::TfrmQOrderQuery& page, qint64 id) {
    for (int r = 0; r < page.RowCount(); ++r)
      if (page.GetCellValue("id", r).toInt() == id) return r;
    return -1;
  }
  double stock() {
    return number(QString("SELECT ifnull(sum(Qty), 0) FROM baseGoodsStock WHERE goodsid = %1 AND stockid = %2").arg(goods).arg(kWarehouse));
  }
  double receivable() { return number(QString("SELECT ystotal FROM baseWLDW WHERE id = %1").arg(kCustomer)); }
};

}  // namespace tovrin::test
