// ---------------------------------------------------------------------------
// The demonstration set at a first start: making the account set with its
// demonstration data (every document saved and posted through the document
// service), against making an empty account set in the same run (counter
// demo_over_empty). Goal: <= 2 s.
// Start to the login window: the program's process started on a fresh
// program folder (the embedded server makes the demonstration set on its
// first connect) until its login window is shown, goal <= 1 s; and started
// again on that folder, goal <= 200 ms.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

#include "appserver/ServerCore.h"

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

// The program itself (tovrinerp beside the bench's folder, or the one
// TOVRIN_PROGRAM names) started on `home` until it writes that the login
// window is shown: milliseconds from the start of the process, -1 when it
// did not within 30 s.
double StartToLoginMs(const QString& home) {
  QString program = qEnvironmentVariable("TOVRIN_PROGRAM");
  if (program.isEmpty()) program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tovrinerp");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TOVRIN_START_TRACE"), QStringLiteral("1"));
  env.remove(QStringLiteral("TOVRIN_HOME"));
  p.setProcessEnvironment(env);
  p.setReadChannel(QProcess::StandardError);
  QElapsedTimer t;
  t.start();
  p.start(program, {QStringLiteral("--home"), home});
  QByteArray trace;
  double ms = -1;
  while (ms < 0 && t.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
    p.waitForReadyRead(50);
    trace += p.readAllStandardError();
    if (trace.contains("login window shown")) ms = double(t.nsecsElapsed()) / 1e6;
  }
  p.kill();
  p.waitForFinished();
  return ms;
}

void BM_StartToLoginWindow(benchmark::State& state) {
  std::vector<double> first, later;
  for (auto _ : state) {
    QTemporaryDir home;
    first.push_back(StartToLoginMs(home.path()));  // a fresh program folder: the demonstration set is made
    later.push_back(StartToLoginMs(home.path()));
    if (first.back() < 0 || later.back() < 0) return state.SkipWithError("the login window did not show");
    state.SetIterationTime(first.back() / 1000);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["first_start_ms"] = median(first);
  state.counters["later_start_ms"] = median(later);
  state.counters["first_goal_ratio"] = median(first) / 1000;  // goal: <= 1 s
  state.counters["later_goal_ratio"] = median(later) / 200;   // goal: <= 200 ms
}
BENCHMARK(BM_StartToLoginWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace tovrin
