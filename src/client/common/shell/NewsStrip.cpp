#include "client/common/shell/NewsStrip.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrl>

#include "client/common/core/AppFiles.h"
#include "client/common/shell/ShellHooks.h"
#include "common/IniFile.h"
#include "platform/data/DataSet.h"

namespace tovrin {

TShellHooks& ShellHooks() {
  static TShellHooks hooks;
  return hooks;
}

TNewsStrip::TNewsStrip(QObject* parent) : QObject(parent) {
  timer_.setInterval(kRotateMs);
  connect(&timer_, &QTimer::timeout, this, &TNewsStrip::Rotate);
}

QString TNewsStrip::ConfiguredUrl() {
  return ConfigIni().readString(kClientSection, QStringLiteral("NewsUrl")).trimmed();
}

void TNewsStrip::Start() {
  const QString url = ConfiguredUrl();
  if (!url.isEmpty()) Fetch(url);
}

void TNewsStrip::Fetch(const QString& url) {
  const QUrl u = QUrl::fromUserInput(url);
  if (!u.isValid()) return;
  if (!net_) net_ = new QNetworkAccessManager(this);
  QNetworkRequest request(u);
  request.setTransferTimeout(15000);
  QNetworkReply* reply = net_->get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    // an unreadable page shows nothing
    if (reply->error() != QNetworkReply::NoError) return;
    SetLines(LinesOf(reply->readAll()));
  });
}

QStringList TNewsStrip::LinesOf(const QByteArray& page) {
  const QString text = QString::fromUtf8(page);
  const bool html = text.contains(QLatin1Char('<')) && text.contains(QLatin1Char('>'));
  const QString plain = html ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
  QStringList out;
  for (const QString& line : plain.split(QRegularExpression(QStringLiteral("[\r\n\u2029]+")))) {
    const QString t = line.simplified();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

void TNewsStrip::SetLines(const QStringList& lines) {
  pageLines_ = lines;
  show();
}

QStringList TNewsStrip::MessagesOf(const QByteArray& packet) {
  QStringList out;
  if (packet.isEmpty()) return out;
  DataSet ds;
  ds.loadFromPacket(packet);
  Field* text = ds.findField(QStringLiteral("msgText"));
  if (!text) return out;
  for (ds.first(); !ds.eof(); ds.next()) {
    const QString t = text->asString().simplified();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

void TNewsStrip::SetMessages(const QStringList& messages) {
  if (messages == messages_) return;  // read again every 30 s: the rotation goes on
  messages_ = messages;
  show();
}

void TNewsStrip::show() {
  lines_ = messages_ + pageLines_;
  index_ = 0;
  if (lines_.size() > 1) timer_.start();
  else timer_.stop();
  emit textChanged(Current());
}

QString TNewsStrip::Current() const { return lines_.isEmpty() ? QString() : lines_.at(index_); }

void TNewsStrip::Rotate() {
  if (lines_.isEmpty()) return;
  index_ = (index_ + 1) % int(lines_.size());
  emit textChanged(Current());
}

}  // namespace tovrin
