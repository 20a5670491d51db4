// TovrinERP client entry point.
#include <QApplication>
#include <QMainWindow>

#include "client/common/core/ServerFactory.h"
#include "client/common/core/fuLogin.h"
#include "common/AppDir.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tovrin::SetAppDirFromArguments(app.arguments());
  tovrin::EnsureAppDirLayout();
  tovrin::InstallDefaultServerFactory();
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("TovrinERP V3 V11.0.150818"));
  w.resize(1024, 700);
  w.show();
  // log in and load the configuration; cancelling the login ends the program
  if (!tovrin::RunLogin(&w)) return 0;
  return app.exec();
}
