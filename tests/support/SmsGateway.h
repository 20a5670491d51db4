#pragma once
// A small SMS gateway on 127.0.0.1 for the tests: it keeps the body of every
// form post it is sent.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace tovrin::test {

// Answers every form post with errorcode 0, or 1 "号码无效" for 13900000002.
class SmsGateway {
 public:
  SmsGateway() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      QTcpSocket* s = server_.nextPendingConnection();
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
        buffer_ += s->readAll();
        const int head = buffer_.indexOf("\r\n\r\n");
        if (head < 0) return;
        int length = 0;
        for (const QByteArray& line : buffer_.left(head).toLower().split('\n'))
          if (line.startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
        if (buffer_.size() < head + 4 + length) return;
        const QByteArray body = buffer_.mid(head + 4, length);
        buffer_.clear();
        bodies << body;
        const bool bad = QUrlQuery(QString::fromLatin1(body)).queryItemValue("mobiles") == "13900000002";
        const QByteArray xml = bad ? QString("<?xml version=\"1.0\"?><result><errorcode>1</errorcode><errordescription>号码无效"
                                             "</errordescription></result>").toUtf8()
                                   : QByteArray("<?xml version=\"1.0\"?><result><errorcode>0</errorcode></result>");
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(xml.size()) + "\r\n\r\n" + xml);
        s->disconnectFromHost();
      });
    });
  }
  QString url() const { return QString("http://127.0.0.1:%1/sms").arg(server_.serverPort()); }
  QList<QByteArray> bodies;

 private:
  QTcpServer server_;
  QByteArray buffer_;
};

// The message text of a kept form post.
inline QString SmsMessageOf(const QByteArray& body) {
  return QUrlQuery(QString::fromLatin1(body)).queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded);
}

}  // namespace tovrin::test
