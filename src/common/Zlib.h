#pragma once
// zlib streams (RFC 1950: header, deflate data, Adler-32) of byte arrays.
#include <QByteArray>
#include <optional>

namespace tovrin {

// level: 0..9, or -1 for zlib's default.
QByteArray Deflate(const QByteArray& data, int level = -1);

// The inflated bytes, or no value when the input is not a complete zlib
// stream (corrupt, truncated, wrong check sum) or would inflate to more than
// maxOutput bytes. Never crashes on any input. Bytes after the end of the
// stream are ignored.
std::optional<QByteArray> Inflate(const QByteArray& data, qsizetype maxOutput = qsizetype(256) << 20);

// The same for raw deflate data (RFC 1951, no header or check sum), as the
// members of a zip archive hold it.
std::optional<QByteArray> InflateRaw(const QByteArray& data, qsizetype maxOutput = qsizetype(256) << 20);

}  // namespace tovrin
