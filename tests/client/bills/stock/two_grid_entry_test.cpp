// Line entry on a form with two grids: each grid's cells are judged by its
// own lines whichever grid was drawn or used last, and a goods pick leaves
// the keyboard in the grid it went into.
#include <QApplication>

#include "StockFixture.h"
#include "client/bills/stock/fuBillSPCZD.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {
struct TwoGridEntry : StockFixture {};

bool Editable(BandedGrid* g, int row, const QString& field) {
  GridModel* m = g->model();
  return m->flags(m->index(row, m->columnIndex(field))) & Qt::ItemIsEditable;
}
}  // namespace

TEST_F(TwoGridEntry, EachGridsCellsFollowItsOwnLines) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillSPCZD>(0, "201708");
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  f->SelectGrid(0);
  plainLine(*f, 0, 1);
  // the lower grid in use (drawn, clicked): the upper line's quantity stays editable
  f->SelectGrid(1);
  EXPECT_TRUE(Editable(f->dbX(), 0, "qty"));
  EXPECT_FALSE(Editable(f->dbX2(), 0, "qty"));  // no goods there
  EXPECT_EQ(f->SelectedGrid(), 1);             // asking changed nothing
  f->SelectGrid(0);
  EXPECT_FALSE(Editable(f->dbX2(), 0, "qty"));
  EXPECT_TRUE(Editable(f->dbX(), 0, "qty"));
  EXPECT_EQ(f->SelectedGrid(), 0);
}

TEST_F(TwoGridEntry, PickInTheLowerGridKeepsTheKeyboardThere) {
  ScriptedDialogs dialogs;
  auto f = open<TfrmBillSPCZD>(0, "201708");
  warehouse(f->Roles().outWarehouse, w3);
  warehouse(f->Roles().warehouse, w2);
  f->activateWindow();
  f->SelectGrid(1);
  f->dbX2()->setFocus();
  const QString code = text("SELECT code FROM basegoods WHERE id = " + QString::number(plain2));
  dialogs.answerTexts({code});
  f->GoodsButtonClick(0, code);
  ASSERT_TRUE(f->Lines().HasGoods(0));
  QApplication::processEvents();
  EXPECT_EQ(f->SelectedGrid(), 1);
  QWidget* focus = QApplication::focusWidget();
  EXPECT_TRUE(focus && (focus == f->dbX2() || f->dbX2()->isAncestorOf(focus)));
}
