#include "client/common/shell/Startup.h"

#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScreen>

#include "client/common/core/duMain.h"
#include "client/common/shell/TfrmMain.h"
#include "client/common/shell/TfrmNavigator.h"

namespace tovrin {

namespace {

// Switches date editors that still show the locale's format.
class DateFormatFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Polish)
      if (auto* edit = qobject_cast<QDateTimeEdit*>(o)) apply(edit);
    return false;
  }
  static void apply(QDateTimeEdit* edit) {
    const QLocale l;
    const QString f = edit->displayFormat();
    if (f == l.dateFormat(QLocale::ShortFormat) || f == QLocale::system().dateFormat(QLocale::ShortFormat))
      edit->setDisplayFormat(kDateFormat);
    else if (f == l.dateTimeFormat(QLocale::ShortFormat) ||
             f == QLocale::system().dateTimeFormat(QLocale::ShortFormat))
      edit->setDisplayFormat(kDateFormat + QStringLiteral(" HH:mm:ss"));
  }
};

QPixmap splashPicture() {
  QPixmap pm(520, 300);
  QPainter p(&pm);
  QLinearGradient g(0, 0, 0, pm.height());
  g.setColorAt(0, QColor(24, 92, 160));
  g.setColorAt(1, QColor(10, 40, 80));
  p.fillRect(pm.rect(), g);
  p.setPen(Qt::white);
  QFont f = QApplication::font();
  f.setPointSize(26);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(0, 70, pm.width(), 50), Qt::AlignHCenter, TfrmMain::MainTitle(QString()).section(' ', 0, 1));
  f.setPointSize(12);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(0, 125, pm.width(), 30), Qt::AlignHCenter, QStringLiteral("进销存 · 财务一体化管理 ") + kProductVersion);
  return pm;
}

}  // namespace

const QStringList& SplashMessages() {
  static const QStringList m = {
      QStringLiteral("正在初始化系统运行环境"), QStringLiteral("正在加载主程序模块"),
      QStringLiteral("正在加载系统导航模块"),   QStringLiteral("正在加载网络通讯模块"),
      QStringLiteral("系统初始化完毕，准备开始运行"),
  };
  return m;
}

TfrmSplash::TfrmSplash() : QSplashScreen(splashPicture()) { setObjectName(QStringLiteral("frmSplash")); }

void TfrmSplash::Step(int index) {
  if (index < 0 || index >= SplashMessages().size()) return;
  showMessage(SplashMessages().at(index), Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
  QApplication::processEvents();
}

void InstallDateFormats() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  static DateFormatFilter* filter = nullptr;
  if (!filter) {
    filter = new DateFormatFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

TfrmMain* StartProgram(TfrmSplash* splash, const std::function<void(int, const QString&)>& onStep) {
  auto step = [&](int i) {
    if (splash) splash->Step(i);
    if (onStep) onStep(i, SplashMessages().at(i));
  };
  if (splash) splash->show();
  step(0);
  InstallDateFormats();
  step(1);
  auto* main = new TfrmMain(true);
  step(2);
  main->SetNavigator(new TfrmNavigator);
  step(3);
  TdmMain::instance();
  step(4);
  main->showMaximized();  // a business program works full screen
  if (splash) splash->finish(main);
  return main;
}

}  // namespace tovrin
