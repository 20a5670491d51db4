// Saved column layouts (temp/<key>.ini and the text form), the column
// configuration dialog and the colour scheme.
#include <gtest/gtest.h>

#include <QFile>
#include <QSpinBox>
#include <QTableWidget>

#include "common/AppDir.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridColumnConfig.h"
#include "platform/grid/GridParts.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridSkin.h"

namespace tovrin {
namespace {

void build(BandedGrid& g) {
  g.addBand(QStringLiteral("商品信息"), 500, true);
  g.addBand(QStringLiteral("其他信息"), 800);
  g.addColumn(QStringLiteral("[]行号"), QStringLiteral("rowno"), false, 40, 0);
  g.addColumn(QStringLiteral("[]"), QStringLiteral("goodsid"), false, 0, 0);
  g.addColumn(QStringLiteral("[%SET%CNT%F%]商品编号"), QStringLiteral("goodsCode"), true, 90, 0);
  g.addColumn(QStringLiteral("[%SET%]商品全名"), QStringLiteral("goodsname"), true, 200, 0);
  g.addColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("qty"), true, 120, 1);
  g.addColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), true, 100, 1);
}

struct Shape {
  std::vector<int> order;
  std::vector<int> widths;
  std::vector<bool> visible;
  bool operator==(const Shape&) const = default;
};

Shape shapeOf(const BandedGrid& g) {
  Shape s{g.visualOrder(), {}, {}};
  for (int c = 0; c < g.columnCount(); ++c) {
    s.widths.push_back(const_cast<BandedGrid&>(g).column(c).width);
    s.visible.push_back(const_cast<BandedGrid&>(g).column(c).visible);
  }
  return s;
}

void userChanges(BandedGrid& g) {
  g.setColumnVisible(2, true);    // the offered code column shown
  g.setColumnVisible(5, false);   // the amount hidden
  g.setColumnWidth(3, 260);
  g.setVisualOrder({0, 1, 3, 2, 5, 4});
}

TEST(GridLayout, SavedLayoutComesBackInANewGrid) {
  const QString key = QStringLiteral("进货单Up");
  Shape saved;
  {
    BandedGrid g;
    build(g);
    userChanges(g);
    saved = shapeOf(g);
    SaveAutoColWidth(&g, key);
  }
  EXPECT_TRUE(QFile::exists(GetAppDir() + QStringLiteral("temp/进货单Up.ini")));
  BandedGrid g;
  build(g);
  EXPECT_FALSE(shapeOf(g) == saved);
  EXPECT_TRUE(LoadAutoColWidth(&g, key));
  EXPECT_EQ(shapeOf(g), saved);
  EXPECT_EQ(g.header()->visualIndex(3), 2);  // the header shows the order too
  EXPECT_TRUE(g.header()->isSectionHidden(5));
  EXPECT_EQ(g.header()->sectionSize(3), 260);
}

// A layout read once is kept parsed: grids opened again take it each time,
// and a layout changed and saved again under the same key is the one read.
TEST(GridLayout, ALayoutSavedAgainIsTheOneReadNext) {
  const QString key = QStringLiteral("销售单Again");
  BandedGrid first;
  build(first);
  userChanges(first);
  SaveAutoColWidth(&first, key);
  const Shape saved = shapeOf(first);
  for (int i = 0; i < 2; ++i) {
    BandedGrid g;
    build(g);
    ASSERT_TRUE(LoadAutoColWidth(&g, key));
    EXPECT_EQ(shapeOf(g), saved) << i;
  }
  first.setColumnVisible(5, true);
  first.setColumnWidth(3, 150);
  SaveAutoColWidth(&first, key);
  BandedGrid again;
  build(again);
  ASSERT_TRUE(LoadAutoColWidth(&again, key));
  EXPECT_EQ(shapeOf(again), shapeOf(first));
  EXPECT_NE(shapeOf(again), saved);
}

// A column hidden for a right the saver lacked (never offered to him)
// keeps what the grid is built with for the next operator on the same
// computer who holds it; the rest of the saved layout applies.
TEST(GridLayout, AColumnTheSaverWasNeverOfferedStaysAsBuilt) {
  const QString key = QStringLiteral("客户往来查询Rights");
  auto withCredit = [](BandedGrid& g, bool right) {
    build(g);
    g.addColumn(QStringLiteral("[%SUM%M%]应收款上限"), QStringLiteral("ys_xyd"), false, right ? 100 : 0, 1);
  };
  {
    BandedGrid g;
    withCredit(g, false);
    ASSERT_EQ(g.column(6).tag, -1);
    g.setColumnWidth(3, 260);
    SaveAutoColWidth(&g, key);
  }
  BandedGrid g;
  withCredit(g, true);
  ASSERT_TRUE(LoadAutoColWidth(&g, key));
  EXPECT_TRUE(g.column(6).visible);
  EXPECT_EQ(g.column(6).width, 100);
  EXPECT_EQ(g.column(3).width, 260);
  // once he places it himself, his layout holds it
  g.setColumnVisible(6, false);
  SaveAutoColWidth(&g, key);
  BandedGrid next;
  withCredit(next, true);
  ASSERT_TRUE(LoadAutoColWidth(&next, key));
  EXPECT_FALSE(next.column(6).visible);
}

TEST(GridLayout, DamagedOrForeignLayoutsKeepTheBuiltInOne) {
  BandedGrid ref;
  build(ref);
  const QString good = [&] {
    BandedGrid g;
    build(g);
    userChanges(g);
    return GridLayoutText(g);
  }();
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"empty", QString()},
      {"garbage", QStringLiteral("\x01\x02 not a layout at all")},
      {"cut off", good.left(good.size() / 2)},
      {"other column count", QString(good).replace(QStringLiteral("ColumnCount=6"), QStringLiteral("ColumnCount=7"))},
      {"other field", QString(good).replace(QStringLiteral("FieldName=qty"), QStringLiteral("FieldName=price"))},
      {"width not a number", QString(good).replace(QStringLiteral("Width=260"), QStringLiteral("Width=abc"))},
      {"two columns at one place", QString(good).replace(QStringLiteral("Position=3"), QStringLiteral("Position=2"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BandedGrid g;
    build(g);
    EXPECT_FALSE(ApplyGridLayoutText(g, c.text));
    EXPECT_EQ(shapeOf(g), shapeOf(ref));
  }
  // a damaged file under a key
  QFile f(GridLayoutFile(QStringLiteral("坏布局")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(good.left(good.size() / 3).toUtf8());
  f.close();
  BandedGrid g;
  build(g);
  EXPECT_FALSE(LoadAutoColWidth(&g, QStringLiteral("坏布局")));
  EXPECT_EQ(shapeOf(g), shapeOf(ref));
  EXPECT_FALSE(LoadAutoColWidth(&g, QStringLiteral("从未保存")));
}

TEST(GridLayout, TextFormAndStoreHook) {
  QString stored;
  int saves = 0;
  SetGridLayoutStore({[&](const QString& key) { return key == QStringLiteral("服务器") ? stored : QString(); },
                      [&](const QString&, const QString& text) {
                        stored = text;
                        ++saves;
                      }});
  Shape saved;
  {
    BandedGrid g;
    build(g);
    userChanges(g);
    saved = shapeOf(g);
    SaveAutoColWidth(&g, QStringLiteral("服务器"));
    SaveAutoColWidth(&g, QStringLiteral("服务器"));  // unchanged: not sent again
  }
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(stored.contains(QStringLiteral("[GridLayout]")));
  QFile::remove(GridLayoutFile(QStringLiteral("服务器")));  // the store alone brings it back
  BandedGrid g;
  build(g);
  EXPECT_TRUE(LoadAutoColWidth(&g, QStringLiteral("服务器")));
  EXPECT_EQ(shapeOf(g), saved);
  SetGridLayoutStore({});

  // columns built with width 0 are never restored
  BandedGrid h;
  build(h);
  const QString text = GridLayoutText(g);
  const QString shown = QString(text).replace(QStringLiteral("Visible=0\nBand=0\nTag=-1"), QStringLiteral("Visible=1\nBand=0\nTag=-1"));
  ASSERT_NE(shown, text);
  EXPECT_TRUE(ApplyGridLayoutText(h, shown));
  EXPECT_FALSE(h.column(1).visible);
}

TEST(GridLayout, MissingGridOrKeyIsRefused) {
  BandedGrid g;
  build(g);
  const QString msg = QStringLiteral("LoadAutoColWidth: AGridView or AKeyName can not be null");
  for (auto f : {+[](BandedGrid* g) { LoadAutoColWidth(g, QString()); }, +[](BandedGrid*) { LoadAutoColWidth(nullptr, QStringLiteral("k")); },
                 +[](BandedGrid* g) { SaveAutoColWidth(g, QStringLiteral("  ")); }}) {
    try {
      f(&g);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), msg);
    }
  }
}

TEST(GridLayout, ColumnConfigurationDialog) {
  BandedGrid g;
  build(g);
  GridColumnConfigDialog dlg(&g);
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("表格列配置"));
  QTableWidget* t = dlg.table();
  ASSERT_EQ(t->rowCount(), 5);  // goodsid (width 0) is not offered
  EXPECT_EQ(t->item(1, 1)->text(), QStringLiteral("商品编号"));
  EXPECT_EQ(t->item(1, 0)->checkState(), Qt::Unchecked);
  t->item(1, 0)->setCheckState(Qt::Checked);                  // show the code
  qobject_cast<QSpinBox*>(t->cellWidget(4, 2))->setValue(150);  // widen the amount
  dlg.moveRow(4, -1);                                         // amount before quantity
  dlg.applyToGrid();
  EXPECT_TRUE(g.column(2).visible);
  EXPECT_EQ(g.column(2).tag, 111);
  EXPECT_EQ(g.columnWidth(5), 150);
  EXPECT_EQ(g.visualOrder(), (std::vector<int>{0, 1, 2, 3, 5, 4}));
}

TEST(GridSkin, ColoursOfTheSchemeFile) {
  EXPECT_EQ(ParseSkinColor(QStringLiteral("#FF8000")), QColor(255, 128, 0));
  EXPECT_EQ(ParseSkinColor(QStringLiteral("$000080FF")), QColor(255, 128, 0));  // BGR order
  EXPECT_EQ(ParseSkinColor(QStringLiteral("16711680")), QColor(0, 0, 255));
  EXPECT_FALSE(ParseSkinColor(QStringLiteral("-16777211")).isValid());  // system colour codes
  EXPECT_FALSE(ParseSkinColor(QStringLiteral("#12")).isValid());
  EXPECT_FALSE(ParseSkinColor(QString()).isValid());

  const QString path = GetAppDir() + QStringLiteral("skin_test.ini");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[SkinDefination]\r\nGridAlternateRow=#F0F8FF\r\nGridFooter=$00C0C0C0\r\nGridBand=nonsense\r\n");
  f.close();
  const GridSkin s = LoadGridSkin(path);
  EXPECT_EQ(s.alternateRow, QColor(0xF0, 0xF8, 0xFF));
  EXPECT_EQ(s.footer, QColor(0xC0, 0xC0, 0xC0));
  EXPECT_FALSE(s.band.isValid());
  EXPECT_FALSE(s.selection.isValid());

  BandedGrid g;
  build(g);
  g.applySkin(s);
  EXPECT_EQ(g.tableView()->palette().color(QPalette::AlternateBase), QColor(0xF0, 0xF8, 0xFF));
}

}  // namespace
}  // namespace tovrin
