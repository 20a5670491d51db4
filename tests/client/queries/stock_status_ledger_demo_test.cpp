// On the demo account set every goods' stock status, over all warehouses and
// in one, agrees with the closing balance of its goods detail ledger.
#include <gtest/gtest.h>

#include <QApplication>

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
      const int last = ledger->RowCount() - 1;
      const double qty = last >= 0 ? ledger->GetCellValue("qty", last).toDouble() : ledger->LabelText("lbyl").toDouble();
      const double value =
          last >= 0 ? ledger->GetCellValue("costtotal", last).toDouble() : ledger->LabelText("lbye").toDouble();
      EXPECT_NEAR(qty, rows.fieldByName("stockqty").asFloat(), 1e-4) << warehouse << " " << id << " " << name;
      EXPECT_NEAR(value, rows.fieldByName("stockTotal").asFloat(), 1e-4) << warehouse << " " << id << " " << name;
      ledger->ClosePage();
      QApplication::processEvents();
    }
  }
  test::LogOut();
}

}  // namespace tovrin::queries
