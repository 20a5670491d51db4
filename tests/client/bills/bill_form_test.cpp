// The purchase receipt on the template against the stand-in server: save
// and reload in each page mode, a retried save, approval over two levels,
// the save-and-print button's state.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>
#include <QMenu>
#include <QFile>
#include <QSettings>

#include "appserver/InProcessServer.h"
#include "client/bills/extras/BillNavigation.h"
#include "client/bills/purchase/fuBillJHD.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/picker/BaseList.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/IBillForm.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/Gbk.h"
#include "common/IniFile.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

using namespace tovrin;

namespace {

struct Receipt : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  qint64 goods = 0, unit = 0, supplier = 0, warehouse = 0;
  TBillTypeInfo savedType;

  static void SetUpTestSuite() { core = test::NewAccountSet("bills", "单据测试", true); }
  static void TearDownTestSuite() { core.reset(); }

  void SetUp() override {
    ASSERT_TRUE(test::LogInTo(core, "bills"));
    savedType = *BillTypes().find(5);
    DataSet ds;
    dmMain().ExecQuery("SELECT g.id, u.id AS unitid FROM basegoods AS g JOIN baseGoodsunit AS u ON u.goodsid = g.id "
                       "WHERE g.sonnum = 0 ORDER BY g.id", ds);
    ASSERT_FALSE(ds.isEmpty());
    goods = ds.fieldByName("id").asInteger();
    unit = ds.fieldByName("unitid").asInteger();
    dmMain().ExecQuery("SELECT id FROM baseWLDW WHERE sonnum = 0 ORDER BY id", ds);
    supplier = ds.fieldByName("id").asInteger();
    dmMain().ExecQuery("SELECT id FROM baseCK WHERE sonnum = 0 ORDER BY id", ds);
    warehouse = ds.fieldByName("id").asInteger();
  }
  void TearDown() override {
    *BillTypes().find(5) = savedType;
    test::LogOut();
  }

  std::unique_ptr<TfrmBillJHD> open(qint64 id) {
    auto f = std::make_unique<TfrmBillJHD>();
    f->BillId = id;
    f->SetModuleCode("2004");
    f->resize(1280, 760);
    f->show();
    return f;
  }
  void fill(TfrmBillJHD& f, double qty, double price) {
    f.Roles().partner->SetRecord(QString::number(supplier), "", "供应商");
    f.Roles().warehouse->SetRecord(QString::number(warehouse), "", "仓库");
    GridLineTable& l = f.Lines();
    l.SetCell("goodsid", 0, goods);
    l.SetCell("code", 0, "G");
    l.SetCell("fullname", 0, "商品");
    l.SetCell("goodsCode", 0, "G");
    l.SetCell("goodsname", 0, "商品");
    l.SetCell("unitid", 0, unit);
    l.SetCell("rate", 0, 1);
    l.SetCell("qty", 0, qty);
    l.SetCell("Price", 0, price);
    f.CalcRow("qty", 0);
  }
  int count(const QString& sql) {
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    return int(ds.field(0).asInteger());
  }
};

TEST_F(Receipt, SaveAndLoadInEachPageMode) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  EXPECT_EQ(f->PageMode(), 0);
  EXPECT_EQ(f->PageTitle(), "进货单");
  fill(*f, 2, 10);
  EXPECT_EQ(f->Lines().Number("taxTotalSum", 0), 20);
  f->CheckBill(false);
  f->SaveBill(false);
  const qint64 draftId = f->BillId;
  ASSERT_GT(draftId, 0);

  auto d = open(draftId);
  EXPECT_EQ(d->PageMode(), 1);
  EXPECT_FALSE(d->IsReadOnly());
  EXPECT_EQ(d->Lines().Id("goodsid", 0), goods);
  EXPECT_EQ(d->Lines().Number("qty", 0), 2);
  EXPECT_EQ(d->Roles().partner->KeyText(), QString::number(supplier));
  EXPECT_EQ(d->RowCount(), Sys().DefaultBillRows);
  // posting the loaded draft keeps its id
  d->Lines().SetCell("qty", 0, 3);
  d->CalcRow("qty", 0);
  d->CheckBill(true);
  d->SaveBill(true);
  EXPECT_EQ(d->BillId, draftId);

  auto p = open(draftId);
  EXPECT_EQ(p->PageMode(), 2);
  EXPECT_TRUE(p->IsReadOnly());
  EXPECT_FALSE(p->Tool("btnBillSave")->isEnabled());
  EXPECT_EQ(p->Lines().Number("qty", 0), 3);
  EXPECT_EQ(p->Lines().Number("taxTotalSum", 0), 30);
  // the save-and-print hot key does nothing on a posted document
  const int before = count("SELECT count(*) FROM djindex");
  p->btnSavePrintClick();
  EXPECT_EQ(count("SELECT count(*) FROM djindex"), before);
}

TEST_F(Receipt, RetriedSaveReturnsTheFirstDocument) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  fill(*f, 1, 5);
  ParamList header = f->SaveHeader();
  header.setValue(bills::kRequestKeyName, bills::NewRequestKey());
  const QByteArray lines = f->SaveLines();
  DataSet accounts;
  f->SaveAccounts(accounts);
  const int before = count("SELECT count(*) FROM djindex");
  ParamList first = header, second = header;
  const int id1 = dmMain().ExecService("THJService", "SaveToDraft", first, Value::packet(lines),
                                       Value::packet(accounts.toPacket()));
  const int id2 = dmMain().ExecService("THJService", "SaveToDraft", second, Value::packet(lines),
                                       Value::packet(accounts.toPacket()));
  EXPECT_GT(id1, 0);
  EXPECT_EQ(id1, id2);
  EXPECT_EQ(count("SELECT count(*) FROM djindex"), before + 1);
  // the form sends a key of its own with every save
  f->SaveBill(false);
  EXPECT_NE(f->BillId, id1);
  EXPECT_TRUE(f->PendingRequestKey().isEmpty());
}

TEST_F(Receipt, ApprovalOverTwoLevels) {
  ScriptedDialogs dialogs;
  test::FixtureSql("UPDATE sysdjb SET inputnum = 3, InputID2 = ',1,', InputID3 = ',7,' WHERE id = 5");
  TBillTypeInfo* t = BillTypes().find(5);
  t->AuditLevels = 3;
  t->AuditorIds = {",1,", ",7,", "", ""};
  auto f = open(0);
  fill(*f, 1, 8);
  f->SaveBill(false);
  const qint64 id = f->BillId;

  auto d = open(id);
  ASSERT_EQ(d->PageMode(), 1);
  EXPECT_FALSE(d->edInput(2)->isHidden());
  EXPECT_FALSE(d->edInput(3)->isHidden());
  EXPECT_TRUE(d->edInput(4)->isHidden());
  EXPECT_EQ(d->edInput(3)->y(), 20);  // level 3 moves to the second row
  // posting before the levels are approved
  EXPECT_THROW(d->SaveBill(true), Error);
  // level 2: approved, and the draft is read-only at once
  d->SetAuditLevel(2);
  EXPECT_EQ(d->edInput(2)->KeyText(), "1");
  EXPECT_TRUE(d->IsReadOnly());
  // level 3: the operator is not on its list
  d->SetAuditLevel(3);
  ASSERT_FALSE(dialogs.asked().empty());
  EXPECT_EQ(dialogs.asked().back().text, "您没有这种单据这一级的审核权限！");
  EXPECT_EQ(d->edInput(3)->KeyText(), "0");
  // the server refuses the same step when a client skips the check
  ParamList p;
  p.setValue("id", id);
  p.setValue("level", 3);
  p.setValue("approve", 1);
  EXPECT_THROW(dmMain().ExecProc("P_JXC_DJ_SetAudit", p), Error);
  EXPECT_EQ(count(QString("SELECT inputid3 FROM djindex WHERE id = %1").arg(id)), 0);
  // with the operator on the list, both levels approved, the draft posts
  test::FixtureSql("UPDATE sysdjb SET InputID3 = ',7,1,' WHERE id = 5");
  t->AuditorIds[1] = ",7,1,";
  d->SetAuditLevel(3);
  EXPECT_EQ(d->edInput(3)->KeyText(), "1");
  d->SaveBill(true);
  auto posted = open(id);
  EXPECT_EQ(posted->PageMode(), 2);
  // a posted document's approvals cannot be changed
  p.setValue("approve", 0);
  EXPECT_THROW(dmMain().ExecProc("P_JXC_DJ_SetAudit", p), Error);
  test::FixtureSql("UPDATE sysdjb SET inputnum = 1, InputID2 = '', InputID3 = '' WHERE id = 5");
}

TEST_F(Receipt, CloseQuestionForUnsavedEdits) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  EXPECT_TRUE(f->FormCloseQuery());  // nothing entered: no question
  fill(*f, 1, 2);
  ASSERT_TRUE(f->Modified);
  dialogs.answer(0);  // Esc keeps the form open
  EXPECT_FALSE(f->FormCloseQuery());
  ASSERT_FALSE(dialogs.asked().empty());
  const AskedDialog& q = dialogs.asked().back();
  EXPECT_EQ(q.title, "单据提示");
  EXPECT_EQ(q.text, kCloseQuestion);
  EXPECT_EQ(q.buttons.size(), 3);
  EXPECT_EQ(q.buttons.value(2), "废弃退出(&C)");
  dialogs.answer(3);
  EXPECT_TRUE(f->FormCloseQuery());
  // discarded: a second close (the page's sub-window after it) asks nothing more
  EXPECT_FALSE(f->Modified);
  const size_t asked = dialogs.asked().size();
  EXPECT_TRUE(f->FormCloseQuery());
  EXPECT_EQ(dialogs.asked().size(), asked);
}

TEST_F(Receipt, PaymentSplitOverSeveralAccountsSendsOneRowPerAmount) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  BandedGrid* g = f->AccountPanel(1)->gridAccounts();
  ASSERT_GE(g->rowCount(), 2);
  g->setCellValue("total", 0, 30.0);
  g->setCellValue("total", 1, 0.0);
  f->Roles().payAmount->SetValue(30);
  f->Roles().payAmount->setEnabled(false);  // as the panel leaves it for a split
  f->Roles().payAccount->setEnabled(false);
  DataSet rows;
  f->SaveAccounts(rows);
  ASSERT_EQ(rows.recordCount(), 1);
  rows.first();
  EXPECT_EQ(rows.fieldByName("km_id").asString(), g->cellValue("id", 0).toString());
  EXPECT_EQ(rows.fieldByName("type").asString(), "1");
  EXPECT_EQ(rows.fieldByName("Lendtotal").asString(), "30");
  EXPECT_EQ(rows.fieldByName("dbtotal").asString(), "0");
}

// The payment panels are read only when first needed: a stored document
// with a split payment, opened and saved again without its panel ever shown,
// still sends the stored rows; a new document in the same form starts from
// zeros again.
TEST_F(Receipt, SplitPaymentOfAStoredDocumentKeepsItsRowsWithoutThePanelShown) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  fill(*f, 2, 4);
  BandedGrid* g = f->AccountPanel(1)->gridAccounts();
  ASSERT_GE(g->rowCount(), 2);
  const QString first = g->cellValue("id", 0).toString(), second = g->cellValue("id", 1).toString();
  g->setCellValue("total", 0, 3.0);
  g->setCellValue("total", 1, 5.0);
  ASSERT_TRUE(f->AccountPanel(1)->SumUpAccounts());
  f->ApplyAccountPanel(1);
  f->SaveBill(false);
  ASSERT_GT(f->BillId, 0);

  auto stored = open(f->BillId);
  EXPECT_FALSE(stored->Roles().payAmount->isEnabled());
  auto rowsOf = [](TfrmBillJHD& form) {
    DataSet rows;
    form.SaveAccounts(rows);
    QStringList out;
    for (rows.first(); !rows.eof(); rows.next())
      out << rows.fieldByName("km_id").asString() + "=" + rows.fieldByName("Lendtotal").asString();
    return out;
  };
  EXPECT_EQ(rowsOf(*stored), QStringList({first + "=3", second + "=5"}));
  stored->NewBill();
  BandedGrid* fresh = stored->AccountPanel(1)->gridAccounts();
  ASSERT_EQ(fresh->rowCount(), g->rowCount());
  for (int r = 0; r < fresh->rowCount(); ++r) EXPECT_EQ(fresh->cellValue("total", r).toDouble(), 0) << r;
}

TEST_F(Receipt, LastDocumentLoadsIntoTheSameForm) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  fill(*f, 2, 4);
  f->SaveBill(true);
  const qint64 posted = f->BillId;
  auto g = open(0);
  ASSERT_TRUE(billnav::Navigate(g->Host(), billnav::Step::Last));
  EXPECT_EQ(g->BillId, posted);
  EXPECT_EQ(g->PageMode(), 2);
  EXPECT_EQ(g->Lines().Number("qty", 0), 2);
}

// The document popup also offers the title bar's small buttons (上一张, 最末一张,
// ...), each entry once even where the menu has it already (单据导入).
TEST_F(Receipt, ThePopupOffersTheTitleButtonsOnce) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  f->pmBillPopup();
  QStringList items;
  for (QAction* a : f->pmBill()->actions())
    if (!a->isSeparator()) items << QString(a->text()).remove('&');
  for (const char* title : {"上一张", "最末一张", "查找单据"}) EXPECT_EQ(items.count(title), 1) << title;
  EXPECT_EQ(items.removeDuplicates(), 0) << items.join(' ').toStdString();
}

// The header layout file is one of the program's GBK INI files; a file the
// former writer left (UTF-8, section names escaped as %U....) still reads
// and is written again in the program's form.
TEST_F(Receipt, HeaderLayoutIsAGbkIniFileAndOldFilesStillRead) {
  const QString path = TempFile("进货单");
  QFile::remove(path);
  auto readRaw = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  {
    TfrmBillJHD f;
    f.ApplyHeaderLayout(true);
  }
  QByteArray raw = readRaw();
  EXPECT_FALSE(raw.contains("%U"));
  EXPECT_TRUE(raw.contains(toGbk("[供货单位]\r\n"))) << raw.left(200).toStdString();
  EXPECT_EQ(IniFile(path).readString("供货单位", "Caption"), "供货单位");
  IniFile(path).writeInteger("供货单位", "Left", 300);
  {
    TfrmBillJHD f;
    f.ApplyHeaderLayout(false);
    EXPECT_EQ(f.Roles().partner->x(), 300);
  }

  QFile::remove(path);
  {
    QSettings old(path, QSettings::IniFormat);
    old.setValue("panTitle/Height", 60);
    old.setValue("供货单位/Left", 280);
    old.setValue("供货单位/Caption", "供应商");
  }
  ASSERT_TRUE(readRaw().contains("%U"));
  {
    TfrmBillJHD f;
    f.ApplyHeaderLayout(false);
    EXPECT_EQ(f.Roles().partner->x(), 280);
    EXPECT_EQ(f.Roles().partner->Caption(), "供应商");
  }
  raw = readRaw();
  EXPECT_FALSE(raw.contains("%U"));
  EXPECT_EQ(IniFile(path).readString("供货单位", "Caption"), "供应商");
  EXPECT_EQ(IniFile(path).readInteger("panTitle", "Height"), 60);
  QFile::remove(path);
}

// The plain labels of the header are in the layout file like the editors:
// written under their caption, then moved and renamed from it; the value a
// label shows follows the caption it was given, and the next write goes to
// the section of the new caption.
TEST_F(Receipt, HeaderLayoutMovesAndRenamesThePlainLabels) {
  const QString path = TempFile("进货单");
  QFile::remove(path);
  {
    TfrmBillJHD f;
    f.ApplyHeaderLayout(true);
  }
  IniFile ini(path);
  EXPECT_EQ(ini.readString("优惠后金额：", "Caption"), "优惠后金额：");
  EXPECT_EQ(ini.readString("优惠后金额：", "Visible"), "1");
  ini.writeInteger("优惠后金额：", "Left", 420);
  ini.writeInteger("优惠后金额：", "Top", 30);
  ini.writeString("优惠后金额：", "Caption", "应付合计：");
  {
    TfrmBillJHD f;
    f.ApplyHeaderLayout(true);
    ThjCaptionLabel* l = f.Roles().remainingLabel;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->pos(), QPoint(420, 30));
    EXPECT_EQ(l->text(), "应付合计：");
    f.ShowRemaining(12.5);
    EXPECT_EQ(l->text(), "应付合计：12.5");
  }
  EXPECT_EQ(IniFile(path).readInteger("应付合计：", "Left"), 420);
  QFile::remove(path);
}

// Purchase prices and amounts of the lines show and print masked for an
// operator without the cost right.
TEST_F(Receipt, LinePricesAreMaskedWithoutTheCostRight) {
  const bool before = Sys().CostRight();
  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    Sys().RightFlags.insert("6003", held);
    auto f = open(0);
    fill(*f, 2, 4);
    const GridModel* m = f->dbX()->model();
    int costColumns = 0;
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->column(c).tags.cost) {
        ++costColumns;
        EXPECT_EQ(m->isMasked(c), !held) << m->column(c).fieldName.toStdString();
      }
    EXPECT_GE(costColumns, 2);
    const int price = m->columnIndex("Price");
    EXPECT_EQ(m->displayText(m->recordAt(0), price) == "***", !held);
    DataSet detail;
    f->BuildPrintDetail(detail);
    ASSERT_GT(detail.recordCount(), 0);
    detail.first();
    EXPECT_EQ(detail.fieldByName("单价").asString() == "*", !held);
  }
  Sys().RightFlags.insert("6003", before);
}

TEST_F(Receipt, RegisteredForTheDocumentFactory) {
  BillFormFactory make = FindBillForm(5);
  ASSERT_TRUE(bool(make));
  IBillForm* form = make();
  std::unique_ptr<QWidget> owner(form->widget());
  EXPECT_EQ(form->Title(), "进货单");
  EXPECT_NE(dynamic_cast<TfrmBillJHD*>(owner.get()), nullptr);
}

// Every picker editor of every document form names a kind the base-data
// picker knows (kinds written in Chinese arrive as written).
TEST_F(Receipt, EveryHeaderPickerNamesAKindThePickerKnows) {
  const std::vector<int> types = RegisteredBillTypes();
  ASSERT_FALSE(types.empty());
  QStringList unknown;
  for (int t : types) {
    std::unique_ptr<QWidget> owner(FindBillForm(t)()->widget());
    for (auto* e : owner->findChildren<ThjLabeledButtonEdit*>())
      if (!e->UProperties().isEmpty() && !FindPickerKind(e->UProperties()))
        unknown << QString("%1 %2 %3").arg(t).arg(e->objectName(), e->UProperties());
  }
  EXPECT_TRUE(unknown.isEmpty()) << unknown.join("; ").toStdString();
}

}  // namespace

// 查看科目 fired from its menu item: before the first save it asks for one, a
// posted document without money moved has no rows, a payment of 3 + 5 over
// two accounts lists each account with its movement (paid out: 0 - 3, 0 - 5).
TEST_F(Receipt, ViewAccountsListsThePostedAccountRows) {
  ScriptedDialogs dialogs;
  ASSERT_TRUE(LoadSysConfig());  // the operator's rights: the view needs the cost right
  auto f = open(0);
  QAction* view = f->Tool("btnkmxq");
  ASSERT_TRUE(view->isVisible());
  view->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "只有保存后才能查看科目详情！");

  fill(*f, 2, 4);
  f->SaveBill(true);
  auto plain = open(f->BillId);
  dialogs.clear();
  plain->Tool("btnkmxq")->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->text, "无科目详情！");

  auto paid = open(0);
  fill(*paid, 2, 4);
  BandedGrid* g = paid->AccountPanel(1)->gridAccounts();
  ASSERT_GE(g->rowCount(), 2);
  g->setCellValue("total", 0, 3.0);
  g->setCellValue("total", 1, 5.0);
  ASSERT_TRUE(paid->AccountPanel(1)->SumUpAccounts());
  paid->ApplyAccountPanel(1);
  paid->SaveBill(true);
  auto posted = open(paid->BillId);
  dialogs.clear();
  posted->Tool("btnkmxq")->trigger();
  ASSERT_NE(dialogs.last("info"), nullptr);
  EXPECT_EQ(dialogs.last("info")->title, "科目");
  auto name = [](const Value& id) {
    DataSet ds;
    dmMain().ExecQuery("SELECT fullname FROM baseKM WHERE id = " + id.toString(), ds);
    return ds.fieldByName("fullname").asString();
  };
  const QString first = name(g->cellValue("id", 0)), second = name(g->cellValue("id", 1));
  EXPECT_EQ(dialogs.last("info")->text, first + "：-3\n" + second + "：-5\n");
}

TEST_F(Receipt, DateAndNumberStandAtTheRightEdgeInTheirWidths) {
  auto f = open(0);
  QApplication::processEvents();
  const QWidget* date = f->edBillDate()->editor();
  const QWidget* code = f->edBillCode()->editor();
  const QWidget* button = f->headerPanel()->findChild<QWidget*>("btnzdbh");
  ASSERT_TRUE(button);
  // 87 unless the font needs more for a whole date
  const int dateWidth = std::max(87, date->sizeHint().width());
  EXPECT_EQ(date->width(), dateWidth);
  EXPECT_EQ(code->width(), 173);
  EXPECT_EQ(button->x(), f->width() - 50);
  auto left = [&](const QWidget* w) { return w->mapTo(f->headerPanel(), QPoint(0, 0)).x(); };
  EXPECT_EQ(left(code) + 173, button->x());
  EXPECT_EQ(left(date) + dateWidth + 68, left(code));
}

TEST_F(Receipt, LeavingTheDateWithNoDateInItTakesToday) {
  auto f = open(0);
  QDateEdit* d = f->edBillDate()->dateEdit();
  auto leave = [&] {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(d, &out);
  };
  d->setDate(QDate(2020, 1, 5));
  leave();
  EXPECT_EQ(d->date(), QDate(2020, 1, 5));  // a date stays
  QTest::keyClick(d, Qt::Key_End);
  QTest::keyClick(d, Qt::Key_Backspace);
  QTest::keyClick(d, Qt::Key_Backspace);
  ASSERT_FALSE(QDate::fromString(d->text(), d->displayFormat()).isValid()) << d->text().toStdString();
  leave();
  EXPECT_EQ(d->date(), QDate::currentDate());
}

TEST_F(Receipt, ARedWordDocumentShowsRedTextAndItsStamp) {
  ScriptedDialogs dialogs;
  auto f = open(0);
  fill(*f, 1, 5);
  f->CheckBill(true);
  f->SaveBill(true);
  ASSERT_GT(f->BillId, 0);
  Sys().RightFlags.insert("200201", true);
  auto posted = open(f->BillId);
  billnav::SetReopenBill([](int, qint64) {});
  QToolButton* reverse = posted->TitleButton("btnhongcongzuofei");
  ASSERT_TRUE(reverse && reverse->isVisibleTo(posted.get()));
  reverse->click();  // 确定(&O) is the default
  const int copy = count(QStringLiteral("SELECT red_id FROM djindex WHERE id = %1").arg(f->BillId));
  ASSERT_GT(copy, 0);
  auto r = open(copy);
  auto rowText = [&](const TfrmBillJHD& form) {
    GridModel* m = form.dbX()->model();
    return m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>();
  };
  EXPECT_EQ(rowText(*r), QColor(Qt::red));
  EXPECT_EQ(r->Roles().partner->editor()->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_TRUE(r->shpFlag()->isVisibleTo(r.get()));
  EXPECT_EQ(r->lblFlag()->text(), "红字单据");
  r->NewBill();
  EXPECT_FALSE(rowText(*r).isValid());
  EXPECT_NE(r->Roles().partner->editor()->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_FALSE(r->shpFlag()->isVisibleTo(r.get()));
}

TEST_F(Receipt, ApprovalButtonsOverFiveLevels) {
  ScriptedDialogs dialogs;
  test::FixtureSql("UPDATE sysdjb SET inputnum = 5, InputID2 = ',1,', InputID3 = ',1,', InputID4 = ',1,', "
                   "InputID5 = ',1,' WHERE id = 5");
  TBillTypeInfo* t = BillTypes().find(5);
  t->AuditLevels = 5;
  t->AuditorIds = {",1,", ",1,", ",1,", ",1,"};
  auto f = open(0);
  for (int level = 1; level <= 5; ++level) EXPECT_TRUE(f->edInput(level)->isHidden()) << level;
  fill(*f, 1, 8);
  f->SaveBill(false);
  auto d = open(f->BillId);
  const QPoint at[5] = {{72, 2}, {72, 20}, {268, 2}, {268, 20}, {464, 20}};
  for (int level = 1; level <= 5; ++level) {
    EXPECT_FALSE(d->edInput(level)->isHidden()) << level;
    EXPECT_EQ(d->edInput(level)->pos(), at[level - 1]) << level;
    EXPECT_EQ(d->edInput(level)->Caption(), t->AuditorCaptions[size_t(level - 1)]) << level;
  }
  auto column = [&](int level) {
    return count(QStringLiteral("SELECT inputid%1 FROM djindex WHERE id = %2").arg(level).arg(d->BillId));
  };
  d->edInput(4)->button()->click();  // a higher level before a lower one
  EXPECT_EQ(d->edInput(4)->KeyText(), "1");
  EXPECT_EQ(column(4), 1);
  d->edInput(4)->button()->click();  // the approver revokes his own approval
  EXPECT_EQ(d->edInput(4)->KeyText(), "0");
  EXPECT_EQ(column(4), 0);
  // another operator's approval is not revoked
  d->edInput(5)->SetRecord("7", "", "张三");
  d->edInput(5)->button()->click();
  ASSERT_FALSE(dialogs.asked().empty());
  EXPECT_EQ(dialogs.asked().back().text, "本级已经被[张三]审核，您不能反审核！");
  EXPECT_EQ(d->edInput(5)->KeyText(), "7");
  test::FixtureSql("UPDATE sysdjb SET inputnum = 1, InputID2 = '', InputID3 = '', InputID4 = '', InputID5 = '' "
                   "WHERE id = 5");
}

TEST_F(Receipt, ADocumentTheServerNoLongerHasLeavesAnEmptyForm) {
  ScriptedDialogs dialogs;
  auto f = open(987654);
  ASSERT_FALSE(dialogs.asked().empty());
  EXPECT_EQ(dialogs.asked().front().text, "你要打开的单据无效,有可能此张订单已被删除或修改！");
  EXPECT_EQ(f->Lines().Id("goodsid", 0), 0);
  EXPECT_EQ(f->Roles().partner->KeyText(), "0");
}

// A draft opened to be posted at once is posted on showing and the form
// closes; an activation that still reaches the closed form posts nothing
// more and shows nothing.
TEST_F(Receipt, ADraftOpenedToPostIsPostedOnce) {
  ScriptedDialogs dialogs;
  auto d = open(0);
  fill(*d, 2, 10);
  d->SaveBill(false);
  const qint64 draft = d->BillId;
  d.reset();
  auto f = std::make_unique<TfrmBillJHD>();
  f->BillId = draft;
  f->SetModuleCode("2004");
  f->AutoPost = true;
  f->show();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(count(QString("SELECT dj_state FROM djindex WHERE id = %1").arg(draft)), 2);
  QApplication::processEvents();  // the activation of the shown window arrives
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(f.get(), &activation);
  EXPECT_TRUE(dialogs.asked().empty()) << dialogs.askedTexts().join(" / ").toStdString();
}
