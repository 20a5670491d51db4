// TovrinERP client entry point.
//
// With the environment variable TOVRIN_SCREENSHOTS set to a folder, the
// program saves pictures of the splash window, the login window and the main
// window there (shell-splash.png, shell-login.png, shell-main.png) for checking the look.
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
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

}  // namespace

int main(int argc, char** argv) {
  tovrin::TApplication app(argc, argv);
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
  std::unique_ptr<tovrin::TfrmMain> main(tovrin::StartProgram(&splash, [&](int step, const QString&) {
    if (!shots.isEmpty() && step == 4) splash.grab().save(shots + "/shell-splash.png");
  }));
  return app.exec();
}
