// On the demo account set every goods' stock status, over all warehouses and
// in one, agrees with the closing balance of its goods detail ledger.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/stock/StockPages.h"
#include "PageRows.h"
#include "support/StandIn.h"

namespace tovrin::queries {

TEST(StockStatusOnTheDemoSet, EachGoodsClosesItsLedgerAtItsStock) {
  auto core = test::NewAccountSet("stockdemo", "演示", true);
  ASSERT_TRUE(test::LogInTo(core, "stockdemo"));
  ScriptedDialogs dialogs;
  // a posted purchase and a posted sale reversed: their red-word copies take back their moves
  for (int type : {5, 1}) {
    DataSet bill;
    dmMain().ExecQuery(QString("SELECT id FROM djindex WHERE djType = %1 AND dj_state = 2 AND isred = 0 AND isredword = 0 "
                               "ORDER BY id LIMIT 1").arg(type), bill);
    ASSERT_EQ(bill.recordCount(), 1);
    ParamList red;
    red.setValue("isRed", "-1");
    red.setValue("billid", bill.fieldByName("id").asString());
    red.setValue("czy_id", "1");
    red.setValue("dj_state", "2");
    dmMain().ExecProc("P_JXC_DJ_CopyRed", red, true);
  }
  int reversedShown = 0;
  for (const qint64 warehouse : {0, 1}) {
    ParamList p;
    p.setValue("QueryType", "KCZKB");
    p.setValue("goodsStr", ";sptype=0;czy_id=1;isList=1");
    p.setValue("ckStr", QString(";czy_id=1;id=%1;issub=1;kongzhiquanxian=").arg(warehouse > 0 ? QString::number(warehouse) : ""));
    p.setValue("filter", ";qty=1;ckj=0");
    for (const char* k : {"wldwStr", "zyStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=1");
    DataSet rows;
    dmMain().ExecProcQuery("PX_Get_KCZKB", p, rows);
    ASSERT_GT(rows.recordCount(), 10);
    for (rows.first(); !rows.eof(); rows.next()) {
      const qint64 id = rows.fieldByName("id").asInteger();
      const std::string name = rows.fieldByName("sp_spqm").asString().toStdString();
      // from a date before every document: the opening is the stock entered at the start
      dialogs.answerTexts({"2000-01-01", "2099-12-31"});
      TfrmQLedger* ledger = OpenGoodsLedger(id, QString::fromStdString(name), warehouse, QString());
      ASSERT_NE(ledger, nullptr);
      // without the reversed documents and with them and their red-word copies
      for (int red : warehouse == 0 ? std::vector<int>{1, 0} : std::vector<int>{0}) {
        ledger->cbred()->SetItemIndex(red);
        const int last = ledger->RowCount() - 1;
        const double qty = last >= 0 ? ledger->GetCellValue("qty", last).toDouble() : ledger->LabelText("lbyl").toDouble();
        const double value =
            last >= 0 ? ledger->GetCellValue("costtotal", last).toDouble() : ledger->LabelText("lbye").toDouble();
        EXPECT_NEAR(qty, rows.fieldByName("stockqty").asFloat(), 1e-4) << warehouse << " " << id << " " << name << " " << red;
        EXPECT_NEAR(value, rows.fieldByName("stockTotal").asFloat(), 1e-4) << warehouse << " " << id << " " << name << " " << red;
        for (int r = 0; red == 0 && r < ledger->RowCount(); ++r) reversedShown += ledger->GetCellValue("isred", r).toInt() > 0;
      }
      ledger->ClosePage();
      QApplication::processEvents();
    }
  }
  EXPECT_GT(reversedShown, 0);
  test::LogOut();
}

}  // namespace tovrin::queries
