// tovrin-appserver: the stand-in application server over TCP.
//
//   tovrin-appserver [--listen ADDR] [--port N] [--data DIR] [--key FILE] ...
//
// Serves the account sets of DIR to the clients that connect, over the
// encrypted link with the server's key pair (made at the first start in
// DIR/server.key; its fingerprint is printed at every start for the clients
// to check); ends quickly on SIGTERM or SIGINT (running requests are stopped
// and rolled back).
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "appserver/ServerCore.h"
#include "link/Secure.h"
#include "appserver/net/TcpServer.h"

namespace {

void Usage(FILE* out) {
  std::fputs(
      "用法: tovrin-appserver [选项]\n"
      "  --listen ADDR   监听的地址 (默认 127.0.0.1; 0.0.0.0 为所有地址)\n"
      "  --port N        监听的端口 (默认 211; 小于 1024 的端口需要管理员权限)\n"
      "  --data DIR      服务器的数据文件夹, 存放账套 (默认 ./data)\n"
      "  --max-connections N  同时登录的客户端上限 (默认 256; 最后几个留给系统管理员)\n"
      "  --max-sessions-per-operator N  同一账套的同一操作员 (系统管理员除外) 同时登录的连接数上限 (默认 32)\n"
      "  --key FILE      服务器的密钥文件 (默认 数据文件夹/server.key; 没有时自动生成)\n"
      "  --write-time-limit N  一次写入操作的时间上限, 秒 (默认 60; 0 为不限)\n"
      "  --read-time-limit N   一次查询的时间上限, 秒 (默认 600; 0 为不限)\n"
      "  --sms-time-limit N    发送一条短信等待短信网关的时间上限, 秒 (默认 20)\n"
      "  --max-backups N  每个账套在服务器上保留的备份数, 新的备份会删除最旧的 (默认 20)\n"
      "  --initial-password-file FILE  新建账套时系统管理员(操作员 1)的初始密码, 取文件的第一行\n"
      "  --server-password-file FILE   服务器密码: 客户端新建或删除账套时要给出, 取文件的第一行\n"
      "                  (没有时用初始密码; 两者都没有时不能通过网络新建或删除账套)\n"
      "  --help          显示本说明\n"
      "  (也可用环境变量 TOVRIN_INITIAL_ADMIN_PASSWORD; 默认为空, 登录时客户端会提示设置密码)\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tovrin::server;
  net::TcpServerOptions opt;
  QString dataDir = QStringLiteral("data");
  QString passwordFile;
  QString serverPasswordFile;
  QString keyFile;
  ServerSettings settings;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    auto next = [&](QString* out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "选项 %s 缺少参数\n", argv[i]);
        std::exit(2);
      }
      *out = QString::fromLocal8Bit(argv[++i]);
    };
    QString v;
    // the option's number within [low, high]; ends the program otherwise
    auto number = [&](int low, int high, const char* what) {
      next(&v);
      bool ok = false;
      const int n = v.toInt(&ok);
      if (!ok || n < low || n > high) {
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(v));
        std::exit(2);
      }
      return n;
    };
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      Usage(stdout);
      return 0;
    } else if (a == QLatin1String("--listen")) {
      next(&opt.address);
    } else if (a == QLatin1String("--port")) {
      next(&v);
      bool ok = false;
      const uint n = v.toUInt(&ok);
      if (!ok || n == 0 || n > 65535) {
        std::fprintf(stderr, "端口号无效: %s\n", qPrintable(v));
        return 2;
      }
      opt.port = uint16_t(n);
    } else if (a == QLatin1String("--data")) {
      next(&dataDir);
    } else if (a == QLatin1String("--initial-password-file")) {
      next(&passwordFile);
    } else if (a == QLatin1String("--server-password-file")) {
      next(&serverPasswordFile);
    } else if (a == QLatin1String("--key")) {
      next(&keyFile);
    } else if (a == QLatin1String("--write-time-limit") || a == QLatin1String("--read-time-limit")) {
      (a == QLatin1String("--write-time-limit") ? settings.writeTimeLimitMs : settings.readTimeLimitMs) =
          number(0, 86400, "时间上限无效") * 1000;
    } else if (a == QLatin1String("--max-backups")) {
      settings.maxBackupsPerSet = number(1, 10000, "备份数无效");
    } else if (a == QLatin1String("--sms-time-limit")) {
      settings.smsTimeLimitMs = number(1, 600, "时间上限无效") * 1000;
    } else if (a == QLatin1String("--max-connections")) {
      next(&v);
      bool ok = false;
      opt.maxConnections = v.toInt(&ok);
      if (!ok || opt.maxConnections < 1) {
        std::fprintf(stderr, "连接数上限无效: %s\n", qPrintable(v));
        return 2;
      }
    } else if (a == QLatin1String("--max-sessions-per-operator")) {
      opt.maxSessionsPerOperator = number(1, 100000, "连接数上限无效");
    } else {
      std::fprintf(stderr, "未知的选项: %s\n", argv[i]);
      Usage(stderr);
      return 2;
    }
  }

  // the signals are taken by sigwait below; every thread inherits the mask
  sigset_t sigs;
  sigemptyset(&sigs);
  sigaddset(&sigs, SIGTERM);
  sigaddset(&sigs, SIGINT);
  pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
  signal(SIGPIPE, SIG_IGN);

  if (const char* pw = std::getenv("TOVRIN_INITIAL_ADMIN_PASSWORD")) settings.initialAdminPassword = QString::fromLocal8Bit(pw);
  auto firstLine = [](const QString& path, QString* out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "无法读取密码文件: %s\n", qPrintable(path));
      return false;
    }
    *out = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return true;
  };
  if (!passwordFile.isEmpty() && !firstLine(passwordFile, &settings.initialAdminPassword)) return 1;
  settings.profilesNeedServerPassword = true;
  settings.serverPassword = settings.initialAdminPassword;
  if (!serverPasswordFile.isEmpty() && !firstLine(serverPasswordFile, &settings.serverPassword)) return 1;
  if (!QDir().mkpath(dataDir)) {
    std::fprintf(stderr, "无法创建数据文件夹: %s\n", qPrintable(dataDir));
    return 1;
  }
  auto core = std::make_shared<ServerCore>(dataDir, settings);
  if (keyFile.isEmpty()) keyFile = core->dataDir() + QStringLiteral("server.key");
  bool created = false;
  QString keyError;
  if (!tovrin::link::LoadOrCreateServerKey(keyFile, &opt.key, &created, &keyError)) {
    std::fprintf(stderr, "%s\n", qPrintable(keyError));
    return 1;
  }
  net::TcpServer server(core, opt);
  QString error;
  if (!server.start(&error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  std::printf("tovrin-appserver 正在 %s:%u 上服务, 数据文件夹 %s\n", qPrintable(opt.address), unsigned(server.port()),
              qPrintable(core->dataDir()));
  std::printf("%s服务器密钥 %s, 指纹 %s\n(客户端第一次连接时会记住这个指纹并显示在登录窗口, 请用户核对)\n",
              created ? "已生成新的" : "", qPrintable(keyFile), qPrintable(tovrin::link::Fingerprint(opt.key.publicKey)));
  std::fflush(stdout);
  int sig = 0;
  sigwait(&sigs, &sig);
  std::printf("收到停止信号, 正在关闭...\n");
  std::fflush(stdout);
  server.stop();
  return 0;
}
