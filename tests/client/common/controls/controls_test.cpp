// The labeled editors and their binding to records and parameter lists.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/NumberEdit.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"
#include "platform/grid/NumberFormat.h"

using namespace tovrin;

namespace {

void showActive(QWidget& w) {
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A purchase-receipt-like header: one editor of every kind.
struct Header {
  QWidget form;
  ThjLabeledButtonEdit* dw = new ThjLabeledButtonEdit(&form);
  ThjLabeledDateEdit* date = new ThjLabeledDateEdit(&form);
  ThjLabeledTextEdit* code = new ThjLabeledTextEdit(&form);
  ThjLabeledCurrencyEdit* qty = new ThjLabeledCurrencyEdit(&form);
  ThjLabeledCurrencyEdit* price = new ThjLabeledCurrencyEdit(&form);
  ThjLabeledCurrencyEdit* total = new ThjLabeledCurrencyEdit(&form);
  ThjLabeledComboBox* kind = new ThjLabeledComboBox(&form);
  ThjLabeledSpinEdit* days = new ThjLabeledSpinEdit(&form);
  ThjCheckBox* gift = new ThjCheckBox(&form);
  ThjRadioGroup* mode = new ThjRadioGroup(&form);
  ThjLabeledMemo* note = new ThjLabeledMemo(&form);
  ThjLabeledLabel* shown = new ThjLabeledLabel(&form);
  ThjLabeledTextEdit* unnamed = new ThjLabeledTextEdit(&form);

  Header() {
    auto* l = new QVBoxLayout(&form);
    for (QWidget* w : std::initializer_list<QWidget*>{dw, date, code, qty, price, total, kind, days, gift, mode, note,
                                                      shown, unnamed})
      l->addWidget(w);
    dw->SetCaption("供货单位");
    dw->SetFieldName("wldw_id");
    dw->SetFieldDisplayName("wldwName");
    dw->SetUProperties("gys");
    date->SetCaption("录单日期");
    date->SetFieldName("djDate");
    code->SetCaption("单据编号");
    code->SetFieldName("djCode");
    qty->SetCaption("数量");
    qty->SetFieldName("qty");
    price->SetCaption("单价");
    price->SetFieldName("price");
    total->SetCaption("金额");
    total->SetFieldName("total");
    kind->SetCaption("类型");
    kind->SetFieldName("kind");
    kind->SetItems({"甲", "乙", "丙"});
    days->SetCaption("天数");
    days->SetFieldName("days");
    gift->SetCaption("赠品");
    gift->SetFieldName("isGift");
    mode->SetCaption("方式");
    mode->SetFieldName("mode");
    mode->SetItems({"现金", "转账"});
    note->SetCaption("摘要");
    note->SetFieldName("comment");
    note->SetFieldDisplayName("comment2");
    shown->SetCaption("余额");
    shown->SetFieldName("ye");
  }
  void fill() {
    dw->SetRecord("12", "GYS001", "华东供应商");
    date->SetDate(QDate(2026, 12, 27));
    code->SetText("  JH-2026-0001 ");
    qty->SetValue(2.5);
    price->SetValue(3.1234567);
    total->SetValue(7.805);
    kind->SetItemIndex(2);
    days->SetValue(30);
    gift->SetChecked(true);
    mode->SetItemIndex(1);
    note->SetText(" 第一行\n第二行;a=b ");
    shown->SetText("100.00");
    unnamed->SetText("不收集");
  }
};

const QStringList kFilledLines{
    "wldw_id=12", "wldwName=华东供应商", "djDate=2026-12-27", "djCode=JH-2026-0001", "qty=2.5000",
    "price=3.123457", "total=7.81", "kind=2", "days=30", "isGift=1", "mode=1",
    "comment=第一行%0A第二行%3Ba%3Db", "comment2=第一行%0A第二行%3Ba%3Db"};

}  // namespace

TEST(EditorBinding, CollectWritesEveryBoundEditorInOrder) {
  Header h;
  h.fill();
  ParamList list("stale=1");
  CollectEditorValues(&h.form, list);
  EXPECT_EQ(list.lines(), kFilledLines);
  EXPECT_EQ(list.escaped("comment"), "第一行\n第二行;a=b");  // trimmed, and the note cannot add keys

  // what the print variables show
  EXPECT_EQ(h.dw->ShownText(), "华东供应商");
  EXPECT_EQ(h.kind->ShownText(), "丙");
  EXPECT_EQ(h.mode->ShownText(), "转账");
  EXPECT_EQ(h.total->ShownText(), "7.81");
  EXPECT_EQ(h.shown->ShownText(), "100.00");

  ParamList untouched("keep=1");
  CollectEditorValues(&h.form, untouched, true);  // prepare only
  EXPECT_EQ(untouched.lines(), QStringList{"keep=1"});
}

TEST(EditorBinding, RoundTripThroughListAndDataset) {
  Header a;
  a.fill();
  ParamList list;
  CollectEditorValues(&a.form, list);

  Header b;
  LoadEditorsFromParams(&b.form, list);
  ParamList again;
  CollectEditorValues(&b.form, again);
  EXPECT_EQ(again.lines(), kFilledLines);
  EXPECT_EQ(b.dw->Text(), "华东供应商");
  EXPECT_EQ(b.note->Text(), "第一行\n第二行;a=b");

  // A header record as the server sends it (names in another case, a date-time).
  DataSet ds;
  ds.addFieldDef("WLDW_ID", FieldType::Integer);
  ds.addFieldDef("wldwname", FieldType::String, 50);
  ds.addFieldDef("djdate", FieldType::DateTime);
  ds.addFieldDef("qty", FieldType::Float);
  ds.addFieldDef("isgift", FieldType::Integer);
  ds.addFieldDef("comment2", FieldType::String, 200);
  ds.createDataSet();
  ds.appendRecord({Value(int64_t(7)), Value("西北商行"), Value(QDateTime(QDate(2026, 3, 4), QTime(10, 5))),
                   Value(4.0), Value(int64_t(0)), Value("备注")});
  Header c;
  c.fill();
  LoadEditorsFromDataset(&c.form, ds);
  EXPECT_EQ(c.dw->KeyText(), "7");
  EXPECT_EQ(c.dw->DisplayText(), "西北商行");
  EXPECT_EQ(c.date->DateText(), "2026-03-04");
  EXPECT_DOUBLE_EQ(c.qty->Value(), 4.0);
  EXPECT_FALSE(c.gift->Checked());
  EXPECT_EQ(c.note->Text(), "备注");        // a memo reads its display field
  EXPECT_EQ(c.code->Text(), "  JH-2026-0001 ");  // no such field: untouched

  DataSet empty;
  empty.addFieldDef("qty", FieldType::Float);
  empty.createDataSet();
  LoadEditorsFromDataset(&c.form, empty);  // nothing from an empty dataset
  EXPECT_DOUBLE_EQ(c.qty->Value(), 4.0);
}

TEST(CurrencyEdit, DecimalsByTheKindItsCaptionNames) {
  const DecimalSettings saved = Decimals();
  Decimals() = DecimalSettings{2, 3, 5, 1, 4};  // money, qty, price, discount, tax
  struct Case {
    const char* caption;
    NumberKind kind;
    QString text;  // 1.23456789 collected
  } cases[] = {
      {"数量", NumberKind::Quantity, "1.235"}, {"单价", NumberKind::Price, "1.23457"},
      {"含税单价", NumberKind::Price, "1.23457"}, {"折扣", NumberKind::Discount, "1.2"},
      {"税率", NumberKind::Tax, "1.2346"},      {"金额", NumberKind::Money, "1.23"},
      {"优惠金额", NumberKind::Money, "1.23"},
  };
  for (const Case& c : cases) {
    ThjLabeledCurrencyEdit e;
    e.SetCaption(c.caption);
    e.SetValue(1.23456789);
    EXPECT_EQ(e.Kind(), c.kind) << c.caption;
    EXPECT_EQ(e.KeyValue(), c.text) << c.caption;
    EXPECT_EQ(e.numberEdit()->decimals(), DecimalsOf(c.kind)) << c.caption;
  }
  Decimals() = saved;
}

TEST(Editors, ReadOnlyBlocksTypingButTheButtonStillFires) {
  Header h;
  h.fill();
  h.form.show();
  int pickerCalls = 0;
  ThjLabeledButtonEdit::SetBasePicker([&](const QString&, TSelectInfo&, const QString&, const SelectBaseFlags&,
                                          QWidget*) { return ++pickerCalls, false; });
  int clicks = 0;
  QObject::connect(h.dw, &ThjLabeledButtonEdit::buttonClicked, [&] { ++clicks; });

  SetEditorsReadOnly(&h.form, true);
  for (ThjLabeledControl* c : LabeledControls(&h.form)) EXPECT_TRUE(c->ReadOnly()) << c->Caption().toStdString();
  QTest::keyClicks(h.code->lineEdit(), "X");
  EXPECT_EQ(h.code->Text(), "  JH-2026-0001 ");
  QTest::keyClicks(h.note->memo(), "X");
  EXPECT_EQ(h.note->Text(), " 第一行\n第二行;a=b ");
  QTest::keyClick(h.gift->checkBox(), Qt::Key_Space);
  EXPECT_TRUE(h.gift->Checked());
  QTest::keyClick(h.kind->comboBox(), Qt::Key_Up);
  EXPECT_EQ(h.kind->ItemIndex(), 2);
  QTest::keyClick(h.days->spinBox(), Qt::Key_Up);
  EXPECT_EQ(h.days->Value(), 30);
  h.dw->ClickButton();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pickerCalls, 0);  // the default picker refuses a read-only editor

  SetEditorsReadOnly(&h.form, false);
  QTest::keyClick(h.gift->checkBox(), Qt::Key_Space);
  EXPECT_FALSE(h.gift->Checked());
  QTest::keyClick(h.kind->comboBox(), Qt::Key_Up);
  EXPECT_EQ(h.kind->ItemIndex(), 1);
  h.dw->ClickButton();
  EXPECT_EQ(pickerCalls, 1);
  ThjLabeledButtonEdit::SetBasePicker({});
}

TEST(ButtonEdit, PickerFilterPickAndEmptying) {
  QWidget form;
  auto* l = new QVBoxLayout(&form);
  auto* ed = new ThjLabeledButtonEdit(&form);
  auto* next = new ThjLabeledTextEdit(&form);
  l->addWidget(ed);
  l->addWidget(next);
  ed->SetCaption("往来单位");
  ed->SetUProperties("wldw");
  ed->SetUbtnAdd(true);
  showActive(form);
  EXPECT_EQ(ed->KeyText(), "0");
  EXPECT_TRUE(ed->UbtnOne());

  QStringList asked;
  bool answer = true;
  ThjLabeledButtonEdit::SetBasePicker([&](const QString& kind, TSelectInfo& info, const QString& filter,
                                          const SelectBaseFlags& flags, QWidget*) {
    asked << kind + "|" + filter + "|" + (flags.add ? "add" : "");
    if (!answer) return false;
    info.id = "31";
    info.code = "KH031";
    info.name = "东方商贸";
    info.contactLine = "张三 13800000000";
    info.ysTotal = Money::fromString("120.5");
    return true;
  });
  int pickedSignals = 0;
  QObject::connect(ed, &ThjLabeledButtonEdit::picked, [&](const TSelectInfo&) { ++pickedSignals; });

  ed->lineEdit()->setFocus();
  QTest::keyClicks(ed->lineEdit(), "DF");
  QTest::keyClick(ed->lineEdit(), Qt::Key_Return);  // Enter on typed text searches, then moves on
  EXPECT_EQ(asked, QStringList{"wldw|DF|add"});
  EXPECT_EQ(ed->KeyText(), "31");
  EXPECT_EQ(ed->Code(), "KH031");
  EXPECT_EQ(ed->Hint(), "张三 13800000000");  // the contact line shows when the record has one
  EXPECT_EQ(ed->DisplayText(), "东方商贸");
  EXPECT_EQ(ed->Text(), "东方商贸");
  EXPECT_EQ(ed->LastPick().ysTotal, Money::fromString("120.5"));
  EXPECT_EQ(pickedSignals, 1);
  EXPECT_TRUE(next->lineEdit()->hasFocus());

  ed->ClickButton();  // text equals the display text: no filter
  EXPECT_EQ(asked.last(), "wldw||add");

  // a cancelled search puts the current record back
  answer = false;
  ed->lineEdit()->setFocus();
  ed->lineEdit()->selectAll();
  QTest::keyClicks(ed->lineEdit(), "XB");
  ed->ClickButton();
  EXPECT_EQ(asked.last(), "wldw|XB|add");
  EXPECT_EQ(ed->Text(), "东方商贸");
  EXPECT_EQ(ed->KeyText(), "31");

  // emptying the text empties the key; leaving then clears what is shown
  ed->lineEdit()->setFocus();
  ed->lineEdit()->selectAll();
  QTest::keyClick(ed->lineEdit(), Qt::Key_Delete);
  EXPECT_EQ(ed->KeyText(), "0");
  EXPECT_EQ(ed->DisplayText(), "");
  QTest::keyClicks(ed->lineEdit(), "zz");
  next->lineEdit()->setFocus();
  EXPECT_EQ(ed->Text(), "");

  // Tab on typed text searches as Enter does before moving on; leaving on
  // the shown text asks nothing
  answer = true;
  ed->Clear();
  ed->lineEdit()->setFocus();
  QTest::keyClicks(ed->lineEdit(), "DF");
  QTest::keyClick(ed->lineEdit(), Qt::Key_Tab);
  EXPECT_EQ(asked.last(), "wldw|DF|add");
  EXPECT_EQ(ed->KeyText(), "31");
  EXPECT_TRUE(next->lineEdit()->hasFocus());
  const int asks = int(asked.size());
  ed->lineEdit()->setFocus();
  QTest::keyClick(ed->lineEdit(), Qt::Key_Tab);
  EXPECT_EQ(int(asked.size()), asks);
  EXPECT_EQ(ed->Text(), "东方商贸");

  // a form's own handler replaces the picker
  int own = 0;
  ed->SetButtonHandler([&](int) { ++own; });
  const int before = int(asked.size());
  ed->ClickButton();
  EXPECT_EQ(own, 1);
  EXPECT_EQ(int(asked.size()), before);
  ThjLabeledButtonEdit::SetBasePicker({});
}

// Digits typed after a click into a part of a date replace that part.
TEST(DateEdit, DigitsTypedAfterAClickReplaceThePartClicked) {
  ThjLabeledDateEdit date;
  date.SetDate(QDate(2026, 11, 28));
  date.show();
  QApplication::processEvents();
  QDateEdit* e = date.dateEdit();
  QLineEdit* line = e->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  const int month = line->fontMetrics().horizontalAdvance(QStringLiteral("2026-1")) + 2;  // inside "11"
  const QPoint at = line->mapTo(e, QPoint(line->contentsMargins().left() + month, line->height() / 2));
  QTest::mouseClick(line, Qt::LeftButton, {}, line->mapFrom(e, at));
  QApplication::processEvents();
  QTest::keyClicks(e, QStringLiteral("06"));
  EXPECT_EQ(date.DateText(), QStringLiteral("2026-06-28"));
}

// A whole date typed into a date reached by Tab, with or without its
// separators, is the date typed, and the keys stay in the date: a typed "-"
// walks its parts instead of leaving it.
TEST(DateEdit, AWholeDateTypedAfterTabIsTaken) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"2026-10-01", "2026-10-01"}, {"20261001", "2026-10-01"}, {"2026/10/01", "2026-10-01"}, {"2026-1-5", "2026-01-05"}};
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE(typed);
    QWidget form;
    auto* l = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* date = new ThjLabeledDateEdit(&form);
    auto* after = new QLineEdit(&form);
    l->addWidget(before);
    l->addWidget(date);
    l->addWidget(after);
    date->SetDate(QDate(2026, 12, 28));
    showActive(form);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(date->dateEdit()->hasFocus());
    for (const QChar c : QString::fromLatin1(typed)) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    EXPECT_EQ(date->DateText(), QString::fromLatin1(expected));
    EXPECT_TRUE(date->dateEdit()->hasFocus());
    EXPECT_TRUE(after->text().isEmpty());
  }
}

TEST(CheckInput, FocusesTheControlAndRaises) {
  QWidget form;
  auto* l = new QVBoxLayout(&form);
  auto* a = new ThjLabeledTextEdit(&form);
  auto* b = new ThjLabeledButtonEdit(&form);
  l->addWidget(a);
  l->addWidget(b);
  b->SetCaption("经手人");
  showActive(form);
  a->setFocus();
  EXPECT_NO_THROW(CheckInput(b, true, "x"));
  try {
    CheckInput(b, b->KeyText().toInt() > 0, "[" + b->Caption() + "]不能为空，请重新输入");
    FAIL() << "no exception";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "[经手人]不能为空，请重新输入");
  }
  EXPECT_TRUE(b->lineEdit()->hasFocus());
  EXPECT_THROW(CheckInput(nullptr, false, "无控件"), Error);
}

// Saves a picture of a dialog with labeled editors when TOVRIN_SCREEN_DIR is
// set (run under a real X server to see the fonts).
TEST(Screens, LabeledEditorsDialog) {
  const QString dir = qEnvironmentVariable("TOVRIN_SCREEN_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "TOVRIN_SCREEN_DIR not set";
  TfrmBaseDialog dlg;
  dlg.SetTitle("进货单 - 表头");
  auto* grid = new QGridLayout;
  Header h;
  h.fill();
  h.dw->SetUbtnAdd(true);
  h.qty->SetReadOnly(true);
  int i = 0;
  for (ThjLabeledControl* c : LabeledControls(&h.form)) {
    if (c == h.unnamed) continue;
    c->setParent(dlg.clientArea());
    c->SetLabelWidth(c == h.gift || c == h.mode ? 0 : 64);
    grid->addWidget(c, i / 2, i % 2);
    ++i;
  }
  dlg.clientLayout()->addLayout(grid);
  dlg.resize(640, 420);
  dlg.show();
  QTest::qWait(100);
  const QString file = QDir(dir).filePath("dialog-labeled-editors.png");
  ASSERT_TRUE(dlg.grab().save(file));
}
