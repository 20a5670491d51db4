#pragma once
// An SMS gateway over TLS on 127.0.0.1 for the tests, with a certificate of
// its own for 127.0.0.1 (certificateFile(): trust it through SSL_CERT_FILE).
// It answers each post as SmsGateway does and then closes the connection
// without close_notify, as many gateways do; the reply is whole, whole
// without a Content-Length, or cut short of the length it gives.
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <cstdio>
#include <thread>

#include "support/SmsGateway.h"

namespace tovrin::test {

class TlsSmsGateway {
 public:
  enum class Reply { Whole, WithoutLength, Cut };

  TlsSmsGateway(const QString& folder, Reply reply) : reply_(reply), certificateFile_(folder + "/gateway-ca.pem") {
    fd_ = ListenOnLoopback(&port_);
    key_ = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key_);
    X509_NAME* name = X509_get_subject_name(cert);
    // a name of its own: several gateways' certificates are trusted at once
    const QByteArray cn = "test gateway " + QByteArray::number(port_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key_, EVP_sha256());
    if (FILE* f = std::fopen(QFile::encodeName(certificateFile_).constData(), "w")) {
      PEM_write_X509(f, cert);
      std::fclose(f);
    }
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx_, cert);
    SSL_CTX_use_PrivateKey(ctx_, key_);
    X509_free(cert);

    thread_ = std::thread([this] { run(); });
  }
  ~TlsSmsGateway() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
    SSL_CTX_free(ctx_);
    EVP_PKEY_free(key_);
  }
  TlsSmsGateway(const TlsSmsGateway&) = delete;
  TlsSmsGateway& operator=(const TlsSmsGateway&) = delete;

  QString url() const { return QString("https://127.0.0.1:%1/sms").arg(port_); }
  QString certificateFile() const { return certificateFile_; }
  // Posts answered.
  int posts() const { return posts_; }

 private:
  void run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      timeval t{5, 0};
      ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
      ::setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
      serve(c);
      ::shutdown(c, SHUT_WR);  // a plain end of the stream, no close_notify before it
      ::close(c);
    }
  }

  void serve(int c) {
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, c);
    QByteArray buffer, body;
    if (SSL_accept(ssl) == 1) {
      char buf[4096];
      int n = 0;
      while (!SmsGatewayRequest(buffer, &body) && (n = SSL_read(ssl, buf, sizeof buf)) > 0) buffer.append(buf, n);
      if (SmsGatewayRequest(buffer, &body)) {
        QByteArray reply = SmsGatewayReply(body);
        if (reply_ == Reply::WithoutLength) reply.replace(QByteArray("Content-Length: "), QByteArray("X-Length: "));
        if (reply_ == Reply::Cut) reply.chop(8);
        SSL_write(ssl, reply.constData(), int(reply.size()));
        ++posts_;
      }
    }
    SSL_free(ssl);  // without SSL_shutdown: no close_notify
  }

  Reply reply_;
  QString certificateFile_;
  EVP_PKEY* key_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> posts_{0};
  std::thread thread_;
};

}  // namespace tovrin::test
