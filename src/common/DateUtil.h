#pragma once
// Dates as the system writes and reads them ("yyyy-mm-dd") and date-time
// formatting with the pattern letters of document number formats.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tovrin {

// "yyyy-mm-dd"; an invalid date gives an empty text.
QString FormatDate(const QDate& date);
QString FormatDate(const QDateTime& dateTime);
// "yyyy-mm-dd hh:mm:ss"
QString FormatDateTimeText(const QDateTime& dateTime);

// Reads "yyyy-mm-dd", "yyyy-m-d", "yyyy/mm/dd", "yyyy.mm.dd" and "yyyymmdd",
// each optionally followed by a blank and a time ("2008-04-01 10:20:30",
// "2008-04-01T10:20"), surrounding blanks allowed. A text that is not a real
// date (empty, "2008-02-30", "abc") gives no value; callers decide.
std::optional<QDate> ParseDate(const QString& text);
// As ParseDate, with the time part ("hh:mm" or "hh:mm:ss"; midnight when absent).
std::optional<QDateTime> ParseDateTime(const QString& text);
// The parsed date or fallback (the login date, as several dialogs do).
QDate ParseDateDef(const QString& text, const QDate& fallback);

// Date-time formatting in the pattern language of the number formats.
// Letters are read without regard to case:
//   yyyy year, yy two-digit year; m mm month (1, 01), mmm mmmm month name;
//   d dd day, ddd dddd weekday name, ddddd date "yyyy-mm-dd", dddddd long date;
//   h hh hour, n nn minute, s ss second, z zzz milliseconds;
//   m or mm directly after an h/hh (other letters not between) is the minute,
//   so "hh:mm" and "YYYYMMDDHHMMSS" show minutes after the hour;
//   am/pm, a/p and ampm switch the hour to 12 hours and show am/pm, a/p or
//   上午/下午; c is "ddddd tt"; t is "hh:nn", tt "hh:nn:ss".
// Text in '...' or "..." is copied without the quotes; any other character
// (digits, '-', '/', ':', '[', ']') is copied as it is.
QString FormatDateTime(const QString& pattern, const QDateTime& dateTime);

// A document number from its number format: line breaks (the format's parts
// are kept one per line) are removed, the rest is formatted with
// FormatDateTime, then every sequence mask "[00000]" becomes the sequence
// number with as many leading zeros as the mask has zeros (longer numbers are
// written whole). ("\"JH\"\r-\rYYYY\r-\rMM\r-\rDD\r-\r[00000]", 12, 2008-04-01)
// gives "JH-2008-04-01-00012".
QString FormatBillNumber(qint64 sequence, const QString& format, const QDateTime& when);

}  // namespace tovrin
