#include "common/Zlib.h"

#include <zlib.h>

#include <algorithm>

namespace tovrin {

QByteArray Deflate(const QByteArray& data, int level) {
  if (level < -1 || level > 9) level = -1;
  z_stream zs{};
  if (deflateInit(&zs, level) != Z_OK) return {};
  QByteArray out;
  out.resize(qsizetype(deflateBound(&zs, uLong(data.size()))));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  zs.avail_in = uInt(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  int rc = deflate(&zs, Z_FINISH);
  out.resize(qsizetype(zs.total_out));
  deflateEnd(&zs);
  return rc == Z_STREAM_END ? out : QByteArray();
}

namespace {

std::optional<QByteArray> InflateWith(const QByteArray& data, qsizetype maxOutput, int windowBits) {
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) return std::nullopt;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
  zs.avail_in = uInt(data.size());
  QByteArray out;
  const qsizetype chunk = 64 * 1024;
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (out.size() >= maxOutput + 1) break;
    qsizetype before = out.size();
    qsizetype grow = std::min(chunk, maxOutput + 1 - before);
    out.resize(before + grow);
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + before);
    zs.avail_out = uInt(grow);
    rc = inflate(&zs, Z_NO_FLUSH);
    out.resize(before + (grow - qsizetype(zs.avail_out)));
    // Z_BUF_ERROR: no progress possible (the input ends inside the stream)
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || out.size() > maxOutput) return std::nullopt;
  return out;
}

}  // namespace

std::optional<QByteArray> Inflate(const QByteArray& data, qsizetype maxOutput) { return InflateWith(data, maxOutput, MAX_WBITS); }

std::optional<QByteArray> InflateRaw(const QByteArray& data, qsizetype maxOutput) {
  return InflateWith(data, maxOutput, -MAX_WBITS);
}

}  // namespace tovrin
