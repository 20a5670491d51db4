#pragma once
// SQL text composed by the client: every text value goes in as a quoted
// literal through QuotedStr and every number through SqlNum, so typed text
// can never change what a statement does and numbers never carry a locale's
// separators.
#include <QString>
#include <concepts>

namespace tovrin {

// 'text' with every single quote doubled. The server's dialect treats a
// backslash as an ordinary character, so it is left as it is. NUL characters
// are dropped (they would cut the statement short on the way to the server).
QString QuotedStr(const QString& text);

// The number in the C locale without grouping and without exponent: the
// shortest text that reads back as the same double ("12.5", "0.1", "-3").
// NaN and infinity have no SQL form and raise Error.
QString SqlNum(double value);
QString SqlNum(qint64 value);
template <std::integral T>
  requires(!std::same_as<T, qint64> && !std::same_as<T, bool>)
QString SqlNum(T value) {
  return SqlNum(static_cast<qint64>(value));
}

}  // namespace tovrin
