#pragma once
// The news strip of the main window's status bar: the lines of one web page
// read once after start, shown one at a time, the next every 60,000 ms. The
// page's address is the setting "NewsUrl" of "_CLIENT_" in vuro3config.ini,
// empty by default: while it is empty, or when the page cannot be read, the
// strip shows nothing.
//
// The operator's unread server messages (sysMessage, read by the data
// module's connection timer every 30 s) show in the same strip, before the
// page's lines, in the same rotation.
#include <QObject>
#include <QStringList>
#include <QTimer>

class QNetworkAccessManager;

namespace tovrin {

class TNewsStrip : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRotateMs = 60000;
  explicit TNewsStrip(QObject* parent = nullptr);

  static QString ConfiguredUrl();
  // Reads the configured page (nothing when no address is set).
  void Start();
  // Reads a page (http, https or file address).
  void Fetch(const QString& url);
  // The text lines of a page (HTML tags removed, blank lines dropped).
  static QStringList LinesOf(const QByteArray& page);
  void SetLines(const QStringList& lines);
  // The texts (msgText) of sysMessage rows.
  static QStringList MessagesOf(const QByteArray& packet);
  // The server messages shown; the same texts again change nothing.
  void SetMessages(const QStringList& messages);
  // What the strip rotates through: the messages, then the page's lines.
  const QStringList& Lines() const { return lines_; }
  QString Current() const;
  // The next line (what the timer does).
  void Rotate();
  QTimer& timer() { return timer_; }

 signals:
  void textChanged(const QString& text);

 private:
  QNetworkAccessManager* net_ = nullptr;
  void show();
  QStringList pageLines_;
  QStringList messages_;
  QStringList lines_;
  int index_ = 0;
  QTimer timer_;
};

}  // namespace tovrin
