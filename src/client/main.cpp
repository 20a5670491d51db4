// TovrinERP client entry point.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("TovrinERP V3 V11.0.150818"));
  w.resize(1024, 700);
  w.show();
  return app.exec();
}
