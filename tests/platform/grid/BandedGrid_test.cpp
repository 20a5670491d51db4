// The banded grid: building columns from tags, cell access by field name and
// record, footers, filter row and sorting over stored values, loading from
// and copying into datasets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QDialog>
#include <QVBoxLayout>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridParts.h"

namespace tovrin {
namespace {

QString errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.message();
  }
  return QString();
}

// A document line grid as the document forms build it.
void buildLines(BandedGrid& g) {
  g.addBand(QStringLiteral("商品信息"), 500, true);
  g.addBand(QStringLiteral("其他信息"), 800);
  g.addColumn(QStringLiteral("[]行号"), QStringLiteral("rowno"), false, 40, 0);
  g.addColumn(QStringLiteral("[]"), QStringLiteral("goodsid"), false, 0, 0);
  g.addColumn(QStringLiteral("[%SET%CNT%F%]商品编号"), QStringLiteral("goodsCode"), true, 90, 0);
  g.addColumn(QStringLiteral("[%SET%]商品全名"), QStringLiteral("goodsname"), true, 200, 0);
  g.addColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("Qty"), true, 120, 1);
  g.addColumn(QStringLiteral("[%NUM%P%Cost%]单价"), QStringLiteral("Price"), true, 80, 1);
  g.addColumn(QStringLiteral("[%NUM%SUM%M%Cost%]金额"), QStringLiteral("Total"), true, 100, 1);
  g.addColumn(QStringLiteral("[&CHK&]选择"), QStringLiteral("isSelect"), true, 60, 1);
  g.addColumn(QStringLiteral("[%DATA%F%]有效期至"), QStringLiteral("yxqdate"), true, 100, 1);
  g.addColumn(QStringLiteral("[]备注"), QStringLiteral("comment"), true, 20, 1);
}

TEST(BandedGrid, ColumnsFollowTheirTags) {
  BandedGrid g;
  buildLines(g);
  EXPECT_EQ(g.columnCount(), 10);
  EXPECT_EQ(g.fieldList().at(4), QStringLiteral("Qty"));
  // width 0: hidden and never offered; "F": hidden, offered (Tag 110)
  EXPECT_FALSE(g.isColumnVisible(QStringLiteral("goodsid")));
  EXPECT_EQ(g.column(1).tag, -1);
  EXPECT_FALSE(g.isColumnVisible(QStringLiteral("goodscode")));
  EXPECT_EQ(g.column(2).tag, 110);
  EXPECT_TRUE(g.isColumnVisible(QStringLiteral("QTY")));
  EXPECT_EQ(g.column(4).tag, 111);
  // a visible column is at least 10 pixels per caption byte wide
  EXPECT_EQ(g.columnWidth(9), 40);
  EXPECT_EQ(g.columnWidth(4), 120);
  // money, price and quantity columns are right-aligned; the band header follows the bands
  EXPECT_TRUE(g.column(5).alignment & Qt::AlignRight);
  EXPECT_FALSE(g.column(3).alignment & Qt::AlignRight);
  EXPECT_TRUE(g.header()->isSectionHidden(1));
  EXPECT_FALSE(g.header()->isSectionHidden(4));
  EXPECT_EQ(g.columnCaption(QStringLiteral("total")), QStringLiteral("金额"));
  EXPECT_EQ(g.columnCaption(QStringLiteral("nothing")), QString());
}

TEST(BandedGrid, ResetStartsAfreshAndColumnsJoinTheirBand) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(5);
  g.setVisualOrder({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  g.addBand(QStringLiteral("基本信息"), 300, true);
  g.addBand(QStringLiteral("扩展信息"), 300);
  g.addColumn(QStringLiteral("[]编号"), QStringLiteral("code"), false, 80, 1);
  g.addColumn(QStringLiteral("[]名称"), QStringLiteral("name"), false, 80, 0);  // goes before band 1
  EXPECT_EQ(g.columnCount(), 2);
  EXPECT_EQ(g.rowCount(), 0);
  EXPECT_FALSE(g.hasColumn(QStringLiteral("qty")));
  EXPECT_EQ(g.visualOrder(), (std::vector<int>{1, 0}));
  EXPECT_EQ(g.fieldList(), (QStringList{QStringLiteral("code"), QStringLiteral("name")}));
}

TEST(BandedGrid, CellAccessByFieldNameAndItsErrors) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(3);
  g.setCellValue(QStringLiteral("qty"), 1, 2.5);
  g.setCellValue(QStringLiteral("GOODSNAME"), 1, QStringLiteral("螺丝"));
  EXPECT_DOUBLE_EQ(g.cellValue(QStringLiteral("Qty"), 1).toDouble(), 2.5);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsName"), 1).toString(), QStringLiteral("螺丝"));
  // empty cells: numbers read 0, text ""
  EXPECT_EQ(g.cellValue(QStringLiteral("Qty"), 0).kind(), Value::Kind::Double);
  EXPECT_DOUBLE_EQ(g.cellValue(QStringLiteral("Qty"), 0).toDouble(), 0.0);
  EXPECT_EQ(g.cellValue(QStringLiteral("comment"), 0).toString(), QString());

  EXPECT_EQ(errorOf([&] { g.cellValue(QStringLiteral("Qty"), 3); }), QStringLiteral("第3/3行索引越界 Qty"));
  EXPECT_EQ(errorOf([&] { g.setCellValue(QStringLiteral("qty"), -1, 1); }), QStringLiteral("第-1/3行索引越界 qty"));
  EXPECT_EQ(errorOf([&] { g.cellValue(QStringLiteral("nosuch"), 0); }), QStringLiteral("第-1/10列索引越界 nosuch"));
  EXPECT_EQ(errorOf([&] { g.setCellValue(QStringLiteral("nosuch"), 0, 1); }),
            QStringLiteral("第-1/10列索引越界 nosuch"));

  // inserting, moving and deleting rows
  g.insertRow(0);
  EXPECT_EQ(g.rowCount(), 4);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsname"), 2).toString(), QStringLiteral("螺丝"));
  g.moveRow(2, 0);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsname"), 0).toString(), QStringLiteral("螺丝"));
  EXPECT_EQ(g.focusedRow(), 0);
  g.moveRow(0, 3);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsname"), 3).toString(), QStringLiteral("螺丝"));
  EXPECT_DOUBLE_EQ(g.cellValue(QStringLiteral("qty"), 3).toDouble(), 2.5);
  g.deleteRow(0);
  EXPECT_EQ(g.rowCount(), 3);
  g.moveRow(2, 1);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsname"), 1).toString(), QStringLiteral("螺丝"));

  // SetRowCount: grows with empty rows, 0 empties
  g.setRowCount(5);
  EXPECT_EQ(g.rowCount(), 5);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsname"), 1).toString(), QStringLiteral("螺丝"));
  g.setRowCount(0);
  EXPECT_EQ(g.rowCount(), 0);
  EXPECT_EQ(g.focusedRow(), -1);
}

TEST(BandedGrid, SumsAndFooters) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(4);
  g.setCellValue(QStringLiteral("Qty"), 0, 1.5);
  g.setCellValue(QStringLiteral("Qty"), 1, QStringLiteral("2.25"));  // text read as a number
  g.setCellValue(QStringLiteral("Qty"), 2, QStringLiteral("abc"));   // counts 0
  g.setCellValue(QStringLiteral("goodsCode"), 0, QStringLiteral("A1"));
  g.setCellValue(QStringLiteral("goodsCode"), 3, QStringLiteral("A2"));
  EXPECT_DOUBLE_EQ(g.sumColumn(QStringLiteral("qty")), 3.75);
  EXPECT_DOUBLE_EQ(g.sumColumn(QStringLiteral("none")), 0.0);
  Decimals().QtyDot = 2;
  EXPECT_EQ(g.footerText(QStringLiteral("Qty")), QStringLiteral("3.75"));
  EXPECT_EQ(g.footerText(QStringLiteral("goodsCode")), QStringLiteral("合计:2"));
  EXPECT_EQ(g.footerText(QStringLiteral("goodsname")), QString());
  // the footer follows a change of a cell
  g.setCellValue(QStringLiteral("Qty"), 3, 10);
  EXPECT_EQ(g.footerText(QStringLiteral("Qty")), QStringLiteral("13.75"));
  // cells show the quantity mask
  EXPECT_EQ(g.model()->displayText(0, 4), QStringLiteral("1.50"));
  Decimals().QtyDot = 4;
}

TEST(BandedGrid, CostColumnsAreMaskedWithoutTheCostRight) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(1);
  g.setCellValue(QStringLiteral("Price"), 0, 12.5);
  g.setCellValue(QStringLiteral("Total"), 0, 25);
  g.setCostVisible(false);
  const QModelIndex price = g.model()->index(0, 5);
  EXPECT_EQ(price.data().toString(), QStringLiteral("***"));
  EXPECT_EQ(g.footerText(QStringLiteral("Total")), QString());
  // the page still reads the figure
  EXPECT_DOUBLE_EQ(g.cellValue(QStringLiteral("Price"), 0).toDouble(), 12.5);
  // the cell is still typed in, blind: its editor echoes no digits, the
  // figure typed is stored and the cell stays masked
  EXPECT_TRUE(price.flags() & Qt::ItemIsEditable);
  QAbstractItemDelegate* d = g.tableView()->itemDelegate();
  auto editorOf = [&](const QModelIndex& i) {
    return std::unique_ptr<QWidget>(d->createEditor(g.tableView()->viewport(), QStyleOptionViewItem(), i));
  };
  {
    std::unique_ptr<QWidget> w = editorOf(price);
    auto* le = qobject_cast<QLineEdit*>(w.get());
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->echoMode(), QLineEdit::Password);
    le->setText(QStringLiteral("8.25"));
    d->setModelData(le, g.model(), price);
  }
  EXPECT_DOUBLE_EQ(g.cellValue(QStringLiteral("Price"), 0).toDouble(), 8.25);
  EXPECT_EQ(price.data().toString(), QStringLiteral("***"));
  {
    std::unique_ptr<QWidget> qty = editorOf(g.model()->index(0, 4));  // no cost figure: shown as typed
    ASSERT_NE(qobject_cast<QLineEdit*>(qty.get()), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(qty.get())->echoMode(), QLineEdit::Normal);
  }
  g.setReadOnly(true);  // a read-only grid keeps its masked cells read-only too
  EXPECT_FALSE(g.model()->index(0, 5).flags() & Qt::ItemIsEditable);
  g.setReadOnly(false);
  g.setCostVisible(true);
  EXPECT_NE(g.model()->index(0, 5).data().toString(), QStringLiteral("***"));
  std::unique_ptr<QWidget> shown = editorOf(g.model()->index(0, 5));
  ASSERT_NE(qobject_cast<QLineEdit*>(shown.get()), nullptr);
  EXPECT_EQ(qobject_cast<QLineEdit*>(shown.get())->echoMode(), QLineEdit::Normal);
}

TEST(BandedGrid, FilterRowAndSortingKeepRecordIndices) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(4);
  const char* names[] = {"螺丝", "螺母", "垫片", "螺栓"};
  const double qty[] = {3, 1, 4, 2};
  for (int r = 0; r < 4; ++r) {
    g.setCellValue(QStringLiteral("goodsname"), r, QString::fromUtf8(names[r]));
    g.setCellValue(QStringLiteral("Qty"), r, qty[r]);
  }
  GridModel* m = g.model();
  g.sortByColumn(4, Qt::AscendingOrder);
  EXPECT_EQ(m->recordAt(0), 1);
  EXPECT_EQ(m->recordAt(3), 2);
  EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("螺母"));
  // cells are still addressed by record
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsname"), 0).toString(), QStringLiteral("螺丝"));

  // a header click sorts, a second one reverses; texts in pinyin (GBK) order
  emit g.header()->sectionClicked(3);
  EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("垫片"));  // dian < luo
  EXPECT_EQ(m->recordAt(0), 2);
  emit g.header()->sectionClicked(3);
  EXPECT_EQ(m->recordAt(3), 2);
  EXPECT_EQ(g.header()->sortIndicatorSection(), 3);
  EXPECT_EQ(g.header()->sortIndicatorOrder(), Qt::DescendingOrder);
  g.sortByColumn(4, Qt::AscendingOrder);

  g.setFilterRowVisible(true);
  g.header()->filterEdit(3)->setText(QStringLiteral("螺"));
  emit g.header()->filterEdited(3, QStringLiteral("螺"));
  EXPECT_EQ(m->viewRowCount(), 3);
  EXPECT_EQ(m->viewRowOf(2), -1);
  EXPECT_EQ(g.footerText(QStringLiteral("Qty")), QStringLiteral("6.0000"));  // footer over the shown rows
  EXPECT_DOUBLE_EQ(g.sumColumn(QStringLiteral("Qty")), 10.0);               // the sum over all
  g.sortByColumn(4, Qt::DescendingOrder);
  EXPECT_EQ(m->recordAt(0), 0);
  g.setFilterRowVisible(false);  // hiding the row drops its filters
  EXPECT_EQ(m->viewRowCount(), 4);
}

TEST(BandedGrid, FilterEditorsAreMadeOncePerColumnWhenTheRowShows) {
  BandedGrid g;
  QSignalSpy structure(g.model(), &GridModel::structureChanged);
  g.beginUpdate();
  for (int c = 0; c < 76; ++c) g.addColumn(QStringLiteral("列%1").arg(c), QStringLiteral("f%1").arg(c), false, 60, 0);
  g.endUpdate();
  EXPECT_EQ(structure.count(), 1);  // one change for the whole update
  EXPECT_EQ(g.header()->filterEditsMade(), 0);  // the hidden filter row has no editors
  EXPECT_EQ(g.header()->filterEdit(0), nullptr);
  g.setFilterRowVisible(true);
  EXPECT_EQ(g.header()->filterEditsMade(), 76);
  ASSERT_NE(g.header()->filterEdit(75), nullptr);
  // a column added while the row shows gets its editor, the others stay
  QLineEdit* first = g.header()->filterEdit(0);
  g.addColumn(QStringLiteral("列76"), QStringLiteral("f76"), false, 60, 0);
  EXPECT_EQ(g.header()->filterEditsMade(), 77);
  EXPECT_EQ(g.header()->filterEdit(0), first);
  ASSERT_NE(g.header()->filterEdit(76), nullptr);
  // the filter of a shown editor works as before
  g.setRowCount(2);
  g.setCellValue(QStringLiteral("f76"), 0, Value("甲"));
  g.setCellValue(QStringLiteral("f76"), 1, Value("乙"));
  emit g.header()->filterEdited(76, QStringLiteral("乙"));
  EXPECT_EQ(g.model()->viewRowCount(), 1);
}

TEST(BandedGrid, DateCellsShowAndSortByTheirDay) {
  BandedGrid g;
  g.addColumn(QStringLiteral("[%DATA%]日期"), QStringLiteral("d"), false, 90, 0);
  g.addColumn(QStringLiteral("时间"), QStringLiteral("t"), false, 120, 0);
  g.setRowCount(4);
  const std::vector<Value> days = {Value(QDate(2026, 3, 1)), Value(QDateTime(QDate(2025, 12, 31), QTime(18, 30))), Value(),
                                   Value(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 5)))};
  for (int r = 0; r < 4; ++r) {
    g.setCellValue(QStringLiteral("d"), r, days[size_t(r)]);
    g.setCellValue(QStringLiteral("t"), r, days[size_t(r)]);
  }
  GridModel* m = g.model();
  EXPECT_EQ(m->displayText(1, 0), QStringLiteral("2025-12-31"));  // a date column shows the day
  EXPECT_EQ(m->displayText(1, 1), QStringLiteral("2025-12-31 18:30:00"));
  EXPECT_EQ(m->displayText(0, 1), QStringLiteral("2026-03-01"));  // midnight: the day alone
  EXPECT_EQ(m->displayText(2, 1), QString());
  EXPECT_EQ(m->value(3, 1), days[3]);
  g.sortByColumn(1, Qt::AscendingOrder);
  EXPECT_EQ(m->recordAt(0), 2);  // empty first
  EXPECT_EQ(m->recordAt(1), 1);
  EXPECT_EQ(m->recordAt(2), 0);
  EXPECT_EQ(m->recordAt(3), 3);

  // bound to a dataset of date and date-time fields, the cells show, edit
  // and sort alike
  DataSet ds;
  ds.addFieldDef(QStringLiteral("d"), FieldType::Date);
  ds.addFieldDef(QStringLiteral("t"), FieldType::DateTime);
  ds.createDataSet();
  for (const Value& v : days) ds.appendRecord({v, v});
  BandedGrid b;
  b.addColumn(QStringLiteral("[%DATA%]日期"), QStringLiteral("d"), false, 90, 0);
  b.addColumn(QStringLiteral("时间"), QStringLiteral("t"), false, 120, 0);
  b.setDataAware(&ds);
  auto texts = [](BandedGrid& grid, int role) {
    QStringList l;
    for (int r = 0; r < grid.rowCount(); ++r)
      for (int c = 0; c < 2; ++c) l << grid.model()->index(r, c).data(role).toString();
    return l;
  };
  g.model()->clearSort();
  EXPECT_EQ(texts(b, Qt::DisplayRole), texts(g, Qt::DisplayRole));
  EXPECT_EQ(texts(b, Qt::EditRole), texts(g, Qt::EditRole));
  EXPECT_EQ(b.model()->displayText(3, 0), QStringLiteral("2026-03-01"));
  for (BandedGrid* grid : {&g, &b}) grid->sortByColumn(1, Qt::DescendingOrder);
  EXPECT_EQ(texts(b, Qt::DisplayRole), texts(g, Qt::DisplayRole));
  EXPECT_EQ(b.model()->recordAt(0), 3);
}

TEST(BandedGrid, FocusedRowAndCheckBoxEdits) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(3);
  EXPECT_EQ(g.focusedRow(), 0);  // row 0 is focused when none is
  g.setFocusedRow(2);
  EXPECT_EQ(g.focusedRow(), 2);
  g.setFocusedRow(7);  // outside: ignored
  EXPECT_EQ(g.focusedRow(), 2);

  QStringList edited;
  QObject::connect(&g, &BandedGrid::cellEdited, [&](int row, const QString& f) { edited << f + QString::number(row); });
  const QModelIndex check = g.model()->index(1, 7);
  EXPECT_EQ(check.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  EXPECT_TRUE(g.model()->setData(check, int(Qt::Checked), Qt::CheckStateRole));
  EXPECT_EQ(g.cellValue(QStringLiteral("isselect"), 1).toString(), QStringLiteral("1"));
  EXPECT_EQ(edited, QStringList{QStringLiteral("isSelect1")});
  g.setCellValue(QStringLiteral("isselect"), 2, QStringLiteral("1"));  // page writes do not report edits
  EXPECT_EQ(edited.size(), 1);
  // Enter moves on to the next editable, shown cell (goodsCode is hidden, goodsname editable)
  g.setEnterMovesToNextCell(true);
  g.show();
  g.activateWindow();
  g.setFocus();  // focusing the grid puts the keys into its cells
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), g.tableView());
  EXPECT_NE(g.frozenView()->itemDelegate(), g.tableView()->itemDelegate());  // a delegate serves one view
  g.tableView()->setCurrentIndex(g.model()->index(0, 0));
  QTest::keyClick(g.tableView(), Qt::Key_Return);
  EXPECT_EQ(g.tableView()->currentIndex().column(), 3);
  // a row with nothing typed is not left forwards (the keys typed next belong
  // to it); Shift+Tab still goes back; a row with a value goes on to the next row
  struct Move {
    int column;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool typed;
    QModelIndex to;
  };
  const Move moves[] = {
      {9, Qt::Key_Return, Qt::NoModifier, false, g.model()->index(0, 9)},
      {9, Qt::Key_Tab, Qt::NoModifier, false, g.model()->index(0, 9)},
      {4, Qt::Key_Backtab, Qt::ShiftModifier, false, g.model()->index(0, 3)},
      {9, Qt::Key_Return, Qt::NoModifier, true, g.model()->index(1, 3)},
      {9, Qt::Key_Tab, Qt::NoModifier, true, g.model()->index(1, 3)},
  };
  for (const Move& m : moves) {
    g.setCellValue(QStringLiteral("goodsname"), 0, m.typed ? QStringLiteral("螺丝") : QString());
    g.tableView()->setCurrentIndex(g.model()->index(0, m.column));
    QTest::keyClick(g.tableView(), m.key, m.mods);
    EXPECT_EQ(g.tableView()->currentIndex(), m.to) << m.column << " " << m.key << " " << m.typed;
  }
  // nor does Tab in the open editor of the goods cell, the only editable cell
  // of a row without goods
  g.model()->setCanEdit([&g](int record, const QString& field) {
    return field == QStringLiteral("goodsname") || !g.model()->isBlank(record, 3);
  });
  g.setCellValue(QStringLiteral("goodsname"), 0, QString());
  g.tableView()->setCurrentIndex(g.model()->index(0, 3));
  g.tableView()->edit(g.model()->index(0, 3));
  QApplication::processEvents();
  auto* blankEditor = g.tableView()->findChild<ButtonLineEdit*>();
  ASSERT_NE(blankEditor, nullptr);
  QTest::keyClick(blankEditor->lineEdit(), Qt::Key_Tab);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(g.tableView()->currentIndex(), g.model()->index(0, 3));
  g.model()->setCanEdit({});

  // the button editor of a "SET" column reports its button with the typed text
  g.setEnterMovesToNextCell(false);
  QStringList clicks;
  QObject::connect(&g, &BandedGrid::cellButtonClicked, [&](int row, const QString& f, int button, const QString& text) {
    clicks << QStringLiteral("%1/%2/%3/%4").arg(row).arg(f).arg(button).arg(text);
  });
  const QModelIndex name = g.model()->index(1, 3);
  g.tableView()->setCurrentIndex(name);
  g.tableView()->edit(name);
  QApplication::processEvents();
  auto* editor = g.tableView()->findChild<ButtonLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->lineEdit()->setText(QStringLiteral("螺"));
  emit editor->buttonClicked();
  QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(clicks, (QStringList{QStringLiteral("1/goodsname/0/螺"), QStringLiteral("1/goodsname/-1/螺")}));

  // the date editor writes "yyyy-mm-dd"; a typed number lands as a number
  QAbstractItemDelegate* d = g.tableView()->itemDelegate();
  const QModelIndex date = g.model()->index(2, 8);
  std::unique_ptr<QWidget> w(d->createEditor(g.tableView()->viewport(), QStyleOptionViewItem(), date));
  auto* de = qobject_cast<QDateEdit*>(w.get());
  ASSERT_NE(de, nullptr);
  de->setDate(QDate(2027, 5, 1));
  d->setModelData(de, g.model(), date);
  EXPECT_EQ(g.cellValue(QStringLiteral("yxqdate"), 2).toString(), QStringLiteral("2027-05-01"));
  // a whole date typed into the cell, separators and all, is the date typed
  w.reset();
  g.setColumnVisible(8, true);
  g.tableView()->setCurrentIndex(date);
  g.tableView()->edit(date);
  QApplication::processEvents();
  auto* cell = g.tableView()->findChild<QDateEdit*>();
  ASSERT_NE(cell, nullptr);
  cell->setFocus();
  for (const QChar c : QStringLiteral("2026-10-01")) QTest::keyClicks(cell, QString(c));
  EXPECT_EQ(cell->date(), QDate(2026, 10, 1));
  QTest::keyClick(cell, Qt::Key_Return);
  EXPECT_EQ(g.cellValue(QStringLiteral("yxqdate"), 2).toString(), QStringLiteral("2026-10-01"));
  EXPECT_TRUE(g.model()->setData(g.model()->index(2, 4), QStringLiteral("12.5"), Qt::EditRole));
  EXPECT_EQ(g.cellValue(QStringLiteral("qty"), 2).kind(), Value::Kind::Double);

  g.setReadOnly(true);
  EXPECT_FALSE(g.model()->setData(check, int(Qt::Unchecked), Qt::CheckStateRole));
}

void fillSource(DataSet& ds) {
  ds.addFieldDef(QStringLiteral("GOODSID"), FieldType::Integer);
  ds.addFieldDef(QStringLiteral("goodsname"), FieldType::String, 40);
  ds.addFieldDef(QStringLiteral("qty"), FieldType::Float);
  ds.addFieldDef(QStringLiteral("extra"), FieldType::String, 10);
  ds.addFieldDef(QStringLiteral("comment"), FieldType::Integer);
  ds.addFieldDef(QStringLiteral("rowno"), FieldType::String, 10);
  ds.createDataSet();
  ds.appendRecord({Value(7), Value("螺丝"), Value(2.0), Value("x"), Value(0), Value("0")});
  ds.appendRecord({Value(8), Value("螺母"), Value(0.0), Value("y"), Value(5), Value("1")});
}

// A click on another cell of the selected row, and digits typed at once:
// every key lands in the cell, none is lost to the wait for a double click.
TEST(BandedGrid, KeysTypedRightAfterAClickAreKept) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(2);
  g.resize(900, 300);
  g.show();
  g.activateWindow();
  QApplication::processEvents();
  auto* v = static_cast<GridTableView*>(g.tableView());
  const QModelIndex qty = g.model()->index(0, 4), price = g.model()->index(0, 5);
  v->setCurrentIndex(qty);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(price).center());
  for (QChar c : QStringLiteral("4582.18")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());  // as typed
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(g.cellValue(QStringLiteral("Price"), 0).toString(), QStringLiteral("4582.18"));
  // without typing, the click opens the cell a moment later
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(qty).center());
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  EXPECT_TRUE(v->editing());
}

// A double click inside an open cell editor is told apart from the cell's
// own double click, which opened the editor.
TEST(BandedGrid, DoubleClickInsideAnOpenEditor) {
  BandedGrid g;
  buildLines(g);
  g.setRowCount(2);
  g.resize(900, 300);
  g.show();
  QApplication::processEvents();
  auto* v = static_cast<GridTableView*>(g.tableView());
  const QModelIndex qty = g.model()->index(0, 4);
  QStringList heard;
  QObject::connect(&g, &BandedGrid::cellEditorDoubleClicked, [&](int row, const QString& f) {
    heard << QStringLiteral("%1:%2").arg(row).arg(f);
  });
  v->setCurrentIndex(qty);
  v->edit(qty);
  ASSERT_TRUE(v->editing());
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_TRUE(editor);
  QTest::mouseDClick(editor, Qt::LeftButton);
  EXPECT_EQ(heard, QStringList({QStringLiteral("0:%1").arg(g.model()->column(4).fieldName)}));
}

TEST(BandedGrid, LoadingADataSet) {
  BandedGrid g;
  buildLines(g);
  DataSet ds;
  EXPECT_FALSE(g.loadDataSet(ds));  // closed
  fillSource(ds);
  ASSERT_TRUE(g.loadDataSet(ds));
  EXPECT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsid"), 1).toInt(), 8);  // hidden columns too, names ignoring case
  EXPECT_EQ(g.model()->value(1, 4).isNull(), true);                 // a zero of a visible number column stays blank
  EXPECT_DOUBLE_EQ(g.cellValue(QStringLiteral("qty"), 1).toDouble(), 0.0);
  EXPECT_EQ(g.cellValue(QStringLiteral("comment"), 0).toString(), QString());  // a numeric 0 in a text column too
  EXPECT_EQ(g.cellValue(QStringLiteral("comment"), 1).toInt(), 5);
  EXPECT_EQ(g.cellValue(QStringLiteral("rowno"), 0).toString(), QStringLiteral("0"));  // the text "0" stays
  g.setRowCount(2);
  g.setCellValue(QStringLiteral("comment"), 0, QString());
  g.setCellValue(QStringLiteral("comment"), 1, QString());

  // appending: typed rows stay, records go into the rows the page calls free
  g.setRowCount(4);
  g.setCellValue(QStringLiteral("comment"), 2, QStringLiteral("手工录入"));
  GridLoadOptions add;
  add.clear = false;
  add.isFree = [&](int r) {
    return g.cellValue(QStringLiteral("goodsid"), r).toDouble() <= 0 &&
           g.cellValue(QStringLiteral("comment"), r).toString().isEmpty();
  };
  ASSERT_TRUE(g.loadDataSet(ds, add));
  EXPECT_EQ(g.rowCount(), 6);
  EXPECT_EQ(g.cellValue(QStringLiteral("comment"), 2).toString(), QStringLiteral("手工录入"));
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsid"), 2).toInt(), 0);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsid"), 3).toInt(), 7);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsid"), 4).toInt(), 8);
}

TEST(BandedGrid, CopyingTheViewIntoADataSet) {
  BandedGrid g;
  buildLines(g);
  DataSet out;
  EXPECT_EQ(errorOf([&] { g.copyToDataSet(out); }), QStringLiteral("无数据"));
  g.setRowCount(3);
  g.setCellValue(QStringLiteral("goodsCode"), 0, QStringLiteral("A1"));
  g.setCellValue(QStringLiteral("goodsname"), 2, QStringLiteral("螺母"));
  g.setCellValue(QStringLiteral("Qty"), 2, 3);
  g.copyToDataSet(out);
  ASSERT_EQ(out.fieldCount(), 10);
  EXPECT_EQ(out.fieldNames().at(4), QStringLiteral("Qty"));
  EXPECT_EQ(out.recordCount(), 2);  // row 1 has its first four cells blank
  EXPECT_EQ(out.cell(0, 2).toString(), QStringLiteral("A1"));
  EXPECT_EQ(out.cell(0, 4).toString(), QStringLiteral("0"));  // empty number cell
  EXPECT_EQ(out.cell(1, 4).toString(), QStringLiteral("3"));
  EXPECT_EQ(out.cell(1, 9).toString(), QString());
}

TEST(BandedGrid, DataAwareModeShowsTheDataSet) {
  DataSet ds;
  fillSource(ds);
  BandedGrid g;
  g.addBand(QString(), 500, true);
  g.addColumn(QStringLiteral("[]商品"), QStringLiteral("goodsname"), false, 100, 0);
  g.addColumn(QStringLiteral("[%SUM%Q%]数量"), QStringLiteral("qty"), false, 80, 0);
  g.setDataAware(&ds);
  EXPECT_EQ(g.mode(), BandedGrid::Mode::DataAware);
  EXPECT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.model()->index(1, 0).data().toString(), QStringLiteral("螺母"));
  EXPECT_DOUBLE_EQ(g.sumColumn(QStringLiteral("qty")), 2.0);
  EXPECT_EQ(g.footerText(QStringLiteral("qty")), QStringLiteral("2.0000"));
  g.setFilterRowVisible(true);
  g.model()->setFilterText(0, QStringLiteral("母"));
  EXPECT_EQ(g.footerText(QStringLiteral("qty")), QStringLiteral("0.0000"));  // over the rows shown
  g.setFilterRowVisible(false);
  g.sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(g.cellValue(QStringLiteral("goodsname"), 0).toString(), QStringLiteral("螺丝"));
  // the focused row moves the dataset's cursor (螺母 sorts first: luo mu < luo si)
  g.setFocusedRow(0);
  EXPECT_EQ(ds.recNo(), 1);
  g.tableView()->setCurrentIndex(g.model()->index(0, 0));
  EXPECT_EQ(ds.recNo(), 2);
  EXPECT_EQ(ds.fieldByName(QStringLiteral("goodsname")).asString(), QStringLiteral("螺母"));
  g.setUnbound();
  EXPECT_EQ(g.rowCount(), 0);
}

TEST(BandedGrid, FrozenFirstColumnAndBandHeader) {
  BandedGrid g;
  buildLines(g);
  g.resize(800, 400);
  g.show();
  QApplication::processEvents();
  QTableView* frozen = g.frozenView();
  EXPECT_TRUE(frozen->isVisible());
  EXPECT_FALSE(frozen->isColumnHidden(0));  // the first visible column
  EXPECT_TRUE(frozen->isColumnHidden(3));
  EXPECT_EQ(frozen->width(), g.columnWidth(0));
  g.setFrozenCount(2);  // goodsid and goodsCode are hidden: goodsname is next
  EXPECT_FALSE(frozen->isColumnHidden(3));
  EXPECT_TRUE(frozen->isColumnHidden(4));
  g.setFirstBandFrozen(true);  // rowno, goodsname (band 0), not qty (band 1)
  EXPECT_FALSE(frozen->isColumnHidden(3));
  EXPECT_TRUE(frozen->isColumnHidden(4));
  EXPECT_EQ(frozen->width(), g.columnWidth(0) + g.columnWidth(3));
  g.setFirstBandFrozen(false);
  g.setFrozenCount(1);
  EXPECT_EQ(g.header()->sizeHint().height(), 48);
  g.setFilterRowVisible(true);
  EXPECT_EQ(g.header()->sizeHint().height(), 70);
  g.setBandsShown(false);
  EXPECT_EQ(g.header()->sizeHint().height(), 46);
  QApplication::processEvents();
  EXPECT_EQ(g.header()->height(), 46);
  EXPECT_EQ(frozen->horizontalHeader()->height(), 46);
}

// The grid shows where the next key goes: the current cell stands out of
// its selected row (unselected, in a frame of the selection colour), in the
// frozen band of line entry as in the scrolling part of a list.
TEST(BandedGrid, TheCurrentCellIsFramedInItsRow) {
  for (bool lineEntry : {true, false}) {
    SCOPED_TRACE(lineEntry);
    BandedGrid g;
    buildLines(g);
    g.setFirstBandFrozen(true);
    g.setEnterMovesToNextCell(lineEntry);
    g.setRowCount(3);
    g.resize(800, 300);
    g.show();
    QApplication::processEvents();
    g.tableView()->setFocus();
    const QString field = lineEntry ? QStringLiteral("goodsname") : QStringLiteral("Qty");
    if (!lineEntry) g.setFocusedRow(1);
    g.focusColumn(field);
    g.commitEdit();
    QApplication::processEvents();
    const QModelIndex cur = g.tableView()->currentIndex();
    ASSERT_TRUE(cur.isValid());
    EXPECT_EQ(g.columnFieldName(cur.column()), field);
    QTableView* v = g.tableView()->isColumnHidden(cur.column()) || g.frozenView()->isVisible() &&
                            !g.frozenView()->isColumnHidden(cur.column())
                        ? g.frozenView()
                        : g.tableView();
    const QRect cell = v->visualRect(cur);
    const QImage shot = v->viewport()->grab().toImage();
    const QColor highlight = v->palette().color(QPalette::Active, QPalette::Highlight);
    // inside: not the selection colour; its edge: the selection colour; the
    // row's other cells: selected
    EXPECT_NE(QColor(shot.pixel(cell.center())), highlight);
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 1, cell.center().y())), highlight);
    const QModelIndex other = g.model()->index(cur.row(), g.columnIndex(lineEntry ? "Qty" : "Price"));
    QTableView* ov = g.frozenView()->isVisible() && !g.frozenView()->isColumnHidden(other.column()) ? g.frozenView() : g.tableView();
    const QImage oshot = ov->viewport()->grab().toImage();
    EXPECT_EQ(QColor(oshot.pixel(ov->visualRect(other).center())), highlight);
  }
}

TEST(BandedGrid, NumberedRowIndicatorAsksOnlyForTheRowsOnScreen) {
  BandedGrid g;
  g.resize(500, 300);
  g.addColumn(QStringLiteral("[]编号"), QStringLiteral("code"), false, 80, 0);
  g.addColumn(QStringLiteral("[]子数"), QStringLiteral("sonnum"), false, 80, 0);
  g.setRowCount(100000);
  for (int r = 0; r < 3; ++r) g.setCellValue(QStringLiteral("code"), r, Value(QStringLiteral("C%1").arg(r)));
  g.setCellValue(QStringLiteral("sonnum"), 1, Value(qint64(2)));  // record 1 is a class
  int asked = 0;
  g.setNumberedRowIndicator([&](int record) {
    ++asked;
    return g.model()->value(record, 1).toDouble() > 0;
  });
  g.setIndicatorWidth(45);
  EXPECT_EQ(g.indicatorWidth(), 45);
  g.show();
  QCoreApplication::processEvents();
  asked = 0;
  const QImage shot = g.grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_GT(asked, 0);
  EXPECT_LT(asked, 500);  // the rows painted, not the 100,000 records

  g.setFocusedRow(0);
  auto text = [&](int viewRow) { return g.model()->headerData(viewRow, Qt::Vertical, Qt::DisplayRole).toString(); };
  EXPECT_EQ(text(0), "1 →");
  EXPECT_EQ(text(1), "2*  ");
  EXPECT_EQ(text(2), "3   ");
  EXPECT_EQ(g.model()->headerData(2, Qt::Vertical, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 128));
  g.setFocusedRow(1);
  EXPECT_EQ(text(0), "1   ");
  EXPECT_EQ(text(1), "2*→");
  EXPECT_EQ(g.rowIndicator(1).text, "2*→");

  // sorted: the number follows the shown position, the class mark its record
  g.setRowCount(3);
  g.sortByColumn(0, Qt::DescendingOrder);  // C2, C1, C0
  EXPECT_EQ(g.model()->recordAt(1), 1);
  g.setFocusedRow(0);  // record 0, shown last
  EXPECT_EQ(text(0), "1   ");
  EXPECT_EQ(text(1), "2*  ");
  EXPECT_EQ(text(2), "3 →");

  // a page's own texts, and back to the plain focus mark
  g.setRowIndicator([](int record, int, bool) { return GridRowIndicator{QStringLiteral("R%1").arg(record), QColor()}; });
  EXPECT_EQ(text(0), "R2");
  EXPECT_FALSE(g.model()->headerData(0, Qt::Vertical, Qt::ForegroundRole).isValid());
  g.setRowIndicator({});
  EXPECT_EQ(text(2), "▶");
  EXPECT_EQ(text(0), "");
}

TEST(BandedGrid, EmptyTextIsPaintedOnlyWhileTheGridHasNoRows) {
  auto shoot = [](const QString& emptyText, int rows) {
    BandedGrid g;
    g.resize(500, 200);
    g.setFirstBandFrozen(true);
    g.addBand(QString(), 200, true);
    g.addBand(QString(), 300);
    g.addColumn(QStringLiteral("[]批号"), QStringLiteral("ph"), false, 150, 0);
    g.addColumn(QStringLiteral("[]数量"), QStringLiteral("qty"), false, 150, 1);
    g.setRowCount(rows);
    g.setEmptyText(emptyText);
    EXPECT_EQ(g.emptyText(), emptyText);
    g.show();
    QCoreApplication::processEvents();
    return g.grab().toImage();
  };
  const QImage plain = shoot(QString(), 0);
  const QImage withText = shoot(QStringLiteral("库存中没有批次"), 0);
  EXPECT_NE(plain, withText);
  // the text lies in the rows' area, below the header
  int changed = 0, top = plain.height();
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) != withText.pixel(x, y)) {
        ++changed;
        top = std::min(top, y);
      }
  EXPECT_GT(changed, 20);
  EXPECT_GT(top, 24);
  EXPECT_EQ(shoot(QString(), 2), shoot(QStringLiteral("库存中没有批次"), 2));
}

// A cut cell shows its whole value as its tool tip; a double click on a
// column's right divider fits the column to its widest value.
TEST(BandedGrid, CutCellsShowTheirValueAndTheDividerFitsTheColumn) {
  Decimals().TotalDot = 2;
  BandedGrid g;
  g.addBand(QStringLiteral("金额"), 500, true);
  g.addColumn(QStringLiteral("[]编号"), QStringLiteral("code"), false, 60, 0);
  g.addColumn(QStringLiteral("[%SUM%M%]金额"), QStringLiteral("total"), false, 50, 0);
  g.setRowCount(2);
  g.setCellValue(QStringLiteral("code"), 0, QStringLiteral("A1"));
  g.setCellValue(QStringLiteral("total"), 0, 14000300.25);
  g.setCellValue(QStringLiteral("total"), 1, 7.0);
  g.resize(400, 200);
  g.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
  QTableView* view = g.tableView();
  auto tipAt = [&](int row, int col) {
    QToolTip::hideText();  // the tip fades out
    for (int i = 0; i < 40 && QToolTip::isVisible(); ++i) QTest::qWait(25);
    const QPoint at = view->visualRect(view->model()->index(row, col)).center();
    QHelpEvent e(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tipAt(0, 1), "14000300.25");  // cut at 50 pixels
  EXPECT_EQ(tipAt(1, 1), "");              // "7.00" fits
  EXPECT_EQ(tipAt(0, 0), "");

  QSignalSpy changed(&g, &BandedGrid::layoutChanged);
  BandedHeaderView* header = g.header();
  const int divider = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(divider, header->bandHeight() + 10));
  const int fitted = g.columnWidth(1);
  EXPECT_GT(fitted, 50);
  EXPECT_GE(fitted, QFontMetrics(view->font()).horizontalAdvance("14000300.25"));
  EXPECT_FALSE(changed.isEmpty());  // kept with the layout like a resize by hand
  EXPECT_EQ(tipAt(0, 1), "");
  QToolTip::hideText();
}

// The frozen first columns scroll with the rest, also when the grid was
// scrolled to a row before it was laid out (a picker opening on the
// current record): the frozen codes stand beside their own names.
TEST(BandedGrid, FrozenColumnsFollowAScrollMadeBeforeShowing) {
  for (int focus : {6, 20, 50}) {
    SCOPED_TRACE(focus);
    QDialog d;
    auto* lay = new QVBoxLayout(&d);
    auto* g = new BandedGrid(&d);
    lay->addWidget(g);
    buildLines(*g);
    g->setRowCount(60);
    g->setFocusedRow(0);
    g->setFocusedRow(focus);
    d.resize(900, 500);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(g->frozenView()->verticalScrollBar()->value(), g->tableView()->verticalScrollBar()->value());
    EXPECT_EQ(g->frozenView()->rowAt(1), g->tableView()->rowAt(1));
    const QRect cell = g->tableView()->visualRect(g->model()->index(focus, 0));
    EXPECT_TRUE(g->tableView()->viewport()->rect().intersects(cell));  // the focused row in view
  }
}

}  // namespace
}  // namespace tovrin
