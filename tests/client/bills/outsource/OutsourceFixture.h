#pragma once
// A small account set for the documents that move goods between a
// processor or two warehouses and the company: two warehouses, a
// processing unit, a material and a finished goods, a cash account; stock
// brought in and documents of other kinds posted through the document
// service, so each figure can be worked out by hand.
#include <gtest/gtest.h>

#include <QAction>
#include <memory>

#include "client/bills/fuBillAbstract.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "client/bills/OpenForm.h"
#include "support/StandIn.h"

namespace tovrin::test {

inline const char* const kOutsourceFixture[] = {
    "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES "
    "(2, 'CK001', '主仓库', '主仓', 0, '', 1, 0, '01'), (3, 'CK002', '门店仓', '门店', 0, '', 1, 0, '02')",
    "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, leveal, sonnum, type, ordercode) VALUES "
    "(11, 'DW001', '华兴加工厂', '华兴', 0, '', 1, 0, 0, '01')",
    "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, unit, ordercode) VALUES "
    "(51, 'SP001', '棉布', '棉布', 0, '', 1, 0, '米', '01'), (52, 'SP002', '衬衫', '衬衫', 0, '', 1, 0, '件', '02')",
    "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES (510, 51, '米', 1, 0), (520, 52, '件', 1, 0)",
    "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES "
    "(901, '1001', '现金', '现金', 0, '0,901,', 1, 0, '01')",
};

struct OutsourceFixture : ::testing::Test {
  static constexpr qint64 kMain = 2, kShop = 3, kProcessor = 11, kCloth = 51, kShirt = 52;
  std::shared_ptr<server::ServerCore> core;

  void SetUp() override {
    core = NewAccountSet("outsource", "委外测试", false);
    ASSERT_TRUE(LogInTo(core, "outsource"));
    for (const char* sql : kOutsourceFixture) FixtureSql(QString::fromUtf8(sql));
    Sys().resetToDefaults();
  }
  void TearDown() override {
    LogOut();
    Sys().resetToDefaults();
  }

  struct Line {
    qint64 goods;
    double qty, price;
    qint64 sourceLine = 0;
  };
  // Posts a document of `type` through the document service; its id.
  static qint64 Post(int type, const ParamList& head, const std::vector<Line>& lines) {
    DataSet ds;
    for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum", "s_orderid"})
      ds.addFieldDef(QString::fromUtf8(f), FieldType::String, 60);
    ds.createDataSet();
    for (const Line& l : lines) {
      const QString total = QString::number(l.price * l.qty);
      ds.appendRecord({Value(QString::number(l.goods)), Value(QString::number(l.goods * 10)), Value(QString::number(l.qty)),
                       Value(QString::number(l.price)), Value(total), Value(total), Value(QString::number(l.sourceLine))});
    }
    ParamList p = head;
    p.setValue("date", QDate::currentDate().toString("yyyy-MM-dd"));
    p.setValue("djType", type);
    p.setValue("OldBillid", 0);
    return dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(ds.toPacket()));
  }
  // Goods bought into a warehouse at a price.
  static void Buy(qint64 goods, double qty, double price, qint64 warehouse = kMain) {
    ParamList p;
    p.setValue("wldw_id", kProcessor);
    p.setValue("IntoStock_id", warehouse);
    Post(5, p, {{goods, qty, price}});
  }

  template <class F>
  std::unique_ptr<F> open(qint64 id, const char* module) {
    return OpenForm<F>(id, module);
  }
  // A goods line at `row` of the grid in use.
  static void line(TfrmBillAbstract& f, int row, qint64 goods, double qty, double price = 0) {
    GridLineTable& l = f.Lines();
    const QString name = goods == kCloth ? "棉布" : "衬衫";
    l.SetCell("goodsid", row, goods);
    l.SetCell("code", row, goods == kCloth ? "SP001" : "SP002");
    l.SetCell("fullname", row, name);
    l.SetCell("goodsCode", row, goods == kCloth ? "SP001" : "SP002");
    l.SetCell("goodsname", row, name);
    l.SetCell("unitid", row, goods * 10);
    l.SetCell("unitName", row, goods == kCloth ? "米" : "件");
    l.SetCell("rate", row, 1);
    l.SetCell("qty", row, qty);
    l.SetCell("Price", row, price);
    f.CalcRow("qty", row);
  }
  static double number(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.isEmpty() ? 0 : ds.field(0).asFloat();
  }
  // Quantity and value of a goods in a warehouse.
  static std::pair<double, double> stock(qint64 goods, qint64 warehouse) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(Qty), 0), ifnull(round(sum(Total), 4), 0) FROM baseGoodsStock WHERE "
                               "goodsid = %1 AND stockid = %2")
                           .arg(goods)
                           .arg(warehouse),
                       ds);
    return {ds.field(0).asFloat(), ds.field(1).asFloat()};
  }
  // Quantity and value of a goods the processing unit holds for the company.
  static std::pair<double, double> held(qint64 goods) {
    DataSet ds;
    dmMain().ExecQuery(QString("SELECT ifnull(sum(qty), 0), ifnull(round(sum(total), 4), 0) FROM baseOtherStock WHERE "
                               "itype = '委外' AND wldw_id = %1 AND goodsid = %2")
                           .arg(kProcessor)
                           .arg(goods),
                       ds);
    return {ds.field(0).asFloat(), ds.field(1).asFloat()};
  }
  static double payable() { return number(QString("SELECT yftotal FROM baseWLDW WHERE id = %1").arg(kProcessor)); }
  static qint64 cashAccount() { return 901; }
};

}  // namespace tovrin::test
