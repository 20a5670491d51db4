#pragma once
// The window of unexpected errors and the application-wide handler behind it:
// every exception that escapes an event handler is written to the error log
// (one file per error in log/) and shown under "系统发生运行时错误".
#include <QApplication>
#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace tovrin {

inline const QString kSysErrorTitle = QStringLiteral("系统发生运行时错误");

class TfrmSysErrorMessage : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSysErrorMessage(const QString& message, QWidget* parent = nullptr);
  // Shows the message modally (through the dialog answerer while one is
  // installed, as an "error" box titled "系统发生运行时错误").
  static void ShowMessage(const QString& message);
  QString Message() const;

 private:
  QLabel* lbTitle_;
  QPlainTextEdit* memo_;
};

// What the handler does with one error: writes the log file (the time, the
// operator's name, the message) and shows the error window. An error raised
// while the window of an earlier one is open is only written to the log.
// Returns the log file written (empty when none could be written).
QString ReportUnhandledError(const QString& message);

// Inside a catch block: reports the exception being handled (a tovrin::Error
// by its message, a std::exception by its what(), anything else as "未知错误").
void ReportCurrentException();

// Runs deliver(), turning a tovrin::Error, a std::exception or anything else
// it throws into ReportUnhandledError; false after an error.
bool DeliverGuarded(const std::function<bool()>& deliver);

// The application object of the client: its notify() reports every
// exception an event handler lets escape, so none leaves the event loop.
class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tovrin
