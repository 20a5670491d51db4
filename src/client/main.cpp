// TovrinERP client entry point.
//
// With the environment variable TOVRIN_SCREENSHOTS set to a folder, the
// program saves pictures of the splash window, the login window and the main
// window there (shell-splash.png, shell-login.png, shell-main.png) for checking the look.
// With TOVRIN_START_TRACE set, it writes a line to standard error at each
// step of the start-up and "login window shown" when the login window is
// first shown, each after the milliseconds since main began (the start-up
// benchmark waits for that line).
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <memory>

#include "client/common/core/ServerFactory.h"
#include "client/common/core/fuLogin.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/Startup.h"
#include "client/common/shell/TfrmMain.h"
#include "client/common/shell/TfrmSysErrorMessage.h"
#include "common/AppDir.h"

namespace {

// Started before the main window exists: its first showing already opens
// the login window.
void watchForScreenshots(const QString& dir) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(500);
  auto loginTaken = std::make_shared<bool>(false);
  auto mainTaken = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, qApp, [=] {
    tovrin::TfrmMain* main = tovrin::TfrmMain::instance();
    if (!main) return;
    if (!*loginTaken)
      if (auto* login = qobject_cast<tovrin::TfrmLogin*>(QApplication::activeModalWidget())) {
        login->grab().save(dir + "/shell-login.png");
        *loginTaken = true;
      }
    // the main window once the login is through and the window has settled
    if (tovrin::CurrentUser().LoggedIn && !QApplication::activeModalWidget() && ++*mainTaken == 3) {
      main->grab().save(dir + "/shell-main.png");
      timer->stop();
    }
  });
  timer->start();
}

// The start-up's steps on standard error, the first showing of the login
// window last.
class StartTrace : public QObject {
 public:
  StartTrace(QElapsedTimer sinceMain, QObject* parent) : QObject(parent), clock_(sinceMain) {}
  void step(const QString& what) const {
    std::fprintf(stderr, "%lld %s\n", static_cast<long long>(clock_.elapsed()), what.toUtf8().constData());
    std::fflush(stderr);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && qobject_cast<tovrin::TfrmLogin*>(o)) {
      step(QStringLiteral("login window shown"));
      qApp->removeEventFilter(this);
    }
    return false;
  }

 private:
  QElapsedTimer clock_;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  tovrin::TApplication app(argc, argv);
  StartTrace* trace = nullptr;
  if (qEnvironmentVariableIsSet("TOVRIN_START_TRACE")) {
    trace = new StartTrace(sinceMain, &app);
    trace->step(QStringLiteral("application made"));
    app.installEventFilter(trace);
  }
  app.setWindowIcon(tovrin::ProgramIcon());
  // the toolkit's own dialogs (print, page set-up, files) in Chinese as well
  auto* toolkitTexts = new QTranslator(&app);
  if (toolkitTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(toolkitTexts);
  tovrin::SetAppDirFromArguments(app.arguments());
  tovrin::EnsureAppDirLayout();
  tovrin::InstallDefaultServerFactory();
  tovrin::InstallBasePicker();  // the labeled button editors open the base-data picker
  const QString shots = qEnvironmentVariable("TOVRIN_SCREENSHOTS");
  if (!shots.isEmpty()) QDir().mkpath(shots);
  if (!shots.isEmpty()) watchForScreenshots(shots);
  tovrin::TfrmSplash splash;
  std::unique_ptr<tovrin::TfrmMain> main(tovrin::StartProgram(&splash, [&](int step, const QString& message) {
    if (trace) trace->step(message);
    if (!shots.isEmpty() && step == 4) splash.grab().save(shots + "/shell-splash.png");
  }));
  return app.exec();
}
