#pragma once
// The system's modal message boxes. Every result counts buttons from 1; a box
// closed with Esc returns 0. Tests answer them through DialogHook.h.
#include <QString>
#include <QStringList>

class QWidget;

namespace tovrin {

// One button "确定". The message "不提示" (any case) shows nothing and returns 0:
// a check that the user already declined raises that text to end silently.
int ShowInfo(const QString& title, const QString& message, QWidget* parent = nullptr);
// The same box for errors, without the "不提示" test.
int ShowError(const QString& title, const QString& message, QWidget* parent = nullptr);
// The caller's button captions; defaultButton (1-based) is focused.
int AskChoice(const QString& title, const QString& message, const QStringList& buttons, int defaultButton = 1,
              QWidget* parent = nullptr);
// A notice without buttons captioned "系统提示" (the title is not shown) that
// closes itself after 600 ms or on Esc.
void ShowNotice(const QString& title, const QString& message, QWidget* parent = nullptr);

// How long the notice stays (ms).
inline constexpr int kNoticeMs = 600;

}  // namespace tovrin
