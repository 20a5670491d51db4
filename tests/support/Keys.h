#pragma once
// Keys as a user types them: every key goes to the widget that has the focus
// at that moment (QApplication::focusWidget()), so a key that lands in the
// wrong place shows as a wrong or missing value. Header-only, for widget tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

namespace tovrin::test {

// The focused widget after the events so far.
inline QWidget* FocusedWidget() {
  QApplication::processEvents();
  return QApplication::focusWidget();
}

// One key (with modifiers) to the focused widget.
inline void PressKey(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = FocusedWidget();
  ASSERT_NE(w, nullptr);
  QTest::keyClick(w, Qt::Key(key), mods);
  QApplication::processEvents();
}

// Each character to whatever has the focus when it is typed.
inline void TypeKeys(const QString& text) {
  for (QChar c : text) {
    QWidget* w = FocusedWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClicks(w, QString(c));
  }
  QApplication::processEvents();
}

// A double click as the user gives it: press, release, then the double
// click, at `point` of `target`.
inline void DoubleClickAt(QWidget* target, QPoint point) {
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
  QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
}

// A double click on the cell `at` of a grid, coming from the next line (so
// that no editor opens on the first click).
inline void DoubleClickCellFromAnotherLine(QTableView* v, const QModelIndex& at) {
  v->setCurrentIndex(v->model()->index(at.row() + 1, at.column()));
  v->scrollTo(at);
  DoubleClickAt(v->viewport(), v->visualRect(at).center());
}

// A double click on the cell `at` of a grid, or inside the editor opened
// on it (false when no editor opens there).
inline bool DoubleClickCellOrItsEditor(QTableView* v, const QModelIndex& at, bool insideEditor) {
  v->scrollTo(at);
  if (!insideEditor) {
    DoubleClickAt(v->viewport(), v->visualRect(at).center());
    return true;
  }
  v->setFocus();
  v->setCurrentIndex(at);
  v->edit(at);
  QWidget* editor = v->indexWidget(at);
  if (!editor) return false;
  DoubleClickAt(editor, editor->rect().center());
  return true;
}

}  // namespace tovrin::test
