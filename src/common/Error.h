#pragma once
// The exception every failure of the system raises: it carries a Chinese
// message for the user (pages catch it around user actions and show it).
#include <QString>
#include <stdexcept>

namespace tovrin {

class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const noexcept { return message_; }

 private:
  QString message_;
};

// Raises Error(message) unless ok.
inline void Check(bool ok, const QString& message) {
  if (!ok) throw Error(message);
}

}  // namespace tovrin
