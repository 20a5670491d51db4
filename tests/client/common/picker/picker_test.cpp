// The base-data picker against the embedded stand-in server: the single-match
// shortcut, picks through the scripted answerer, the record it hands back,
// the escaping of typed filter texts and the dialog itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "appserver/InProcessServer.h"
#include "support/FixtureSql.h"
#include "support/Keys.h"
#include "appserver/ServerCore.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/picker/BaseEditors.h"
#include "client/common/picker/BaseList.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/picker/TfrmSelectBase.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;

namespace {

// The demonstration account set (3 warehouses, 4 departments, 10 employees,
// 50 partners and 200 goods in classes, cash, bank, income and expense
// accounts) with its posted documents.
struct PickerFixture : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;

  void SetUp() override {
    ASSERT_TRUE(server::HasDemoDataBuilder());
    core = test::NewAccountSet("picker", "选择测试", true);
    ASSERT_TRUE(test::LogInTo(core, "picker", "1", QString(), QDate(2026, 6, 1)));
    LocalCache().Reset();
  }
  void TearDown() override {
    LocalCache().Reset();
    test::LogOut();
  }

  static SelectBaseFlags flags(bool cls = false, bool all = false) {
    SelectBaseFlags f;
    f.cls = cls;
    f.all = all;
    return f;
  }
};

}  // namespace

TEST_F(PickerFixture, OneMatchOfATypedTextIsTakenWithoutTheDialog) {
  struct Case {
    const char* kind;
    const char* filter;
    const char* id;
    const char* name;
    const char* path;
  } cases[] = {
      {"cangku", "CK03", "3", "退货仓", "0,3,"},                // code
      {"cangku", "门店", "2", "门店仓", "0,2,"},                // part of the name
      {"CANGKU", "zc", "1", "总仓", "0,1,"},                    // pinyin initials, kind in any case
      {"bumen", "采购", "2", "采购部", "0,2,"},
      {"sp", "kqs 5", "", "", ""},                           // no goods: nothing taken, the (scripted) picker opens
      {"sp", "SP0101", "101", "矿泉水 330ml", "0,1,6,101,"},
      {"sp", "KQS330", "101", "矿泉水 330ml", "0,1,6,101,"},      // initials of the full name
      {"现金银行明细", "工商", "10", "工商银行", "0,1,9,10,"},
      {"费用类型", "运输", "41", "运输费", "0,4,38,41,"},
      {"gys", "超市", "", "", ""},                           // customers are no suppliers
  };
  for (const Case& c : cases) {
    ScriptedDialogs script;  // any dialog would be logged here
    TSelectInfo info;
    const bool expectPick = *c.id != 0;
    EXPECT_EQ(SelectBase(QString::fromUtf8(c.kind), info, QString::fromUtf8(c.filter), flags()), expectPick) << c.filter;
    EXPECT_EQ(info.id, expectPick ? QString::fromUtf8(c.id) : QStringLiteral("0")) << c.filter;
    EXPECT_EQ(info.name, QString::fromUtf8(c.name)) << c.filter;
    EXPECT_EQ(info.par_jl, QString::fromUtf8(c.path)) << c.filter;
    EXPECT_EQ(script.asked().empty(), expectPick) << c.filter;
  }
  TSelectInfo account;
  ASSERT_TRUE(SelectBase("费用类型", account, "运输", flags()));
  EXPECT_EQ(account.all_name, "费用类-费用类型-运输费");  // the names of the classes above it
}

TEST_F(PickerFixture, SeveralMatchesOpenThePickerAndTheAnswerNamesTheRow) {
  ScriptedDialogs script;
  script.answerText("CK02");
  TSelectInfo info;
  ASSERT_TRUE(SelectBase("cangku", info, "仓", flags()));
  EXPECT_EQ(info.id, "2");
  EXPECT_EQ(info.code, "CK02");
  EXPECT_FALSE(info.isClass);
  const AskedDialog* asked = script.last("selectbase");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->title, "请选择");
  EXPECT_EQ(asked->text, "仓库");
  EXPECT_EQ(asked->values, QStringList({"CK01\t总仓", "CK02\t门店仓", "CK03\t退货仓"}));

  script.cancel();
  TSelectInfo none;
  EXPECT_FALSE(SelectBase("cangku", none, QString(), flags()));
  EXPECT_EQ(none.id, "0");
}

TEST_F(PickerFixture, ClassAndAllChoicesFollowTheFlags) {
  ScriptedDialogs script;
  TSelectInfo info;
  script.push({QString(), 3, {}});
  ASSERT_TRUE(SelectBase("cangku", info, QString(), flags(false, true)));
  EXPECT_EQ(info.id, "0");
  EXPECT_EQ(info.name, "全部仓库");

  script.push({QString(), 2, {"饮料"}});
  ASSERT_TRUE(SelectBase("sp", info, QString(), flags(true, false)));
  EXPECT_EQ(info.id, "6");
  EXPECT_EQ(info.par_jl, "0,1,6,");
  EXPECT_TRUE(info.isClass);

  // without the class button a class is never taken, nor is "all" without 全选
  script.push({QString(), 2, {"饮料"}});
  EXPECT_FALSE(SelectBase("sp", info, QString(), flags()));
  script.push({QString(), 3, {}});
  EXPECT_FALSE(SelectBase("cangku", info, QString(), flags()));

  // a typed text that names only a class is taken when classes may be chosen
  TSelectInfo cls;
  EXPECT_TRUE(SelectBase("wldw", cls, "华东供应商", flags(true, false)));
  EXPECT_EQ(cls.id, "3");
  EXPECT_TRUE(cls.isClass);
  EXPECT_EQ(script.pending(), 0);
}

TEST_F(PickerFixture, PartnerPickCarriesBalancesHandlerAndDepartment) {
  Sys().SysOptions[2056] = true;  // the contact line shows the contact person
  Sys().SysOptions[2057] = true;  // and the telephone
  TSelectInfo info;
  ASSERT_TRUE(SelectBase("gys", info, "杭州恒通", flags()));
  Sys().SysOptions.remove(2056);
  Sys().SysOptions.remove(2057);
  EXPECT_EQ(info.id, "101");
  EXPECT_EQ(info.code, "DW0101");
  EXPECT_EQ(info.name, "杭州恒通贸易有限公司");
  EXPECT_EQ(info.par_jl, "0,1,3,101,");
  DataSet ds;
  dmMain().ExecQuery("select ystotal, yftotal, yushoutotal, yufutotal from baseWLDW where id = 101", ds);
  EXPECT_EQ(info.ysTotal, Money::fromDouble(ds.fieldByName("ystotal").asFloat()));
  EXPECT_EQ(info.yfTotal, Money::fromDouble(ds.fieldByName("yftotal").asFloat()));
  EXPECT_EQ(info.yushouTotal, Money::fromDouble(ds.fieldByName("yushoutotal").asFloat()));
  EXPECT_EQ(info.yufuTotal, Money::fromDouble(ds.fieldByName("yufutotal").asFloat()));
  EXPECT_EQ(info.jsrid, "2");
  EXPECT_EQ(info.jsrName, "张丽");
  EXPECT_EQ(info.jsrbmid, "3");  // 张丽 works in 销售部
  EXPECT_EQ(info.isyuejie, 0);
  EXPECT_EQ(info.yuejieDate, 0);
  EXPECT_TRUE(info.contactLine.contains("陈先生"));
  EXPECT_TRUE(info.contactLine.contains("0571-86001000"));

  TSelectInfo emp;
  ASSERT_TRUE(SelectBase("zhiyuan", emp, "ZY003", flags()));
  EXPECT_EQ(emp.name, "李强");
  EXPECT_EQ(emp.bmid, "2");
  EXPECT_EQ(emp.bmcode, "BM02");
  EXPECT_EQ(emp.bmname, "采购部");
}

TEST_F(PickerFixture, TypedFilterTextTravelsEscaped) {
  const PickerKind* kind = FindPickerKind("cangku");
  ASSERT_NE(kind, nullptr);
  SelectBaseFlags f;
  const QString typed = "价;isstop=1%";
  TBaseList list(*kind, f);
  const ParamList p = list.ListParams(typed);
  const QString ck = p.value("ckStr");
  EXPECT_TRUE(ck.startsWith(";isstop=0;czy_id=1;allfilter="));
  EXPECT_FALSE(ck.contains(";isstop=1"));  // the typed text cannot add a key
  EXPECT_EQ(FilterString(ck).value("allfilter"), typed);
  EXPECT_EQ(FilterString(ck).value("isstop"), "0");
  EXPECT_TRUE(ck.endsWith(";kongzhiquanxian="));
  f.rightsLimited = false;
  EXPECT_TRUE(TBaseList(*kind, f).ListParams(QString()).value("ckStr").endsWith(";kongzhiquanxian=不控制"));

  // the server finds the name with the separators in it
  tovrin::test::FixtureSql("INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) "
                      "VALUES (1001, 'CK91', '特价;仓=库%', '特价', 0, '0,', 1, 0, 'CK91')");
  TSelectInfo info;
  ASSERT_TRUE(SelectBase("cangku", info, "价;仓=库%", flags()));
  EXPECT_EQ(info.id, "1001");
}

TEST_F(PickerFixture, TheOperatorsWarehouseRightsLimitTheListUnlessLifted) {
  // the clerk of the demonstration set may not use the returns warehouse
  dmMain().Disconnect();
  TLoginInput in;
  in.ServerAddress = kEmbeddedServer;
  in.Profile = "picker";
  in.UserId = "2";
  in.UserName = "2";
  in.LoginDate = QDate(2026, 6, 1);
  TSysLogin::Login(in);  // true only asks the administrator for a password
  ASSERT_TRUE(CurrentUser().LoggedIn);
  ASSERT_EQ(CurrentUser().UserId, "2");
  ScriptedDialogs script;
  TSelectInfo info;
  EXPECT_FALSE(SelectBase("cangku", info, "退货", flags()));
  ASSERT_NE(script.last("selectbase"), nullptr);
  EXPECT_TRUE(script.last("selectbase")->values.isEmpty());
  // lifting the restriction needs the account set's option
  SelectBaseFlags all = flags();
  all.rightsLimited = false;
  script.cancel();
  EXPECT_FALSE(SelectBase("cangku", info, "退货", all));
  dmMain().Disconnect();
  {
    server::InProcessServer admin(core);
    link::AppServerApi api(admin);
    ASSERT_TRUE(api.initDataBase("picker").ok());
    ASSERT_TRUE(api.login("UserId=1\r\nPassword=").ok());
    tovrin::test::FixtureSql(admin, "update sysConf set sysValue = 1 where id = 2062");
  }
  TSysLogin::Login(in);
  ASSERT_TRUE(SelectBase("cangku", info, "退货", all));
  EXPECT_EQ(info.id, "3");
}

TEST_F(PickerFixture, TheDialogShowsTheTreeNarrowsAndAddsThroughTheEditor) {
  const PickerKind* kind = FindPickerKind("sp");
  SelectBaseFlags f;
  f.add = true;
  f.del = true;
  auto list = std::make_unique<TBaseList>(*kind, f);
  list->Load(QString());
  // no editor registered: no add or delete button whatever the flags
  {
    const BaseEditorHooks saved = RegisterBaseEditor("cangku", {});
    auto warehouses = std::make_unique<TBaseList>(*FindPickerKind("cangku"), f);
    warehouses->Load(QString());
    TfrmSelectBase plain(std::move(warehouses), f);
    EXPECT_TRUE(plain.btnAdd()->isHidden());
    EXPECT_TRUE(plain.btnDel()->isHidden());
    EXPECT_TRUE(plain.tvClass()->isHidden());  // the warehouses have no classes
    EXPECT_EQ(plain.ShownRowCount(), 3);
    // Enter in the search box asks the server with a new text, then takes the one row left
    plain.edFilter()->setText("退货");
    QTest::keyClick(plain.edFilter(), Qt::Key_Return);
    EXPECT_EQ(plain.list().loadedFilter(), "退货");
    EXPECT_EQ(plain.ShownRowCount(), 1);
    QTest::keyClick(plain.edFilter(), Qt::Key_Return);
    EXPECT_TRUE(plain.Confirmed());
    EXPECT_EQ(plain.Selected().id, "3");
    RegisterBaseEditor("cangku", saved);
  }
  qint64 editedParent = -1;
  const BaseEditorHooks goodsEditors = RegisterBaseEditor("sp", {[&](qint64 parentId, qint64 recordId, qint64* newId, QWidget*) {
                              editedParent = parentId;
                              EXPECT_EQ(recordId, 0);
                              tovrin::test::FixtureSql("INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, "
                                                  "ordercode) VALUES (901, 'SP0901', '苏打水 330ml', '苏打水', 6, '0,1,6,', 3, "
                                                  "'SP0901')");
                              *newId = 901;
                              return true;
                            },
                            {}});
  TfrmSelectBase dlg(std::move(list), f);
  ASSERT_EQ(dlg.tvClass()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.tvClass()->topLevelItem(0)->text(0), "全部商品");
  EXPECT_EQ(dlg.tvClass()->topLevelItem(0)->childCount(), 5);
  EXPECT_EQ(dlg.ShownRowCount(), 200);
  EXPECT_FALSE(dlg.btnAdd()->isHidden());
  EXPECT_TRUE(dlg.btnDel()->isHidden());  // the editors of goods delete nothing

  dlg.SelectClass(1);  // 食品饮料: 饮料 and 休闲食品
  EXPECT_EQ(dlg.ShownRowCount(), 40);
  dlg.SelectClass(6);
  EXPECT_EQ(dlg.ShownRowCount(), 20);
  dlg.edFilter()->setText("kQs");  // initials of 矿泉水
  dlg.ShowList();
  ASSERT_EQ(dlg.ShownRowCount(), 4);
  EXPECT_EQ(dlg.dbGrid()->cellValue("code", 0).toString(), "SP0101");

  dlg.btnAddClick();
  EXPECT_EQ(editedParent, 6);
  EXPECT_EQ(dlg.ShownRowCount(), 21);  // the search box was cleared, the class stays
  dlg.btnOKClick();
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(dlg.Selected().id, "901");  // the new goods has the focus
  RegisterBaseEditor("sp", goodsEditors);
}

// In the find box the arrows and page keys walk the list while the keys
// and the text stay in the box; Enter takes the row walked to.
TEST_F(PickerFixture, TheFindBoxWalksTheListAndEnterTakesTheRow) {
  auto list = std::make_unique<TBaseList>(*FindPickerKind("cangku"), SelectBaseFlags{});
  list->Load(QString());
  TfrmSelectBase dlg(std::move(list), SelectBaseFlags{});
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.edFilter()->setFocus();
  ASSERT_EQ(dlg.ShownRowCount(), 3);
  dlg.dbGrid()->setFocusedRow(0);
  const struct {
    Qt::Key key;
    int row;
  } walk[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 2},
              {Qt::Key_Up, 1}};
  for (const auto& step : walk) {
    tovrin::test::PressKey(step.key);
    EXPECT_EQ(dlg.dbGrid()->focusedRow(), step.row) << "after key " << step.key;
    EXPECT_EQ(QApplication::focusWidget(), dlg.edFilter());
  }
  const QString code = dlg.dbGrid()->cellValue("code", 1).toString();
  tovrin::test::PressKey(Qt::Key_Return);
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(dlg.Selected().code.trimmed(), code.trimmed());
}

TEST_F(PickerFixture, DeletingAsksFirstAndGoesThroughTheEditor) {
  std::vector<qint64> removed;
  const BaseEditorHooks saved =
      RegisterBaseEditor("cangku", {{}, [&](qint64 id) {
                                      removed.push_back(id);
                                      if (id == 2) throw Error("仓库[门店仓]有库存，不能删除");
                                    }});
  SelectBaseFlags f;
  f.del = true;
  auto list = std::make_unique<TBaseList>(*FindPickerKind("cangku"), f);
  list->Load(QString());
  TfrmSelectBase dlg(std::move(list), f);
  EXPECT_FALSE(dlg.btnDel()->isHidden());
  EXPECT_TRUE(dlg.btnAdd()->isHidden());  // no editor to add with
  ScriptedDialogs script;
  script.answer(2);  // 取消(&C)
  dlg.btnDelClick();
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(script.last("choice")->text, "您确定要删除选中的数据吗？");
  script.answer(1);
  dlg.btnDelClick();
  EXPECT_EQ(removed, std::vector<qint64>({1}));
  dlg.dbGrid()->setFocusedRow(1);
  script.answer(1);
  dlg.btnDelClick();  // the server's refusal is shown
  EXPECT_EQ(script.last("info")->text, "仓库[门店仓]有库存，不能删除");
  RegisterBaseEditor("cangku", saved);
}

TEST_F(PickerFixture, NoteTextsAreAddedThroughTheirEditor) {
  const BaseEditorHooks saved = RegisterBaseEditor("zhaiyao", {});
  InstallBasePicker();
  ScriptedDialogs script;
  script.answerText("货到付款;请提前通知");
  qint64 newId = 0;
  ASSERT_TRUE(FindBaseEditor("zhaiyao").edit(0, 0, &newId, nullptr));
  EXPECT_GT(newId, 0);
  TSelectInfo info;
  ASSERT_TRUE(SelectBase("zhaiyao", info, "提前通知", flags()));
  EXPECT_EQ(info.name, "货到付款;请提前通知");
  EXPECT_EQ(info.id, QString::number(newId));

  // the button editors open the picker once it is installed
  ThjLabeledButtonEdit ed;
  ed.SetUProperties("cangku");
  ed.SetText("CK03");
  ASSERT_TRUE(ed.PickFromBase());
  EXPECT_EQ(ed.KeyText(), "3");
  EXPECT_EQ(ed.DisplayText(), "退货仓");
  ThjLabeledButtonEdit::SetBasePicker({});
  RegisterBaseEditor("zhaiyao", saved);
}

// A picture of the picker on the demo goods, saved when TOVRIN_SCREENSHOTS names a folder.
TEST_F(PickerFixture, ScreenshotOfTheGoodsPicker) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENSHOTS");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENSHOTS not set";
  SelectBaseFlags f;
  f.cls = true;
  f.all = true;
  auto list = std::make_unique<TBaseList>(*FindPickerKind("sp"), f);
  list->Load(QString());
  TfrmSelectBase dlg(std::move(list), f);
  dlg.show();
  dlg.SelectClass(6);
  QApplication::processEvents();
  QDir().mkpath(dir);
  EXPECT_TRUE(dlg.grab().save(dir + "/picker-goods.png"));
}
