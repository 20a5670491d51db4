// The base-data picker against the embedded stand-in server: the single-match
// shortcut, picks through the scripted answerer, the record it hands back,
// the escaping of typed filter texts and the dialog itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "appserver/InProcessServer.h"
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
#include "platform/grid/BandedGrid.h"
#include "support/TestSupport.h"

using namespace tovrin;

namespace {

// A small account set: warehouses in a class, partners with balances and a
// handler, employees in departments, goods in classes, two accounts.
const char* const kFixture[] = {
    "INSERT INTO baseBM(id, code, fullname, name, leveal) VALUES (31, 'BM01', '销售部', '销售部', 1), "
    "(32, 'BM02', '财务部', '财务部', 1)",
    "INSERT INTO baseZY(id, code, fullname, name, dep_id, leveal, candel, tel) VALUES "
    "(21, 'ZY001', '张三', '张三', 31, 1, 1, '13800000001'), (22, 'ZY002', '李四', '李四', 32, 1, 1, '')",
    "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, leveal, sonnum, ordercode) VALUES "
    "(1, 'CKL', '仓库类A', '仓库类A', 0, '', 1, 2, '01'), (2, 'CK001', '主仓库', '主仓', 1, '1,', 2, 0, '0101'), "
    "(3, 'CK002', '备用仓库', '备用', 1, '1,', 2, 0, '0102'), (4, 'CK003', '门店仓', '门店', 0, '', 1, 0, '02'), "
    "(5, 'CK004', '特价;仓=库%', '特价', 0, '', 1, 0, '03')",
    "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, leveal, sonnum, type, ystotal, yftotal, yushoutotal, "
    "yufutotal, jsr_id, contact, tel, address, ordercode) VALUES "
    "(10, 'DWL', '华东客户', '华东', 0, '', 1, 1, 1, 0, 0, 0, 0, 0, '', '', '', '01'), "
    "(11, 'DW001', '上海华联超市', '华联', 10, '10,', 2, 0, 1, 1234.56789, 20.5, 3, 4.12345, 21, '王经理', "
    "'021-5555', '上海市南京路1号', '0101'), "
    "(12, 'DW002', '北京新天地商贸', '新天地', 0, '', 1, 0, 0, 0, 99, 0, 0, 22, '', '', '', '02')",
    "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, leveal, sonnum, gg, xh, unit, ordercode) VALUES "
    "(50, 'SPL', '手机', '手机', 0, '', 1, 3, '', '', '', '01'), "
    "(51, 'SP001', '华为手机 P30', 'P30', 50, '50,', 2, 0, '6.1寸', 'P30', '台', '0101'), "
    "(52, 'SP002', '小米手机 11', '米11', 50, '50,', 2, 0, '6.8寸', 'M11', '台', '0102'), "
    "(53, 'SP003', '荣耀平板 V7', 'V7', 50, '50,', 2, 0, '10.4寸', 'V7', '台', '0103'), "
    "(60, 'PJL', '配件', '配件', 0, '', 1, 2, '', '', '', '02'), "
    "(61, 'PJ001', '数据线 Type-C', '数据线', 60, '60,', 2, 0, '1米', 'TC1', '根', '0201'), "
    "(62, 'PJ002', '快速充电器 40W', '充电器', 60, '60,', 2, 0, '40W', 'CD40', '个', '0202')",
    "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, leveal, sonnum, kmtype, qctotal, ordercode) VALUES "
    "(1, '1001', '现金', '现金', 0, '', 1, 0, 1, 500, '01'), (2, '1002', '工商银行', '工行', 0, '', 1, 0, 1, 0, '02')",
};

struct PickerFixture : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;

  void SetUp() override {
    server::ServerSettings settings;
    settings.pwhashOpsLimit = 1;
    settings.pwhashMemLimit = 8192;
    core = std::make_shared<server::ServerCore>(test::freshDir("picker"), settings);
    QString error;
    ASSERT_TRUE(core->createProfile("picker", "选择测试", false, &error)) << error.toStdString();
    SetServerFactory([this](const QString&) { return std::make_shared<server::InProcessServer>(core); });
    CurrentUser().clear();
    TLoginInput in;
    in.ServerAddress = kEmbeddedServer;
    in.Profile = "picker";
    in.UserId = "1";
    in.UserName = "1";
    in.LoginDate = QDate(2026, 6, 1);
    ASSERT_TRUE(TSysLogin::Login(in));
    for (const char* sql : kFixture) dmMain().ExecUpdate(QString::fromUtf8(sql));
    LocalCache().Reset();
  }
  void TearDown() override {
    LocalCache().Reset();
    dmMain().Disconnect();
    SetServerFactory(nullptr);
    CurrentUser().clear();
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
  } cases[] = {
      {"cangku", "CK002", "3", "备用仓库"},        // code
      {"cangku", "门店", "4", "门店仓"},            // part of the name
      {"CANGKU", "ZCK", "2", "主仓库"},             // pinyin initials of 主仓库, kind in any case
      {"bumen", "财务", "32", "财务部"},
      {"sp", "xm", "52", "小米手机 11"},            // initials, lower case
      {"现金银行明细", "工商", "2", "工商银行"},
  };
  for (const Case& c : cases) {
    ScriptedDialogs script;  // any dialog would be logged here
    TSelectInfo info;
    EXPECT_TRUE(SelectBase(QString::fromUtf8(c.kind), info, QString::fromUtf8(c.filter), flags())) << c.filter;
    EXPECT_EQ(info.id, QString::fromUtf8(c.id)) << c.filter;
    EXPECT_EQ(info.name, QString::fromUtf8(c.name)) << c.filter;
    EXPECT_TRUE(script.asked().empty()) << c.filter;
  }
}

TEST_F(PickerFixture, SeveralMatchesOpenThePickerAndTheAnswerNamesTheRow) {
  ScriptedDialogs script;
  script.answerText("CK002");
  TSelectInfo info;
  ASSERT_TRUE(SelectBase("cangku", info, "仓库", flags()));
  EXPECT_EQ(info.id, "3");
  EXPECT_EQ(info.code, "CK002");
  EXPECT_EQ(info.par_jl, "1,");
  EXPECT_FALSE(info.isClass);
  const AskedDialog* asked = script.last("selectbase");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->title, "请选择");
  EXPECT_EQ(asked->text, "仓库");
  // the class row 仓库类A matches too but is no member
  EXPECT_EQ(asked->values, QStringList({"CK001\t主仓库", "CK002\t备用仓库"}));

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

  script.push({QString(), 2, {"仓库类A"}});
  ASSERT_TRUE(SelectBase("cangku", info, QString(), flags(true, false)));
  EXPECT_EQ(info.id, "1");
  EXPECT_TRUE(info.isClass);

  // without the class button a class is never taken, nor is "all" without 全选
  script.push({QString(), 2, {"仓库类A"}});
  EXPECT_FALSE(SelectBase("cangku", info, QString(), flags()));
  script.push({QString(), 3, {}});
  EXPECT_FALSE(SelectBase("cangku", info, QString(), flags()));

  // a typed text that names only a class is taken when classes may be chosen
  TSelectInfo cls;
  EXPECT_TRUE(SelectBase("wldw", cls, "华东客户", flags(true, false)));
  EXPECT_EQ(cls.id, "10");
  EXPECT_TRUE(cls.isClass);
}

TEST_F(PickerFixture, PartnerPickCarriesBalancesHandlerAndDepartment) {
  Sys().SysOptions[2056] = true;  // the contact line shows the contact person
  Sys().SysOptions[2057] = true;  // and the telephone
  TSelectInfo info;
  ASSERT_TRUE(SelectBase("wldw", info, "华联", flags()));
  EXPECT_EQ(info.id, "11");
  EXPECT_EQ(info.code, "DW001");
  EXPECT_EQ(info.name, "上海华联超市");
  EXPECT_EQ(info.par_jl, "10,");
  EXPECT_EQ(info.ysTotal, Money::fromString("1234.5679"));  // four decimals
  EXPECT_EQ(info.yfTotal, Money::fromString("20.5"));
  EXPECT_EQ(info.yushouTotal, Money::fromString("3"));
  EXPECT_EQ(info.yufuTotal, Money::fromString("4.1235"));
  EXPECT_EQ(info.jsrid, "21");
  EXPECT_EQ(info.jsrName, "张三");
  EXPECT_EQ(info.jsrbmid, "31");
  EXPECT_EQ(info.yuejieDate, 0);
  EXPECT_TRUE(info.contactLine.contains("王经理"));
  EXPECT_TRUE(info.contactLine.contains("021-5555"));
  Sys().SysOptions.remove(2056);
  Sys().SysOptions.remove(2057);

  TSelectInfo emp;
  ASSERT_TRUE(SelectBase("zhiyuan", emp, "ZY001", flags()));
  EXPECT_EQ(emp.name, "张三");
  EXPECT_EQ(emp.bmid, "31");
  EXPECT_EQ(emp.bmcode, "BM01");
  EXPECT_EQ(emp.bmname, "销售部");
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
  TSelectInfo info;
  ASSERT_TRUE(SelectBase("cangku", info, "价;仓=库%", flags()));
  EXPECT_EQ(info.id, "5");
}

TEST_F(PickerFixture, TheDialogShowsTheTreeNarrowsAndOffersTheAllowedButtons) {
  const PickerKind* kind = FindPickerKind("cangku");
  SelectBaseFlags f;
  f.add = true;
  f.del = true;
  auto list = std::make_unique<TBaseList>(*kind, f);
  list->Load(QString());
  TfrmSelectBase dlg(std::move(list), f);
  ASSERT_EQ(dlg.tvClass()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.tvClass()->topLevelItem(0)->text(0), "全部仓库");
  EXPECT_EQ(dlg.tvClass()->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(dlg.ShownRowCount(), 4);  // every warehouse, the class row not

  dlg.SelectClass(1);
  EXPECT_EQ(dlg.ShownRowCount(), 2);
  dlg.SelectClass(0);
  dlg.edFilter()->setText("bYcK");  // initials of 备用仓库
  dlg.ShowList();
  ASSERT_EQ(dlg.ShownRowCount(), 1);
  EXPECT_EQ(dlg.dbGrid()->cellValue("code", 0).toString(), "CK002");

  // no editor registered: no add or delete button whatever the flags
  EXPECT_TRUE(dlg.btnAdd()->isHidden());
  EXPECT_TRUE(dlg.btnDel()->isHidden());
  EXPECT_TRUE(dlg.btnClass()->isHidden());

  dlg.btnOKClick();
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(dlg.Selected().id, "3");
}

TEST_F(PickerFixture, NoteTextsAreAddedThroughTheirEditor) {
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
  ed.SetText("CK003");
  ASSERT_TRUE(ed.PickFromBase());
  EXPECT_EQ(ed.KeyText(), "4");
  EXPECT_EQ(ed.DisplayText(), "门店仓");
  ThjLabeledButtonEdit::SetBasePicker({});
  RegisterBaseEditor("zhaiyao", {});
}

// A picture of the picker on the goods, saved when TOVRIN_SCREENSHOTS names a folder.
TEST_F(PickerFixture, ScreenshotOfTheGoodsPicker) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREENSHOTS");
  const PickerKind* kind = FindPickerKind("sp");
  SelectBaseFlags f;
  f.cls = true;
  f.all = true;
  auto list = std::make_unique<TBaseList>(*kind, f);
  list->Load(QString());
  TfrmSelectBase dlg(std::move(list), f);
  EXPECT_EQ(dlg.ShownRowCount(), 5);
  EXPECT_FALSE(dlg.btnClass()->isHidden());
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREENSHOTS not set";
  dlg.show();
  dlg.SelectClass(50);
  QApplication::processEvents();
  QDir().mkpath(dir);
  EXPECT_TRUE(dlg.grab().save(dir + "/picker-goods.png"));
}
