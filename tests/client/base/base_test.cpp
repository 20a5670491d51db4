// The master-data editors against the embedded stand-in server: saving goods
// with units, partners with settlement terms, the class trees, refusals, the
// value editor's pages and the editor dialog itself.
#include <gtest/gtest.h>

#include <limits>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "appserver/Auth.h"
#include "appserver/InProcessServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "client/base/BaseData.h"
#include "client/base/BaseEditors.h"
#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/picker/BaseEditors.h"
#include "client/common/picker/BaseList.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::base;

namespace {

// An operator with a password, for a second session (tests only).
TOVRIN_REGISTER_PROC("test.base.adduser", [](server::ProcContext& c) {
  server::Statement st(c.db(), QStringLiteral("INSERT OR REPLACE INTO sysuser(id, password) VALUES(?1, ?2)"));
  st.bind(1, Value(int64_t(c.required(QStringLiteral("id")).toLongLong())))
      .bind(2, server::auth::HashPassword(c.param(QStringLiteral("pw")), c.session().core().settings()));
  st.step();
});

struct BaseFixture : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  void SetUp() override {
    core = test::NewAccountSet("base", "基础资料", false);
    LocalCache().Reset();
    ASSERT_TRUE(test::LogInTo(core, "base", "1", QString(), QDate(2026, 6, 1)));
  }
  void TearDown() override {
    LocalCache().Reset();
    test::LogOut();
  }

  static ParamList record(const QString& code, const QString& name) {
    ParamList v;
    v.setEscaped("code", code);
    v.setEscaped("fullname", name);
    return v;
  }
  static std::vector<GoodsUnit> twoUnits(const QString& barcode) {
    GoodsUnit base;
    base.unit = "瓶";
    base.barcode = barcode;
    base.price = 3.5;
    base.price1 = 3.2;
    base.price4 = 3.0;
    GoodsUnit box;
    box.unit = "箱";
    box.rate = 24;
    box.barcode = barcode + "X";
    box.price = 80;
    return {base, box};
  }
  static qint64 saveGoods(const QString& code, const QString& name, qint64 parent = 0) {
    return BaseStore::Save(BaseKind::Goods, parent, record(code, name), twoUnits("69" + code));
  }
  static QString errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.message();
    }
    return QString();
  }
};

TEST_F(BaseFixture, GoodsWithTwoUnitsReachesThePickerAndTheCacheAfterTheStampMoves) {
  RefreshGoodsCache();  // loaded before the goods exists
  dmMain().CheckConnectionTick();
  const QString before = dmMain().ServerStamps().goods;

  const qint64 id = saveGoods("SP001", "矿泉水550ml");
  ASSERT_GT(id, 0);

  // the picker's server list finds it by code and by pinyin initials
  TBaseList list(*FindPickerKind("sp"), SelectBaseFlags{});
  for (const QString& filter : {QStringLiteral("SP001"), QStringLiteral("KQS")}) {
    list.Load(filter);
    const std::vector<int> hits = list.Members(filter);
    ASSERT_EQ(hits.size(), 1u) << filter.toStdString();
    EXPECT_EQ(list.Text(hits[0], "id"), QString::number(id));
    EXPECT_EQ(list.Text(hits[0], "unitName"), "瓶");
  }
  const std::vector<GoodsUnit> units = BaseStore::LoadUnits(id);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[1].unit, "箱");
  EXPECT_DOUBLE_EQ(units[1].rate, 24);
  EXPECT_EQ(units[1].barcode, "69SP001X");

  // the cache still holds the old list until the connection check sees the stamp move
  EXPECT_FALSE(LocalCache().GoodsStale());
  dmMain().CheckConnectionTick();
  EXPECT_NE(dmMain().ServerStamps().goods, before);
  EXPECT_TRUE(LocalCache().GoodsStale());
  ASSERT_TRUE(FindCachedGoods(id));
  DataSet& cache = RefreshGoodsCache();
  EXPECT_EQ(cache.fieldByName("sp_spbh").asString(), "SP001");
  EXPECT_EQ(cache.fieldByName("sp_pym").asString(), "KQS550ML");
  EXPECT_EQ(cache.fieldByName("sp_unit").asString(), "瓶");
  EXPECT_DOUBLE_EQ(cache.fieldByName("sp_lsj").asFloat(), 3.5);
  EXPECT_DOUBLE_EQ(cache.fieldByName("sp_lsj4").asFloat(), 3.0);
  EXPECT_EQ(cache.fieldByName("sp_barcode").asString(), "69SP001");
}

TEST_F(BaseFixture, DuplicateCodesAreRefusedInEveryKind) {
  for (BaseKind k : {BaseKind::Goods, BaseKind::Partner, BaseKind::Employee, BaseKind::Warehouse, BaseKind::Department}) {
    const std::vector<GoodsUnit> units = k == BaseKind::Goods ? twoUnits("1") : std::vector<GoodsUnit>{};
    const qint64 first = BaseStore::Save(k, 0, record("X01", "第一个"), units);
    ASSERT_GT(first, 0);
    const std::vector<GoodsUnit> other = k == BaseKind::Goods ? twoUnits("2") : std::vector<GoodsUnit>{};
    const QString msg = errorOf([&] { BaseStore::Save(k, 0, record("X01", "第二个"), other); });
    EXPECT_TRUE(msg.contains("编号[X01]已经被[第一个]使用")) << msg.toStdString();
    // the record itself keeps its code
    ParamList again = record("X01", "第一个改名");
    again.setValue("id", first);
    EXPECT_EQ(BaseStore::Save(k, 0, again, units), first);
  }
  // a barcode of another goods is refused as well
  const QString msg = errorOf([] { BaseStore::Save(BaseKind::Goods, 0, record("X02", "条码重复"), twoUnits("1")); });
  EXPECT_TRUE(msg.contains("条码[1]已经被商品")) << msg.toStdString();
}

TEST_F(BaseFixture, RequiredFieldsAndUnitRulesAreRefusedBeforeTheServer) {
  QString field;
  EXPECT_EQ(BaseRecordRules(BaseKind::Goods).Check(record("", "名称"), &field), "商品编号不能为空！");
  EXPECT_EQ(field, "code");
  EXPECT_EQ(BaseRecordRules(BaseKind::Partner).Check(record("D1", " "), &field), "单位全名不能为空！");
  EXPECT_EQ(field, "fullname");
  ParamList monthly = record("D1", "月结客户");
  monthly.setValue("isyuejie", "1");
  monthly.setValue("yuejieDate", "32");
  EXPECT_EQ(BaseRecordRules(BaseKind::Partner).Check(monthly, &field), "月结日必须在1到31之间！");
  EXPECT_THROW(BaseStore::Save(BaseKind::Partner, 0, monthly), Error);

  struct Case {
    std::vector<GoodsUnit> units;
    QString refusal;
    int row;
  };
  auto u = [](const QString& name, double rate, const QString& barcode = {}) {
    GoodsUnit g;
    g.unit = name;
    g.rate = rate;
    g.barcode = barcode;
    return g;
  };
  auto priced = [&u](double price) {
    GoodsUnit g = u("个", 1);
    g.price1 = price;
    return g;
  };
  const Case cases[] = {
      {{}, "基本单位不能为空！", 0},
      {{priced(std::numeric_limits<double>::quiet_NaN())}, "单位[个]的价格必须是数字！", 0},
      {{priced(-1)}, "单位[个]的价格不能小于 0", 0},
      {{u("", 1)}, "基本单位不能为空！", 0},
      {{u("个", 1), u("箱", 1)}, "辅助单位[箱]的换算率必须大于0且不等于1！", 1},
      {{u("个", 1), u("箱", -2)}, "辅助单位[箱]的换算率必须大于0且不等于1！", 1},
      {{u("个", 1), u("箱", 12), u("箱", 6)}, "单位[箱]重复！", 2},
      {{u("个", 1), u("箱", 12), u("盒", 12)}, "单位[盒]与[箱]的换算率相同！", 2},
      {{u("个", 1, "A"), u("箱", 12, "A")}, "条码[A]重复！", 1},
      {{u("个", 1), u("箱", 12), u("包", 0.5)}, "", -1},
  };
  for (const Case& c : cases) {
    int row = -1;
    EXPECT_EQ(BaseRecordRules::CheckUnits(c.units, &row), c.refusal);
    EXPECT_EQ(row, c.row) << c.refusal.toStdString();
  }
  // the server refuses the same list on its own
  const QString msg = errorOf([&] {
    ParamList p = BaseStore::SaveParams(BaseKind::Goods, 0, record("U1", "单位错"), {u("个", 1), u("箱", 1)});
    dmMain().ExecProc("p_base_Up_Goods", p);
  });
  EXPECT_EQ(msg, "辅助单位[箱]的换算率必须大于0且不等于1！");
}

TEST_F(BaseFixture, PartnerSettlementTermsRoundTrip) {
  const qint64 handler = BaseStore::Save(BaseKind::Employee, 0, record("Z01", "张三"));
  ParamList v = record("GYS01", "华东供应商");
  v.setValue("JieSuanTianShu", "30");
  v.setValue("isyuejie", "1");
  v.setValue("yuejieDate", "25");
  v.setValue("jsr_id", handler);
  v.setValue("ys_xyd", "5000");
  v.setEscaped("person", "李四;经理");  // typed text with a separator stays one value
  v.setEscaped("postcode", "工商银行");
  v.setEscaped("weburl", "200000");
  const qint64 id = BaseStore::Save(BaseKind::Partner, 0, v);

  DataSet ds;
  BaseStore::LoadOne(BaseKind::Partner, id, ds);
  ASSERT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("JieSuanTianShu").asInteger(), 30);
  EXPECT_EQ(ds.fieldByName("isyuejie").asInteger(), 1);
  EXPECT_EQ(ds.fieldByName("yuejieDate").asInteger(), 25);
  EXPECT_EQ(ds.fieldByName("jsr_Name").asString(), "张三");
  EXPECT_EQ(ds.fieldByName("person").asString(), "李四;经理");
  EXPECT_EQ(ds.fieldByName("postcode").asString(), "工商银行");
  EXPECT_EQ(ds.fieldByName("weburl").asString(), "200000");
  EXPECT_DOUBLE_EQ(ds.fieldByName("ys_xyd").asFloat(), 5000);

  // the editor opens it with the same values and saves them back unchanged
  TfrmBaseEdit dlg(BaseKind::Partner);
  ASSERT_TRUE(dlg.Open(0, id));
  const ParamList shown = dlg.Values();
  EXPECT_EQ(shown.value("JieSuanTianShu"), "30");
  EXPECT_EQ(shown.value("isyuejie"), "1");
  EXPECT_EQ(shown.value("yuejieDate"), "25");
  EXPECT_EQ(shown.value("jsr_id"), QString::number(handler));
  EXPECT_EQ(shown.escaped("person"), "李四;经理");
  // monthly settlement off: the day is dropped
  ParamList off = shown;
  off.setValue("isyuejie", "0");
  BaseStore::Save(BaseKind::Partner, 0, off);
  BaseStore::LoadOne(BaseKind::Partner, id, ds);
  EXPECT_EQ(ds.fieldByName("isyuejie").asInteger(), 0);
  EXPECT_EQ(ds.fieldByName("yuejieDate").asInteger(), 0);
  EXPECT_EQ(ds.fieldByName("JieSuanTianShu").asInteger(), 30);
}

TEST_F(BaseFixture, RecordsAndClassesInUseCannotBeDeleted) {
  const qint64 cls = BaseStore::AddClass(BaseKind::Goods, 0, "01", "饮料");
  const qint64 used = saveGoods("SP101", "可乐", cls);
  const qint64 unused = saveGoods("SP102", "雪碧", cls);
  DataSet ds;
  BaseStore::LoadOne(BaseKind::Goods, cls, ds);
  EXPECT_EQ(ds.fieldByName("sonnum").asInteger(), 2);

  // a document line holds the goods
  tovrin::test::FixtureSql(" INSERT INTO djindex(id, code, djType, dj_state) VALUES(900, 'JH-1', 5, 2) ");
  tovrin::test::FixtureSql(" INSERT INTO djList(id, goodsid, qty) VALUES(900, " + QString::number(used) + ", 1) ");
  EXPECT_EQ(errorOf([&] { BaseStore::Delete(BaseKind::Goods, used); }), "该商品已经被单据使用，不能删除！");
  EXPECT_EQ(errorOf([&] { BaseStore::DeleteClass(BaseKind::Goods, cls); }), "[饮料]下还有商品，不能删除！");
  // a goods with documents cannot become a class
  EXPECT_EQ(errorOf([&] { saveGoods("SP103", "小瓶", used); }), "[可乐]已经使用，不能在其下建立分类！");
  // a class is no goods: it takes no units
  ParamList asGoods = record("01", "饮料");
  asGoods.setValue("id", cls);
  EXPECT_TRUE(errorOf([&] { BaseStore::Save(BaseKind::Goods, 0, asGoods, twoUnits("77")); }).contains("是一类商品"));
  BaseStore::RenameClass(BaseKind::Goods, cls, "01", "饮品");
  BaseStore::LoadOne(BaseKind::Goods, cls, ds);
  EXPECT_EQ(ds.fieldByName("fullname").asString(), "饮品");

  BaseStore::Delete(BaseKind::Goods, unused);
  BaseStore::LoadOne(BaseKind::Goods, unused, ds);
  EXPECT_TRUE(ds.isEmpty());
  BaseStore::LoadOne(BaseKind::Goods, cls, ds);
  EXPECT_EQ(ds.fieldByName("sonnum").asInteger(), 1);

  // warehouses, departments and employees in use
  const qint64 ck = BaseStore::Save(BaseKind::Warehouse, 0, record("CK1", "总仓"));
  const qint64 bm = BaseStore::Save(BaseKind::Department, 0, record("BM1", "销售部"));
  ParamList zy = record("ZY1", "王五");
  zy.setValue("dep_id", bm);
  const qint64 employee = BaseStore::Save(BaseKind::Employee, 0, zy);
  tovrin::test::FixtureSql(" UPDATE djindex SET IntoStock_id = " + QString::number(ck) + " WHERE id = 900 ");
  EXPECT_EQ(errorOf([&] { BaseStore::Delete(BaseKind::Warehouse, ck); }), "该仓库已经被单据使用，不能删除！");
  EXPECT_EQ(errorOf([&] { BaseStore::Delete(BaseKind::Department, bm); }), "该部门下还有职员，不能删除！");
  BaseStore::Delete(BaseKind::Employee, employee);
  BaseStore::Delete(BaseKind::Department, bm);
  EXPECT_TRUE(errorOf([&] { BaseStore::Delete(BaseKind::Department, bm); }).contains("不存在"));
}

// The unit table's prices take numbers only: a letter is refused as it is
// typed, and a text that is no number (pasted) is named as such, not as a
// negative price.
TEST_F(BaseFixture, GoodsUnitPricesTakeNumbersOnly) {
  const qint64 cls = BaseStore::AddClass(BaseKind::Goods, 0, "03", "文具");
  ScriptedDialogs dialogs;
  TfrmBaseEdit dlg(BaseKind::Goods);
  ASSERT_TRUE(dlg.Open(cls, 0));
  qobject_cast<ThjLabeledTextEdit*>(dlg.Editor("code"))->SetText("WJ01");
  qobject_cast<ThjLabeledTextEdit*>(dlg.Editor("fullname"))->SetText("铅笔");
  dlg.SetUnits(twoUnits("6903"));
  dlg.show();
  auto* t = dlg.findChild<QTableWidget*>("gridUnits");
  ASSERT_NE(t, nullptr);
  t->setCurrentCell(0, 3);
  t->editItem(t->item(0, 3));
  auto* e = t->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(e, nullptr);
  const QString before = e->text();
  QTest::keyClicks(e, "abc");
  EXPECT_EQ(e->text(), before);
  EXPECT_EQ(QToolTip::text(), t->horizontalHeaderItem(3)->text() + "只能输入数字");
  QTest::keyClick(e, Qt::Key_Escape);
  t->item(0, 3)->setText("abc");
  dlg.btnOKClick();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "单位[瓶]的价格必须是数字！");
  EXPECT_FALSE(dlg.Confirmed());
}

TEST_F(BaseFixture, GoodsEditorSavesANewGoodsAndShowsOneReadOnly) {
  const qint64 cls = BaseStore::AddClass(BaseKind::Goods, 0, "02", "日用品");
  ScriptedDialogs dialogs;
  qint64 id = 0;
  {
    TfrmBaseEdit dlg(BaseKind::Goods);
    ASSERT_TRUE(dlg.Open(cls, 0));
    EXPECT_EQ(dlg.windowTitle(), "商品信息（新增）");
    auto* full = qobject_cast<ThjLabeledTextEdit*>(dlg.Editor("fullname"));
    ASSERT_TRUE(full);
    full->SetText("洗衣粉");
    emit full->lineEdit()->textEdited("洗衣粉");
    EXPECT_EQ(qobject_cast<ThjLabeledTextEdit*>(dlg.Editor("pym"))->Text(), "XYF");

    dlg.btnOKClick();  // no code yet
    ASSERT_NE(dialogs.last("info"), nullptr);
    EXPECT_EQ(dialogs.last("info")->text, "商品编号不能为空！");
    EXPECT_FALSE(dlg.Confirmed());

    qobject_cast<ThjLabeledTextEdit*>(dlg.Editor("code"))->SetText("RY01");
    dlg.btnOKClick();  // no base unit yet
    EXPECT_EQ(dialogs.last("info")->text, "基本单位不能为空！");

    dlg.SetUnits(twoUnits("6901"));
    const QString picture = test::freshDir("pic") + "p.png";
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(picture));
    dlg.SetPictureSource(picture);
    dlg.btnOKClick();
    ASSERT_TRUE(dlg.Confirmed()) << dialogs.askedTexts().join("|").toStdString();
    id = dlg.recordId();
    EXPECT_TRUE(QImage(GoodsPictureFile(id)).width() == 8);
  }
  DataSet ds;
  BaseStore::LoadOne(BaseKind::Goods, id, ds);
  EXPECT_EQ(ds.fieldByName("par_id").asInteger(), cls);
  EXPECT_EQ(ds.fieldByName("UnitRate").asString(), "1箱=24瓶");

  TfrmBaseEdit view(BaseKind::Goods);
  ASSERT_TRUE(view.Open(-1, id));
  EXPECT_TRUE(view.viewOnly());
  EXPECT_TRUE(view.btnOK()->isHidden());
  EXPECT_TRUE(view.Editor("code")->ReadOnly());
  EXPECT_EQ(view.Units().size(), 2u);
  // a class is not shown as a goods; edited, it is renamed without units
  TfrmBaseEdit asGoods(BaseKind::Goods);
  EXPECT_FALSE(asGoods.Open(-1, cls));
  EXPECT_TRUE(dialogs.last("info")->text.contains("是一类商品"));
  TfrmBaseEdit rename(BaseKind::Goods);
  ASSERT_TRUE(rename.Open(0, cls));
  EXPECT_TRUE(rename.isClass());
  qobject_cast<ThjLabeledTextEdit*>(rename.Editor("fullname"))->SetText("家居日用");
  rename.btnOKClick();
  EXPECT_TRUE(rename.Confirmed()) << dialogs.askedTexts().join("|").toStdString();
  BaseStore::LoadOne(BaseKind::Goods, cls, ds);
  EXPECT_EQ(ds.fieldByName("fullname").asString(), "家居日用");

  // a copy from a source dataset: a new goods with the source's values
  DataSet source;
  BaseStore::LoadOne(BaseKind::Goods, id, source);
  TfrmBaseEdit copy(BaseKind::Goods);
  ASSERT_TRUE(copy.Open(cls, 0, &source));
  EXPECT_EQ(copy.recordId(), 0);
  EXPECT_EQ(copy.Values().escaped("fullname"), "洗衣粉");
  EXPECT_TRUE(copy.Values().escaped("code").isEmpty());
  EXPECT_EQ(copy.Units().size(), 2u);
}

TEST_F(BaseFixture, EditorsBuildAClassTree) {
  ScriptedDialogs dialogs;
  auto fill = [](TfrmBaseEdit& d, const QString& code, const QString& name) {
    qobject_cast<ThjLabeledTextEdit*>(d.Editor("code"))->SetText(code);
    qobject_cast<ThjLabeledTextEdit*>(d.Editor("fullname"))->SetText(name);
  };
  // a class of its own: no units
  TfrmBaseEdit cls(BaseKind::Goods);
  ASSERT_TRUE(cls.Open(0, 0));
  fill(cls, "05", "文具");
  qobject_cast<ThjCheckBox*>(cls.Editor("asClass"))->SetChecked(true);
  cls.btnOKClick();
  ASSERT_TRUE(cls.Confirmed()) << dialogs.askedTexts().join("|").toStdString();
  // a goods below it, its class chosen in the editor
  TfrmBaseEdit member(BaseKind::Goods);
  ASSERT_TRUE(member.Open(0, 0));
  fill(member, "0501", "铅笔");
  qobject_cast<ThjLabeledButtonEdit*>(member.Editor("PAR_ID"))->SetRecord(QString::number(cls.recordId()), "05", "文具");
  member.SetUnits({GoodsUnit{0, "支", 1, {}, 1, 0, 0, 0, 0, 0, 0}});
  member.btnOKClick();
  ASSERT_TRUE(member.Confirmed()) << dialogs.askedTexts().join("|").toStdString();
  DataSet ds;
  BaseStore::LoadOne(BaseKind::Goods, member.recordId(), ds);
  EXPECT_EQ(ds.fieldByName("par_id").asInteger(), cls.recordId());
  BaseStore::LoadOne(BaseKind::Goods, cls.recordId(), ds);
  EXPECT_EQ(ds.fieldByName("sonnum").asInteger(), 1);
  // a new record opened in a class shows it; an existing one does not offer it
  TfrmBaseEdit next(BaseKind::Goods);
  ASSERT_TRUE(next.Open(cls.recordId(), 0));
  EXPECT_EQ(qobject_cast<ThjLabeledButtonEdit*>(next.Editor("PAR_ID"))->DisplayText(), "文具");
  TfrmBaseEdit existing(BaseKind::Goods);
  ASSERT_TRUE(existing.Open(0, member.recordId()));
  EXPECT_TRUE(existing.Editor("PAR_ID")->isHidden());
}

TEST_F(BaseFixture, OperatorsNeedTheRightsOfTheKindAndOfTheRecord) {
  const qint64 goods = saveGoods("SP201", "毛巾");
  const qint64 other = saveGoods("SP202", "浴巾");
  ParamList u;
  u.setValue("id", "7");
  u.setValue("pw", "pw7");
  dmMain().ExecProc("test.base.adduser", u);
  // operator 7 may change goods but neither add nor delete them, and not goods SP202
  tovrin::test::FixtureSql(" INSERT INTO syspurview(userid, code, isbj) VALUES(7, '1001', 1), (7, '100102', 1) ");
  tovrin::test::FixtureSql(" INSERT INTO baseGoodsPurview(id, czy_id, isbj) VALUES(" + QString::number(other) + ", 7, 0) ");

  server::InProcessServer second(core);
  link::AppServerApi api(second);
  ASSERT_TRUE(api.initDataBase("base").ok());
  ASSERT_TRUE(api.login("UserId=7\r\nPassword=pw7").ok());
  auto call = [&api](const QString& proc, ParamList p) {
    p.setValue("czy_id", "7");
    const link::Reply r = api.execProc(proc, p.text());
    return r.ok() ? QString() : r.error;
  };
  ParamList change = record("SP201", "小毛巾");
  change.setValue("id", goods);
  EXPECT_EQ(call("p_base_Up_Goods", change), "");
  ParamList barred = record("SP202", "大浴巾");
  barred.setValue("id", other);
  EXPECT_EQ(call("p_base_Up_Goods", barred), "您没有执行该操作的权限!");
  EXPECT_EQ(call("p_base_Up_Goods", record("SP203", "新毛巾")), "您没有执行该操作的权限!");
  ParamList del;
  del.setValue("id", goods);
  EXPECT_EQ(call("p_base_Del_Goods", del), "您没有执行该操作的权限!");
}

TEST_F(BaseFixture, PickerHooksReachTheEditors) {
  for (const char* group : {"sp", "wldw", "zhiyuan", "cangku", "bumen"}) {
    const BaseEditorHooks h = FindBaseEditor(group);
    EXPECT_TRUE(h.edit && h.remove) << group;
  }
  const qint64 ck = BaseStore::Save(BaseKind::Warehouse, 0, record("CK9", "临时仓"));
  FindBaseEditor("cangku").remove(ck);
  DataSet ds;
  BaseStore::LoadOne(BaseKind::Warehouse, ck, ds);
  EXPECT_TRUE(ds.isEmpty());
}

// ---------------------------------------------------------------- value editor

TEST(TfrmBaseSetTest, OpeningBalancePagesCheckInOrder) {
  ScriptedDialogs dialogs;
  TfrmBaseSet dlg;
  dlg.SetPage(2);
  EXPECT_EQ(dlg.windowTitle(), "期初应收应付款");
  struct Case {
    double ys, yf, yushou, yufu;
    QString refusal;
  };
  const Case cases[] = {
      {-1, 0, 0, 0, "期初应收款不能小于 0"},
      {0, 0, 0, -5, "期初预付款不能小于 0"},
      {10, 10, 3, 3, "不能同时录入期初预收和期初预付！"},
      {10, 10, 0, 3, "不能同时录入期初应收和期初应付！"},
      {10, 0, 0, 3, ""},
  };
  for (const Case& c : cases) {
    dlg.edqcysTotal00->SetValue(c.ys);
    dlg.edqcyfTotal00->SetValue(c.yf);
    dlg.edqcyushouTotal00->SetValue(c.yushou);
    dlg.edqcYufuTotal00->SetValue(c.yufu);
    EXPECT_EQ(dlg.CheckPage(), c.refusal);
  }
  dlg.btnOKClick();
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(dlg.edTotal00->MaxValue(), 99999999999.0);

  // quantity and price give the amount; the amount gives the price back
  dlg.SetPage(1);
  dlg.edQty1->SetValue(3);
  dlg.edPrice1->SetValue(2.5);
  dlg.Recalc(dlg.edPrice1);
  EXPECT_DOUBLE_EQ(dlg.edTotal1->Value(), 7.5);
  dlg.edTotal1->SetValue(10);
  dlg.Recalc(dlg.edTotal1);
  EXPECT_DOUBLE_EQ(dlg.edPrice1->Value(), RoundPrice(10.0 / 3));
  dlg.edPrice1->SetValue(-1);
  EXPECT_EQ(dlg.CheckPage(), "成本均价不能小于 0");

  dlg.SetPage(6);
  dlg.edQty6->SetValue(2);
  EXPECT_EQ(dlg.CheckPage(), "数量、单价和金额必须全部为0或全大于0");
  dlg.SetPage(7);
  dlg.edQty7->SetValue(2);
  dlg.edPrice7->SetValue(4);
  dlg.Recalc(dlg.edQty7);
  EXPECT_EQ(dlg.CheckPage(), "数量、单价、金额、成本单价、成本金额必须全部为0或全大于0");
  dlg.SetCostVisible(false);
  EXPECT_EQ(dlg.CheckPage(), "");

  dlg.SetPage(8);
  dlg.ShelfDays = 30;
  dlg.edOutDate8->SetDate(QDate(2026, 1, 1));
  dlg.DateChanged(dlg.edOutDate8);
  EXPECT_EQ(dlg.edYxqDate8->Date(), QDate(2026, 1, 31));
}

TEST(TfrmBaseSetTest, DocumentPriceAndNotePages) {
  ScriptedDialogs dialogs;
  TfrmBaseSet dlg;
  dlg.SetPage(9);
  EXPECT_EQ(dlg.windowTitle(), "请修改以下内容");
  dlg.btnOKClick();
  EXPECT_EQ(dialogs.last("info")->text, "请选择职员！");
  EXPECT_FALSE(dlg.Confirmed());
  dlg.edzy9->SetRecord("5", "Z5", "赵六");
  EXPECT_EQ(dlg.CheckPage(), "单据编号不能为空");
  dlg.edCode9->SetText("XS-001");
  EXPECT_EQ(dlg.CheckPage(), "");

  dlg.SetPage(3);
  EXPECT_EQ(dlg.windowTitle(), "新价格录入");
  dlg.edlowestSalePrice->SetValue(-1);  // the lowest price is not checked
  EXPECT_EQ(dlg.CheckPage(), "");
  dlg.edbuyprice->SetValue(-1);
  EXPECT_EQ(dlg.CheckPage(), "最近折后进价不能小于 0");
  dlg.SetPage(4);
  dlg.edsalediscount4->SetValue(-0.1);
  EXPECT_EQ(dlg.CheckPage(), "最近销售折扣不能小于 0");

  dlg.SetPage(10);
  dlg.btnOK()->setVisible(false);
  dlg.edZhaiYao10->SetText("备注内容");
  dlg.show();
  EXPECT_TRUE(dlg.edZhaiYao10->ReadOnly());
  dlg.hide();
  dlg.btnOK()->setVisible(true);
  dlg.show();
  EXPECT_FALSE(dlg.edZhaiYao10->ReadOnly());
  EXPECT_EQ(dlg.edZhaiYao10->Text(), "备注内容");  // kept between showings
  dlg.hide();
}

}  // namespace
