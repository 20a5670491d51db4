#pragma once
// The one check of the numbers and dates a client sends to be stored, used
// by every save path of the stand-in (documents, master data, prices,
// promotions, rewards, openings, limits, settings). A refusal is an Error
// that names the field by its caption: "<where>的[<caption>]…，不能保存！"
// (without `where`: "[<caption>]…，不能保存！").
#include <QString>

namespace tovrin::server {

// What four-decimal fixed point holds: larger magnitudes are refused.
inline constexpr double kMaxClientMagnitude = 1e12;
// The days a stored date may name.
inline constexpr const char* kFirstClientDate = "1900-01-01";
inline constexpr const char* kLastClientDate = "2099-12-31";

// The number of a text (trimmed); an empty text is `empty`. Text, NaN,
// infinities and magnitudes past kMaxClientMagnitude are refused.
double ClientNumber(const QString& text, const QString& caption, const QString& where = {}, double empty = 0);
// A whole number between `low` and `high` (a number with a fraction is
// refused too); an empty text is `empty`.
qint64 ClientWhole(const QString& text, const QString& caption, qint64 low, qint64 high, qint64 empty = 0);
// A day "yyyy-mm-dd" between kFirstClientDate and kLastClientDate, given
// back as "yyyy-mm-dd"; with `withTime` a time "hh:mm", "hh:mm:ss" or
// "hh:mm:ss.zzz" may follow after a space (dropped). An empty text is "".
QString ClientDate(const QString& text, const QString& caption, const QString& where = {}, bool withTime = false);

}  // namespace tovrin::server
