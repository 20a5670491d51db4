// Opening balances as a new user enters them on a new account set: the
// opening stock through the entry form of the opening stock page, an
// opening receivable on its page, then the stock status and the partner's
// balance start from them. With TOVRIN_SCREENS set the pages are saved as
// pictures there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "client/base/TfrmBaseSet.h"
#include "client/bills/opening/fuBillIniGoodsStock.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/queries/opening/TfrmClassList.h"
#include "platform/data/DataSet.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::queries::opening;

namespace {

void Picture(QWidget& w, const char* name) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENS");
  if (dir.isEmpty()) return;
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(dir + u'/' + QLatin1String(name) + ".png"));
}

int RowOf(TfrmXAbstract& page, qint64 id) {
  for (int r = 0; r < page.RowCount(); ++r)
    if (page.GetCellValue("id", r).toInt() == id) return r;
  return -1;
}

TEST(OpeningRoad, OpeningStockAndReceivableStartTheFigures) {
  auto core = test::NewAccountSet("openingroad", "新账套", false);
  ASSERT_TRUE(test::LogInTo(core, "openingroad"));
  // the master data a new user enters first
  test::FixtureSql(
      "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, unit, costmode, ordercode) VALUES"
      " (901, 'SP001', '保温杯', '保温杯', 0, '0,901,', 1, 0, '个', 0, 'SP001');"
      "INSERT INTO baseGoodsUnit(id, Goodsid, unit, rate, fzdwid) VALUES (9010, 901, '个', 1, 0), (9011, 901, '箱', 10, 1);"
      "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES"
      " (51, 'CK01', '总仓', '总仓', 0, '0,51,', 1, 0, 'CK01'), (52, 'CK02', '门店仓', '门店仓', 0, '0,52,', 1, 0, 'CK02');"
      "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, leveal, sonnum, type, ordercode) VALUES"
      " (61, 'DW01', '华东商贸', '华东商贸', 0, '0,61,', 1, 0, 0, 'DW01');");
  ASSERT_TRUE(LoadSysConfig());
  ScriptedDialogs dialogs;

  // 期初库存商品 in 总仓, 单据方式: 1 箱 2 个 at 2.5
  TfrmClassList stock(OpeningStockPage());
  stock.SetModuleCode("101301");
  stock.resize(1100, 600);
  stock.show();
  stock.Picker()->SetKeyText("51");
  stock.Picker()->SetDisplayText("总仓");
  stock.RunQuery();
  stock.Tool("btnDel")->trigger();
  TfrmBillIniGoodsStock* form = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TfrmBillIniGoodsStock*>(w)) form = f;
  ASSERT_NE(form, nullptr);
  form->resize(1200, 600);
  EXPECT_EQ(form->edshck()->DisplayText(), "总仓");
  form->GoodsButtonClick(0, "SP001");
  form->SetCellValue("qty", 0, Value(12));
  form->SetCellValue("Price", 0, Value(2.5));
  form->CalcRow("qty", 0);
  Picture(*form, "opening_stock_entry_form");
  form->Tool("btnBillSave")->trigger();
  EXPECT_EQ(dialogs.last("notice")->text, "保存成功！");
  form->Modified = false;
  form->close();
  stock.RunQuery();
  const int row = RowOf(stock, 901);
  ASSERT_GE(row, 0);
  EXPECT_DOUBLE_EQ(stock.GetCellValue("stockqty", row).toDouble(), 12);
  EXPECT_DOUBLE_EQ(stock.GetCellValue("stockTotal", row).toDouble(), 30);
  EXPECT_EQ(stock.GetCellValue("fzqty", row).toString(), "1箱2个");
  Picture(stock, "opening_stock_page");

  // 期初应收应付: 华东商贸 owes 300
  TfrmClassList arap(OpeningArapPage());
  arap.SetModuleCode("101302");
  arap.resize(1100, 600);
  arap.show();
  arap.RunQuery();
  TfrmClassList::DialogRunner() = [](TfrmBaseDialog& d) {
    static_cast<TfrmBaseSet&>(d).edqcysTotal00->SetValue(300);
    return true;
  };
  arap.SetFocusedRow(RowOf(arap, 61));
  arap.btnUpdateClick();
  TfrmClassList::DialogRunner() = [](TfrmBaseDialog& d) {
    d.exec();
    return d.Confirmed();
  };
  EXPECT_DOUBLE_EQ(arap.GetCellValue("ysTotal00", RowOf(arap, 61)).toDouble(), 300);
  Picture(arap, "opening_receivables_page");

  // the stock status of 总仓 and the partner's balance start from the openings
  ParamList p;
  p.setValue("QueryType", "KCZKB");
  p.setValue("ckStr", ";czy_id=1;id=51;issub=1;kongzhiquanxian=");
  p.setValue("goodsStr", ";sptype=0;czy_id=1;par_id=0;isstop=0");
  p.setValue("filter", ";qty=0;ckj=0");
  for (const char* k : {"wldwStr", "zyStr", "bmStr", "kmStr"}) p.setValue(k, ";czy_id=1");
  DataSet status;
  dmMain().ExecProcQuery("PX_Get_KCZKB", p, status);
  ASSERT_TRUE(status.locate("id", {Value(901)}));
  EXPECT_DOUBLE_EQ(status.fieldByName("stockqty").asFloat(), 12);
  EXPECT_DOUBLE_EQ(status.fieldByName("stockTotal").asFloat(), 30);
  DataSet balance;
  dmMain().ExecQuery("SELECT ystotal FROM baseWLDW WHERE id = 61", balance);
  EXPECT_DOUBLE_EQ(balance.field(0).asFloat(), 300);
  test::LogOut();
}

}  // namespace
