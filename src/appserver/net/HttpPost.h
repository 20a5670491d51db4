#pragma once
// A form post to an http or https address that never outlives its deadline,
// on whatever thread calls it (the server program has no Qt event loop).
// Name lookup runs on a helper thread of its own, so that a resolver that
// hangs costs that thread and not the caller; the connection, the TLS
// handshake (the peer's certificate checked against the system's
// authorities and the host name), the request and the reply are driven by
// poll() against the deadline. `giveUp` is asked a few times a second (the
// server stopping, the client gone). Redirects are not followed. The reply
// ends when the peer closes or, with a Content-Length, once that much body
// came; a connection broken off (a reset, a TLS close without close_notify)
// ends it only when it is whole by that rule.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

namespace tovrin::server::net {

struct HttpReply {
  bool ok = false;     // a reply came (any status)
  int status = 0;      // its HTTP status
  QByteArray body;     // at most maxBody bytes of it
  QString error;       // why there is none (Chinese)
  bool timedOut = false;
};

HttpReply PostForm(const QString& url, const QByteArray& body, std::chrono::steady_clock::time_point deadline,
                   const std::function<bool()>& giveUp = {}, int maxBody = 256 * 1024);

}  // namespace tovrin::server::net
