#pragma once
// An operator logged into a small account set of the embedded stand-in
// server: document types with their number formats and print limits, the
// numbering rules, and the master data of one purchase receipt.
#include <gtest/gtest.h>

#include <memory>

#include "appserver/InProcessServer.h"
#include "appserver/ServerCore.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

namespace tovrin::test {

inline const char* const kExtrasFixture[] = {
    "INSERT INTO sysData(id, name, sysValue) VALUES (12, 'AutoSN', 1), (208042000, 'AutoSN', 1), "
    "(208042001, '单据编号规则一', 1), (208042002, '单据编号规则二', 0), (208042003, '单据编号规则三', 2), "
    "(208042004, '单据编号规则四', 0)",
    "INSERT INTO sysdjb(id, name, fullname, sonnum, orderly, module, NumHead, SNFormat, comment, printNumSum, "
    "printisCheck, printPassword) VALUES "
    "(5, '进货单', '进货单', 0, 2, '2004', 'JH-', '\"JH\"' || char(13) || '-' || char(13) || 'YYYY' || char(13) || "
    "'-' || char(13) || 'MM' || char(13) || '-' || char(13) || 'DD' || char(13) || '-' || char(13) || '[00000]', "
    "'\"JH\"', 2, 1, ''), "
    "(8, '进货订单', '进货订单', 0, 1, '2003', 'JD-', '', '\"JD\"', 0, 0, ''), "
    "(6, '进货退货单', '进货退货单', 0, 3, '2005', 'JT-', '', '\"JT\"', 0, 0, ''), "
    "(21, '收款单', '收款单', 0, 4, '2021', 'SK-', '', '', 0, 0, '')",
    "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES "
    "(2, 'CK001', '主仓库', '主仓', 0, '', 1, 0, '01')",
    "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, leveal, sonnum, type, ordercode) VALUES "
    "(11, 'DW001', '上海华联超市', '华联', 0, '', 1, 0, 0, '01'), (12, 'DW002', '北京新天地商贸', '新天地', 0, '', 1, 0, 0, '02')",
    "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, unit, ordercode) VALUES "
    "(51, 'SP001', '华为手机 P30', 'P30', 0, '', 1, 0, '台', '01')",
    "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES (510, 51, '台', 1, 0)",
};

struct ExtrasFixture : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;

  void SetUp() override {
    core = NewAccountSet("extras", "单据测试", false);
    LogInTo(core, "extras", "1", QString(), QDate(2026, 6, 1));
    for (const char* sql : kExtrasFixture) tovrin::test::FixtureSql(QString::fromUtf8(sql));
    Sys().resetToDefaults();
  }
  void TearDown() override {
    LogOut();
    Sys().resetToDefaults();
  }

  // Posts a purchase receipt of one line through the document service; its id.
  static qint64 PostReceipt(qint64 partner, double price, double qty, const QString& date) {
    DataSet lines;
    for (const char* f : {"goodsid", "unitid", "qty", "Price", "Total", "taxTotalSum"})
      lines.addFieldDef(QString::fromUtf8(f), FieldType::String, 60);
    lines.createDataSet();
    const QString total = QString::number(price * qty);
    lines.appendRecord({Value(QStringLiteral("51")), Value(QStringLiteral("510")), Value(QString::number(qty)),
                        Value(QString::number(price)), Value(total), Value(total)});
    ParamList p;
    p.setValue("date", date);
    p.setValue("djType", 5);
    p.setValue("wldw_id", partner);
    p.setValue("IntoStock_id", 2);
    p.setValue("OldBillid", 0);
    return dmMain().ExecService("THJService", "SaveToDB", p, Value::packet(lines.toPacket()));
  }

  static QString One(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return ds.recordCount() > 0 && ds.fieldCount() > 0 ? ds.field(0).asString() : QString();
  }
};

}  // namespace tovrin::test
