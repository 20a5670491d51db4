#pragma once
// The start-up of the client up to the shown main window: the date formats
// of the program, the splash window with its five steps, the main window,
// the navigator and the data module in this order. The caller then runs the
// event loop; the main window's first activation logs in.
#include <QSplashScreen>
#include <QStringList>
#include <functional>

namespace tovrin {

class TfrmMain;

// The messages of the splash window, in order.
const QStringList& SplashMessages();

class TfrmSplash : public QSplashScreen {
  Q_OBJECT
 public:
  TfrmSplash();
  // Shows message index (0..4) and lets the window paint.
  void Step(int index);
  QString CurrentMessage() const { return message(); }
};

// Dates shown and typed as "yyyy-MM-dd" inside the program: the default
// locale becomes Chinese (China) and every date editor that keeps the
// locale's short format is switched to "yyyy-MM-dd" (date-time editors to
// "yyyy-MM-dd HH:mm:ss") when it is first shown. The system's own settings
// are not touched.
void InstallDateFormats();
inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The start-up; each step is reported to onStep (index, message) after the
// splash showed it. Returns the shown main window (owned by the caller).
TfrmMain* StartProgram(TfrmSplash* splash, const std::function<void(int, const QString&)>& onStep = {});

}  // namespace tovrin
