// Message boxes, the small input dialogs and the progress window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <array>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "client/common/controls/NumberEdit.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/dialogs/TfrmFormulaDialog.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/TfrmGetListType.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/dialogs/TfrmSelectSalesType.h"
#include "common/Error.h"
#include "common/Numbers.h"

using namespace tovrin;

namespace {

// Presses a key on the modal dialog that is about to open (or is open).
void pressOnModal(Qt::Key key, int afterMs = 50) {
  QTimer::singleShot(afterMs, [key] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, key);
  });
}

// A fixed shared query range for the date dialog tests.
struct FixedDates {
  QString begin = "2026-11-01", end = "2026-11-30";
  bool keep = false;
  FixedDates() {
    QueryDateStore s;
    s.defaultBegin = [this] { return begin; };
    s.defaultEnd = [this] { return end; };
    s.loginDate = [] { return QDate(2026, 12, 27); };
    s.keepDates = [this] { return keep; };
    s.storeDates = [this](const QString& b, const QString& e) { begin = b, end = e; };
    s.storeKeep = [this](bool k) { keep = k; };
    SetQueryDateStore(s);
  }
  ~FixedDates() { SetQueryDateStore({}); }
};

}  // namespace

// ------------------------------------------------------------ message boxes

TEST(MessageBoxes, ResultsThroughTheAnswerer) {
  ScriptedDialogs d;
  EXPECT_EQ(ShowInfo("提示", "单据已保存"), 1);           // passes with OK unless told otherwise
  d.answerBox("info", 0);
  EXPECT_EQ(ShowInfo("提示", "按了Esc"), 0);
  EXPECT_EQ(ShowInfo("提示", "不提示"), 0);                // shows nothing at all
  EXPECT_EQ(ShowInfo("提示", "不提示"), 0);
  EXPECT_EQ(ShowError("错误", "不提示"), 1);               // errors are always shown
  d.answer(2).answer(0);
  const QStringList caps{"继续(&O)", "取消(&C)"};
  EXPECT_EQ(AskChoice("提示", "库存不足，是否继续？", caps, 2), 2);
  EXPECT_EQ(AskChoice("提示", "再问一次", caps, 1), 0);  // Esc
  EXPECT_EQ(AskChoice("提示", "没有脚本", caps, 2), 2);  // unscripted: the default button
  EXPECT_EQ(d.answer(7).pending(), 1);
  EXPECT_EQ(AskChoice("提示", "越界", caps, 1), 0);      // no such button reads as Esc
  ShowNotice("ignored", "保存成功！");

  ASSERT_EQ(d.asked().size(), 8u);  // the two "不提示" boxes never asked
  EXPECT_EQ(d.askedTexts(), (QStringList{"单据已保存", "按了Esc", "不提示", "库存不足，是否继续？", "再问一次",
                                         "没有脚本", "越界", "保存成功！"}));
  EXPECT_EQ(d.asked()[0].buttons, QStringList{"确定"});
  EXPECT_EQ(d.asked()[3].buttons, caps);
  EXPECT_EQ(d.asked()[3].defaultButton, 2);
  EXPECT_EQ(d.asked()[2].kind, "error");
  const AskedDialog* notice = d.last("notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->title, "系统提示");
}

TEST(MessageBoxes, TellingBoxesLeaveQueuedAnswersToTheQuestion) {
  ScriptedDialogs d;
  d.answer(1);
  ShowInfo("提示", "先提示一下");
  ShowNotice("", "保存成功！");
  EXPECT_EQ(d.pending(), 1);
  EXPECT_EQ(AskChoice("提示", "是否过账？", {"是(&O)", "否(&C)"}, 2), 1);
  EXPECT_EQ(d.pending(), 0);
}

TEST(MessageBoxes, RealBoxesOffscreenCloseByKey) {
  ASSERT_FALSE(HasDialogAnswerer());
  pressOnModal(Qt::Key_Return);  // Enter presses the focused default button
  EXPECT_EQ(AskChoice("提示", "选第二个", {"一", "二", "三"}, 2), 2);
  pressOnModal(Qt::Key_Escape);
  EXPECT_EQ(AskChoice("提示", "按Esc", {"一", "二"}, 1), 0);
  pressOnModal(Qt::Key_Escape);
  EXPECT_EQ(ShowInfo("提示", "信息"), 0);
  pressOnModal(Qt::Key_Space);
  EXPECT_EQ(ShowError("错误", "出错了"), 1);
}

TEST(MessageBoxes, NoticeClosesItselfOrOnEsc) {
  QElapsedTimer t;
  t.start();
  ShowNotice("x", "保存成功！");
  EXPECT_GE(t.elapsed(), kNoticeMs - 50);
  EXPECT_LT(t.elapsed(), 5000);
  t.restart();
  pressOnModal(Qt::Key_Escape, 20);
  ShowNotice("x", "保存成功！");
  EXPECT_LT(t.elapsed(), kNoticeMs - 100);
}

// ------------------------------------------------------------ dialog base

TEST(BaseDialog, ConfirmedOnlyAfterOkAndClearedAtEveryShow) {
  TfrmBaseDialog dlg;
  dlg.SetTitle("查询条件");
  EXPECT_EQ(dlg.lbltitle()->text(), "查询条件");
  EXPECT_EQ(dlg.btnOK()->text(), "确定(&O)");
  EXPECT_EQ(dlg.btnExit()->text(), "退出(&C)");

  QTimer::singleShot(30, &dlg, [&] { dlg.btnOK()->click(); });
  dlg.exec();
  EXPECT_TRUE(dlg.Confirmed());
  dlg.show();  // showing again clears the result
  EXPECT_FALSE(dlg.Confirmed());
  dlg.btnOK()->click();
  EXPECT_TRUE(dlg.Confirmed());
  pressOnModal(Qt::Key_Escape);
  dlg.exec();
  EXPECT_FALSE(dlg.Confirmed());
  QTimer::singleShot(30, &dlg, [&] { dlg.btnExit()->click(); });
  dlg.exec();
  EXPECT_FALSE(dlg.Confirmed());
}

namespace {
// The execution a page uses for its conditions, without an answerer: shown modally.
class PageDialog : public TfrmBaseDialog {
 public:
  bool Run(QWidget* parent) {
    return ExecuteChecked(parent, true, [] { return AskedDialog{}; }, [](const DialogAnswer&) {}, [] { return true; });
  }
};
}  // namespace

// A page asks before it is shown (its conditions through the checked run, a
// ledger its dates through a plain modal run); a second dialog right after a
// first one closed, with no window active yet, still comes up over the main
// window rather than over the hidden page at the screen's corner.
TEST(BaseDialog, AskedForAHiddenPageComesUpOverTheMainWindow) {
  QMainWindow main;
  main.setGeometry(300, 200, 900, 600);
  main.show();
  for (const bool checked : {true, false}) {
    SCOPED_TRACE(checked ? "checked run" : "plain modal run");
    QWidget first;  // the dialog that just closed took the activation with it
    first.show();
    first.activateWindow();
    QApplication::processEvents();
    first.close();
    QApplication::processEvents();
    QWidget page;  // not shown yet
    auto* dlg = new PageDialog;
    if (!checked) dlg->setParent(&page, dlg->windowFlags() | Qt::Dialog);
    dlg->resize(300, 200);
    QPoint centre;
    QTimer::singleShot(30, dlg, [&] {
      centre = dlg->frameGeometry().center();
      dlg->btnExit()->click();
    });
    if (checked) dlg->Run(&page);
    else dlg->exec();
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 4);
    delete dlg;
  }
}

// A dialog opens with the keys in its first editor (not on a check box or a
// button before it), Enter confirms it, Esc cancels it; the document's close
// question starts on the button that keeps the work.
TEST(BaseDialog, KeysStartInTheFirstEditorEnterConfirmsEscCancels) {
  TfrmBaseDialog dlg;
  auto* tick = new QCheckBox("全部", dlg.clientArea());
  auto* first = new QLineEdit(dlg.clientArea());
  auto* second = new QLineEdit(dlg.clientArea());
  for (QWidget* w : {static_cast<QWidget*>(tick), static_cast<QWidget*>(first), static_cast<QWidget*>(second)})
    dlg.clientLayout()->addWidget(w);
  for (Qt::Key end : {Qt::Key_Return, Qt::Key_Escape}) {
    first->clear();
    QWidget* focused = nullptr;
    QTimer::singleShot(50, [&, end] {
      focused = QApplication::focusWidget();
      if (focused) QTest::keyClicks(focused, "FP001");
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, end);
    });
    dlg.exec();
    EXPECT_EQ(focused, first);
    EXPECT_EQ(first->text(), "FP001");
    EXPECT_EQ(dlg.Confirmed(), end == Qt::Key_Return);
  }

  QString focusedButton;
  QTimer::singleShot(50, [&] {
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget())) focusedButton = b->text();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeModalWidget(),
                    Qt::Key_Return);
  });
  EXPECT_EQ(AskChoice("单据提示", "请选择对本单据的处理，按《ESC》键放弃本次处理！", {"保存过账", "存为草稿", "废弃退出(&C)"}, 1), 1);
  EXPECT_EQ(focusedButton, "保存过账");
}

// ------------------------------------------------------------ value dialog

TEST(GetValue, RefusalRules) {
  struct Case {
    int kind;
    QString text;
    QString refusal;
  } cases[] = {
      {0, "-5", ""},  {0, "0", ""},  // kind 0 takes any number
      {1, "", "请输入数量"},  {1, " ", ""},  {1, "x", ""},
      {2, "", "请输入数量"},  {2, "secret", ""},
      {3, "", ""},
      {4, "0", "数量必须大于0"},  {4, "-1", "数量必须大于0"},  {4, "0.00001", "数量必须大于0"},  // below QtyDot
      {4, "0.0001", ""},  {4, "abc", "数量必须大于0"},
      {5, "-0.5", "数量必须大于0"},  {5, "0", ""},  {5, "3", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetValueRefusal(c.kind, c.text, "数量"), c.refusal) << "kind " << c.kind << " text " << c.text.toStdString();

  EXPECT_EQ(GetValueResult(0, "12.3456789"), "12.345679");  // PriceDot 6
  EXPECT_EQ(GetValueResult(4, "2.50000"), "2.5");
  EXPECT_EQ(GetValueResult(5, "7"), "7");
  EXPECT_EQ(GetValueResult(1, " a "), " a ");
}

TEST(GetValue, InputValueThroughTheAnswerer) {
  ScriptedDialogs d;
  QString v = "原值";
  d.answerText("").answerText("8888");
  EXPECT_TRUE(InputValue(v, 2, "提示", "请输入打印密码"));
  EXPECT_EQ(v, "8888");
  EXPECT_EQ(d.askedTexts(), (QStringList{"请输入打印密码", "请输入请输入打印密码", "请输入打印密码"}));
  EXPECT_EQ(d.asked()[1].kind, "info");
  EXPECT_EQ(d.asked()[1].title, "提示");

  v = "3";
  d.cancel();
  EXPECT_FALSE(InputValue(v, 4, "数量", "数量"));
  EXPECT_EQ(v, "3");  // cancel leaves the value
  EXPECT_EQ(d.last("input")->values.value(0), "3");
  EXPECT_FALSE(InputValue(v, 1, "x", "y"));  // unscripted questions are cancelled
}

TEST(GetValue, DialogRefusesAndStaysOpen) {
  ScriptedDialogs d;  // answers the refusal box only
  TfrmGetValue dlg(4, "输入数量", "数量");
  dlg.show();
  ASSERT_NE(dlg.edNumber(), nullptr);
  EXPECT_EQ(dlg.edNumber()->decimals(), Decimals().QtyDot);
  dlg.SetValue("0");
  dlg.btnOK()->click();
  EXPECT_FALSE(dlg.Confirmed());
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(d.asked().size(), 1u);
  EXPECT_EQ(d.asked()[0].text, "数量必须大于0");
  dlg.SetValue("2.5");
  dlg.btnOK()->click();
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(dlg.Value(), "2.5");

  TfrmGetValue pw(2, "提示", "密码");
  ASSERT_NE(pw.edValue(), nullptr);
  EXPECT_EQ(pw.edValue()->echoMode(), QLineEdit::Password);
}

TEST(GetValue, RealDialogTypedValue) {
  QTimer::singleShot(50, [] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    auto* ed = w->findChild<QLineEdit*>("edValue");
    ASSERT_NE(ed, nullptr);
    ed->clear();
    QTest::keyClicks(ed, "A-12 note");
    QTest::keyClick(ed, Qt::Key_Return);  // OK is the default button
  });
  QString v = "旧";
  EXPECT_TRUE(InputValue(v, 1, "输入", "备注"));
  EXPECT_EQ(v, "A-12 note");
  pressOnModal(Qt::Key_Escape);
  EXPECT_FALSE(InputValue(v, 1, "输入", "备注"));
  EXPECT_EQ(v, "A-12 note");
}

// ------------------------------------------------------------ list type, sales type

TEST(ListType, ChoicesAndCancel) {
  {
    ScriptedDialogs d;
    d.answer(1).answer(2).cancel();
    EXPECT_EQ(SelectListType(17, "饮料"), 0);
    EXPECT_EQ(SelectListType(17, "饮料"), 17);
    EXPECT_EQ(SelectListType(17, "饮料"), -1);
    EXPECT_EQ(d.last()->buttons, (QStringList{"全部列表", "部分列表(饮料)"}));
    EXPECT_EQ(d.last()->title, "列表选择");
  }
  TfrmGetListType dlg(9, "食品");
  EXPECT_EQ(dlg.windowTitle(), "列表选择");
  EXPECT_EQ(dlg.rbPart()->text(), "部分列表(食品)");
  EXPECT_EQ(dlg.Choice(), 9);  // the part is preselected
  dlg.rbAll()->setChecked(true);
  EXPECT_EQ(dlg.Choice(), 0);
  pressOnModal(Qt::Key_Escape);
  EXPECT_EQ(SelectListType(9, "食品"), -1);
}

TEST(SalesType, ChooseByNumberOrText) {
  ScriptedDialogs d;
  SetSalesTypes({"零售", "批发"});
  QString v = "零售";
  d.answer(2).answerText("零售").answerText("不存在").cancel();
  EXPECT_TRUE(SelectSalesType(v));
  EXPECT_EQ(v, "批发");
  EXPECT_EQ(d.last()->defaultButton, 1);
  EXPECT_TRUE(SelectSalesType(v));
  EXPECT_EQ(v, "零售");
  EXPECT_FALSE(SelectSalesType(v));
  EXPECT_FALSE(SelectSalesType(v));
  EXPECT_EQ(v, "零售");
}

// ------------------------------------------------------------ date range

TEST(DateRange, CancelKeepsTheCallersDates) {
  FixedDates shared;
  QString b = "2026-01-01", e = "2026-01-31";
  {
    ScriptedDialogs d;
    d.cancel();
    EXPECT_FALSE(SelectDateRange(b, e, "查询条件", "选择日期"));
    EXPECT_EQ(d.last()->values, (QStringList{"2026-11-01", "2026-11-30"}));  // opens on the shared range
  }
  pressOnModal(Qt::Key_Escape);  // the real dialog
  EXPECT_FALSE(SelectDateRange(b, e, "查询条件", "选择日期"));
  EXPECT_EQ(b, "2026-01-01");
  EXPECT_EQ(e, "2026-01-31");
  EXPECT_EQ(shared.begin, "2026-11-01");
}

TEST(DateRange, OkRefusesReversedRangeThenStores) {
  FixedDates shared;
  ScriptedDialogs d;
  QString b, e;
  d.answerTexts({"2026-12-10", "2026-12-01", "1"}).answerTexts({"2026-12-01", "2026-12-10", "1"});
  EXPECT_TRUE(SelectDateRange(b, e, "查询条件", "选择日期"));
  EXPECT_EQ(b, "2026-12-01");
  EXPECT_EQ(e, "2026-12-10");
  EXPECT_EQ(d.askedTexts().value(1), "开始日期不能大于结束日期！");
  EXPECT_EQ(shared.begin, "2026-12-01");  // the reversed range never became the default
  EXPECT_TRUE(shared.keep);

  d.answerTexts({"2026-10-01", "2026-10-02", "0"});
  EXPECT_TRUE(SelectDateRange(b, e, "查询条件", "选择日期"));
  EXPECT_EQ(b, "2026-10-01");
  EXPECT_EQ(shared.begin, "2026-12-01");  // box off: defaults stay
  EXPECT_FALSE(shared.keep);
}

TEST(DateRange, SessionSettingsByDefault) {
  TSysSettings saved = Sys();
  Sys().setLoginDate(QDate(2026, 6, 30));
  Sys().KeepQueryDates = true;
  ScriptedDialogs d;
  d.answerTexts({"2026-06-10", "2026-06-20"});
  QString b, e;
  EXPECT_TRUE(SelectDateRange(b, e, "查询条件", "选择日期"));
  EXPECT_EQ(d.last()->values, (QStringList{"2026-05-31", "2026-06-30"}));
  EXPECT_EQ(Sys().DefaultBeginDate, "2026-06-10");
  EXPECT_EQ(Sys().DefaultEndDate, "2026-06-20");
  Sys() = saved;
}

TEST(DateRange, RealDialogOpensOnDefaultsAndFallsBackToLoginDate) {
  FixedDates shared;
  shared.end = "坏日期";
  shared.keep = true;
  TfrmSelectDate dlg("查询条件", "选择日期");
  dlg.show();
  EXPECT_EQ(dlg.BeginDate(), "2026-11-01");
  EXPECT_EQ(dlg.EndDate(), "2026-12-27");
  EXPECT_TRUE(dlg.cbSaveDate()->isChecked());
  EXPECT_EQ(dlg.edBegin()->displayFormat(), "yyyy-MM-dd");
  dlg.edBegin()->setDate(QDate(2026, 12, 5));
  dlg.btnOK()->click();
  EXPECT_TRUE(dlg.Confirmed());
  EXPECT_EQ(shared.begin, "2026-12-05");
  EXPECT_EQ(shared.end, "2026-12-27");
}

// ------------------------------------------------------------ progress window

TEST(Progressor, StartDisablesParentFinishEnablesIt) {
  QMainWindow main;
  main.resize(600, 400);
  main.show();
  TfrmProgressor p(&main);
  EXPECT_THROW(p.Start(nullptr, "x"), Error);
  p.SetMax(10.9);
  p.Start(&main, "正在加载系统配置，请稍后...");
  EXPECT_FALSE(main.isEnabled());
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(p.isEnabled());  // the window over the disabled form stays live
  EXPECT_EQ(p.Max(), 10);
  p.SetPosition(3.7);
  EXPECT_EQ(p.Position(), 3);
  p.SetPosition(99);
  EXPECT_EQ(p.Position(), 10);
  p.SetMessage("第二步");
  EXPECT_EQ(p.Message(), "第二步");
  p.Finish();
  EXPECT_TRUE(main.isEnabled());
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(p.Position(), 10);
}

TEST(Progressor, PageFunctions) {
  QMainWindow main;
  auto* page = new QWidget(&main);
  main.setCentralWidget(page);
  main.show();
  StepProgress(page, 5);  // nothing without a window
  HideProgress(page);
  EXPECT_EQ(PageProgressor(page), nullptr);
  ShowProgress(page, "正在查询", 0, 200);
  TfrmProgressor* p = PageProgressor(page);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(main.isEnabled());
  StepProgress(page, 150);
  EXPECT_EQ(p->Position(), 150);
  ShowProgress(page, "正在汇总", 0, 50);  // a later call: new message and maximum, position 0
  EXPECT_EQ(PageProgressor(page), p);
  EXPECT_EQ(p->Message(), "正在汇总");
  EXPECT_EQ(p->Max(), 50);
  EXPECT_EQ(p->Position(), 0);
  HideProgress(page);
  EXPECT_EQ(PageProgressor(page), nullptr);
  EXPECT_TRUE(main.isEnabled());
}

// Right after a modal dialog (a file dialog before an export) has closed
// nothing has the focus yet; the keys still go back to the page's editor.
TEST(Progressor, FocusComesBackAfterAModalDialog) {
  QMainWindow main;
  auto* page = new QWidget(&main);
  auto* first = new QLineEdit(page);
  auto* second = new QLineEdit(page);
  auto* l = new QVBoxLayout(page);
  l->addWidget(first);
  l->addWidget(second);
  main.setCentralWidget(page);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  second->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), second);
  QWidget other;  // the dialog that has just been answered
  auto* otherEdit = new QLineEdit(&other);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  otherEdit->setFocus();
  ShowProgress(page, "正在导出数据，请稍等......", 0, 10);
  other.hide();
  HideProgress(page);
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  EXPECT_EQ(QApplication::focusWidget(), second);
}

// Pictures of the boxes and small dialogs when TOVRIN_SCREEN_DIR is set (run
// under a real X server to see the fonts).
TEST(Screens, BoxesAndSmallDialogs) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREEN_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREEN_DIR not set";
  auto grabModal = [dir](const QString& name) {
    QTimer::singleShot(150, [dir, name] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(w->grab().save(QDir(dir).filePath(name)));
      QTest::keyClick(w, Qt::Key_Escape);
    });
  };
  grabModal("dialog-askchoice.png");
  AskChoice("提示", "当前单据已修改，是否保存？", {"保存(&S)", "不保存(&N)", "取消(&C)"}, 1);
  grabModal("dialog-notice.png");
  ShowNotice("", "保存成功！");
  grabModal("dialog-getvalue.png");
  QString v = "12.5";
  InputValue(v, 4, "修改数量", "数量");
  FixedDates shared;
  grabModal("dialog-selectdate.png");
  QString b, e;
  SelectDateRange(b, e, "查询条件", "请选择查询日期");
  grabModal("dialog-listtype.png");
  SelectListType(3, "饮料");
  QMainWindow main;
  main.resize(500, 300);
  main.show();
  ShowProgress(&main, "正在加载系统配置，请稍后...", 0, 100);
  StepProgress(&main, 40);
  QTest::qWait(100);
  EXPECT_TRUE(PageProgressor(&main)->grab().save(QDir(dir).filePath("dialog-progress.png")));
  HideProgress(&main);
}

// The formula dialog of the price pages: both pages' rows by their control
// names; a source enables its operator and number, "(无公式)" disables them
// again and keeps what they hold.
TEST(FormulaDialog, SourceEnablesItsRowAndThePagesKeepTheirNames) {
  TfrmBaseSet5 dialog;
  struct Case {
    int page;
    const char* caption;
    std::vector<std::array<const char*, 3>> rows;
    int items;
    QSize size;
  };
  const Case cases[] = {
      {0, "价格折扣跟踪公式设置",
       {{"cbzuijinjinjia", "cb1", "ed1"}, {"cbzuijinshoujia", "cb2", "ed2"},
        {"cbzuijinjinjiazhekou", "cb3", "ed3"}, {"cbzuijinxiaoshouzhekou", "cb4", "ed4"}},
       7, {392, 295}},
      {1, "物价管理公式设置",
       {{"cb11", "cb12", "ed13"}, {"cb21", "cb22", "ed23"}, {"cb31", "cb32", "ed33"},
        {"cb41", "cb42", "ed43"}, {"cb51", "cb52", "ed53"}, {"cb61", "cb62", "ed63"}},
       7, {398, 333}},
  };
  for (const Case& c : cases) {
    dialog.SetPage(c.page);
    EXPECT_EQ(dialog.windowTitle(), "公式设置");
    EXPECT_EQ(dialog.size(), c.size) << c.caption;
    EXPECT_EQ(int(dialog.Choices().size()), int(c.rows.size())) << c.caption;
    for (const auto& [sourceName, opName, numberName] : c.rows) {
      auto* source = dialog.findChild<QComboBox*>(sourceName);
      auto* op = dialog.findChild<QComboBox*>(opName);
      auto* number = dialog.findChild<ThjLabeledCurrencyEdit*>(numberName);
      ASSERT_TRUE(source && op && number) << sourceName;
      EXPECT_EQ(source->itemText(0), "(无公式)");
      EXPECT_EQ(op->count(), 4);
      EXPECT_EQ(op->itemText(3), "除");
      EXPECT_FALSE(op->isEnabled());
      EXPECT_FALSE(number->isEnabled());
      source->setCurrentIndex(1);
      EXPECT_TRUE(op->isEnabled() && number->isEnabled()) << sourceName;
      op->setCurrentIndex(2);
      number->SetValue(0.95);
      source->setCurrentIndex(0);
      EXPECT_FALSE(op->isEnabled() || number->isEnabled()) << sourceName;
      EXPECT_EQ(op->currentIndex(), 2);
      EXPECT_DOUBLE_EQ(number->Value(), 0.95);
    }
    EXPECT_FALSE(dialog.AnyFormula());
  }
  // the discount rows of the tracking page offer "1" and the unit's latest discount
  dialog.SetPage(0);
  EXPECT_EQ(dialog.findChild<QComboBox*>("cbzuijinjinjiazhekou")->count(), 3);
  EXPECT_EQ(dialog.findChild<QComboBox*>("cbzuijinxiaoshouzhekou")->itemText(2), "最近销售折扣");
}
