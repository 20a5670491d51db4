// Round trips of an empty echo call (ConnectionVar): in-process and over one
// loopback TCP connection.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "appserver/InProcessServer.h"
#include "appserver/net/RemoteServer.h"
#include "appserver/net/TcpServer.h"

namespace {

using namespace tovrin::server;

void BM_AppServer_EchoInProcess(benchmark::State& state) {
  QTemporaryDir dir;
  InProcessServer server(dir.path());
  AppServerApi api(server);
  for (auto _ : state) {
    Reply r = api.connectionVar();
    benchmark::DoNotOptimize(r.result);
  }
  state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppServer_EchoInProcess);

void BM_AppServer_EchoLoopback(benchmark::State& state) {
  QTemporaryDir dir;
  auto core = std::make_shared<ServerCore>(dir.path());
  net::TcpServerOptions o;
  o.port = 0;
  net::TcpServer tcp(core, o);
  QString e;
  if (!tcp.start(&e)) {
    state.SkipWithError(e.toStdString().c_str());
    return;
  }
  net::RemoteServer client;
  if (!client.connect(QStringLiteral("127.0.0.1"), tcp.port())) {
    state.SkipWithError(client.lastError().toStdString().c_str());
    return;
  }
  AppServerApi api(client);
  for (auto _ : state) {
    Reply r = api.connectionVar();
    if (!r.ok()) {
      state.SkipWithError(r.error.toStdString().c_str());
      break;
    }
  }
  state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AppServer_EchoLoopback)->UseRealTime();

}  // namespace
