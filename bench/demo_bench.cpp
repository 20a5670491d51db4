// ---------------------------------------------------------------------------
// The demonstration set at a first start: making the account set with its
// demonstration data (every document saved and posted through the document
// service), against making an empty account set in the same run (counter
// demo_over_empty). Goal: <= 2 s.
// Start to the login window: the program started on a fresh home (the
// embedded server makes the demonstration set on its first connect) until
// the login window is shown. Goal: <= 1 s.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "appserver/ServerCore.h"
#include "client/common/core/ServerFactory.h"
#include "client/common/core/fuLogin.h"
#include "client/common/shell/Startup.h"
#include "client/common/shell/TfrmMain.h"

namespace tovrin {
namespace {

server::ServerSettings CheapSettings() {
  server::ServerSettings s;
  s.pwhashOpsLimit = 1;
  s.pwhashMemLimit = 8192;
  return s;
}

// Milliseconds to make one account set, with or without the demonstration data.
double MakeSet(bool demo, QString* error) {
  QTemporaryDir dir;
  server::ServerCore core(dir.path(), CheapSettings());
  QElapsedTimer t;
  t.start();
  if (!core.createProfile(QStringLiteral("demo"), QStringLiteral("演示账套"), demo, error)) return -1;
  return double(t.nsecsElapsed()) / 1e6;
}

void BM_MakeDemonstrationSet(benchmark::State& state) {
  double demo = 0, empty = 0;
  for (auto _ : state) {
    QString error;
    const double ms = MakeSet(true, &error);
    if (ms < 0) return state.SkipWithError(error.toStdString().c_str());
    demo += ms;
    state.PauseTiming();
    empty += MakeSet(false, &error);
    state.ResumeTiming();
  }
  state.counters["demo_ms"] = demo / double(state.iterations());
  state.counters["empty_ms"] = empty / double(state.iterations());
  state.counters["demo_over_empty"] = empty > 0 ? demo / empty : 0;
}
BENCHMARK(BM_MakeDemonstrationSet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartToLoginWindow(benchmark::State& state) {
  for (auto _ : state) {
    InstallDefaultServerFactory();
    qApp->setQuitOnLastWindowClosed(false);
    double shownMs = -1;
    QElapsedTimer t;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* login = qobject_cast<TfrmLogin*>(QApplication::activeModalWidget());
      if (!login || !login->isVisible()) return;
      shownMs = double(t.nsecsElapsed()) / 1e6;
      watch.stop();
      login->reject();
    });
    watch.start();
    t.start();
    TfrmSplash splash;
    std::unique_ptr<TfrmMain> main(StartProgram(&splash, {}));
    while (shownMs < 0 && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    state.SetIterationTime(shownMs / 1000);
    state.counters["login_shown_ms"] = shownMs;
    state.PauseTiming();
    main.reset();
    SetServerFactory(nullptr);
    QApplication::processEvents();
    state.ResumeTiming();
    if (shownMs < 0) return state.SkipWithError("the login window did not show");
  }
}
BENCHMARK(BM_StartToLoginWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace tovrin
