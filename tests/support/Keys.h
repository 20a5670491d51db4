#pragma once
// Keys as a user types them: every key goes to the widget that has the focus
// at that moment (QApplication::focusWidget()), so a key that lands in the
// wrong place shows as a wrong or missing value. Header-only, for widget tests.
#include <gtest/gtest.h>

#include <QApplication>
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

}  // namespace tovrin::test
