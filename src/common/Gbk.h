#pragma once
// Text in the GBK code page (code page 936), the encoding of the settings
// files, print data and the server's varchar columns.
#include <QByteArray>
#include <QString>

namespace tovrin {

// Characters without a GBK form become '?'.
QByteArray toGbk(const QString& text);
// Bytes that are not valid GBK become U+FFFD; never fails.
QString fromGbk(const QByteArray& bytes);
// Length of the text in GBK bytes (a Chinese character counts 2).
qsizetype gbkByteLength(const QString& text);
// The longest prefix of GBK bytes of at most maxBytes bytes that does not
// end inside a two-byte character.
QByteArray truncateGbk(const QByteArray& gbk, qsizetype maxBytes);
// The longest prefix of the text whose GBK form fits maxBytes bytes.
QString truncateToGbkBytes(const QString& text, qsizetype maxBytes);
// The text with a line break inserted after a character whenever the
// 1-based GBK byte position of the next character has reached width,
// 2 x width, ... and more bytes follow (a two-byte character is never split,
// so ten bytes give five Chinese characters a line). Width <= 0: unchanged.
QString WrapMbcsText(const QString& text, int width);

}  // namespace tovrin
