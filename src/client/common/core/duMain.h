#pragma once
// The data module: the client's one road to the application server. Every
// request goes through it strictly one at a time, after an echo check of the
// connection; server failures come back as raised tovrin::Error texts.
//
// The server is reached only through tovrin::link::IAppServer (in-process or
// remote). The GUI thread is the only thread: requests are synchronous.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "link/AppServer.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin {

inline const QString kBusyText = QStringLiteral("当前网络数据通道繁忙,请稍后再次尝试!");
inline const QString kDisconnectedText = QStringLiteral("当前网络数据通道断开,请稍后再次尝试!");
inline const QString kEmptyPacketText = QStringLiteral("查询数据为空");
inline const QString kNoServerText = QStringLiteral("应用服务器还没有初始化，或者连接没有打开");

// Change stamps of the server's goods and partner data, as the echo reply
// carries them ("spUpdateDate=...", "wldwUpdateDate=...").
struct ChangeStamps {
  QString goods;
  QString partners;
};

class TdmMain : public QObject {
  Q_OBJECT
 public:
  static TdmMain& instance();
  explicit TdmMain(QObject* parent = nullptr);
  ~TdmMain() override;

  // ---- connection
  // Takes the server (in-process or remote) and starts the connection timer.
  void Connect(std::shared_ptr<link::IAppServer> server);
  // Stops the timers and drops the server.
  void Disconnect();
  bool Connected() const;
  QString ServerAddress() const;
  // The server for calls the wrappers do not cover (backups, profiles);
  // raises "应用服务器还没有初始化，或者连接没有打开" when not connected.
  link::IAppServer& AppServer();

  // ---- requests (each one at a time, after the echo check)
  // Runs a select; the dataset is emptied and loaded with the packet, on its
  // first record. A failure or a missing packet raises the server's text.
  void ExecQuery(const QString& sql, DataSet& ds);
  // Runs one statement text (several statements may travel in one text);
  // a negative result raises; a blank text is refused.
  int ExecUpdate(const QString& sql);
  // czy_id set in the list; the list's text is replaced by the returned
  // output parameters; with raiseOnError a negative result raises.
  int ExecProc(const QString& proc, ParamList& params, bool raiseOnError = true);
  // czy_id set; the list's text replaced by the returned text; the packet
  // loaded (first record); a one-row result's fields also written into the
  // list. Failures raise "ProcName:[name]Error:[text]", no packet "查询数据为空".
  int ExecProcQuery(const QString& proc, ParamList& params, DataSet& ds);
  // czy_id set; data1 the lines packet, data2 the account rows, data3 the
  // second line set of the exchange and assembly forms (each may be null);
  // the list's text replaced by the returned text; negative raises.
  int ExecService(const QString& service, const QString& method, ParamList& params, const Value& data1 = Value(),
                  const Value& data2 = Value(), const Value& data3 = Value());
  // A command of the server itself (ExecCommand: "SetPassword", ...): czy_id
  // set, the list's text replaced by the returned text, negative raises.
  int ExecCommand(const QString& command, ParamList& params);
  // Any other server method (GetProfileList, InitDataBase, Login, ...) under
  // the same guard; the reply is returned as it came (no raise on result).
  link::Reply Call(const link::Request& request);

  // True while a request runs.
  bool Busy() const { return busy_; }

  // ---- change stamps and the local caches
  // The stamps the server reported with the last echo.
  const ChangeStamps& ServerStamps() const { return stamps_; }
  // Called whenever the server reported stamps; the local cache installs it
  // (LocalCache() on first use) and compares them with its own.
  std::function<void(const ChangeStamps&)> onStamps;

  // ---- timers
  // tmrCheckConnetion: 30,000 ms; checks the connection and reads sysMessage.
  QTimer& ConnectionTimer() { return connectionTimer_; }
  // Timer1: 500 ms, disabled at start; clears ExitBusy and stops itself.
  QTimer& Timer1() { return exitTimer_; }
  bool ExitBusy = false;
  // What a page's exit handler does: false (ignore the click) while ExitBusy
  // is set; else sets it, starts Timer1 and returns true.
  bool BeginExit();
  // One tick of the connection timer (public for tests): skipped while a
  // request runs or when not connected.
  void CheckConnectionTick();
  // The SQL the connection timer reads the operator's unread messages with.
  static QString MessageQuery(const QString& operatorId);
  // The SQL the connection timer reads the change stamps with when the echo
  // carries none: sysData rows "spUpdateDate" and "wldwUpdateDate".
  static QString StampQuery();

  // ---- hooks the page framework fills
  // Called with true before and false after each request (progress window).
  std::function<void(bool running)> onRequest;

 signals:
  void messagesRead(const QByteArray& packet);  // rows of sysMessage
  void connectionLost();

 private:
  class Guard;
  link::Reply send(const link::Request& request);
  void echo();
  QString operatorId() const;

  std::shared_ptr<link::IAppServer> server_;
  bool busy_ = false;
  bool echoStamps_ = false;  // the last echo carried the stamps
  ChangeStamps stamps_;
  QTimer connectionTimer_;
  QTimer exitTimer_;
};

inline TdmMain& dmMain() { return TdmMain::instance(); }

}  // namespace tovrin
