#include "common/ZipArchive.h"

#include <zlib.h>

#include "common/Zlib.h"

namespace tovrin::zip {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50u;
constexpr quint32 kDirectoryEntry = 0x02014b50u;
constexpr quint32 kDirectoryEnd = 0x06054b50u;
constexpr qint64 kLocalHeaderSize = 30, kEntrySize = 46, kEndSize = 22;
constexpr qint64 kMaxComment = 65535;

// Little-endian fields; the callers have checked that [at, at + width) lies
// within the bytes.
quint32 U16(const QByteArray& b, qint64 at) {
  return quint32(quint8(b[qsizetype(at)])) | (quint32(quint8(b[qsizetype(at + 1)])) << 8);
}
quint32 U32(const QByteArray& b, qint64 at) { return U16(b, at) | (U16(b, at + 2) << 16); }

template <typename T>
std::optional<T> Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return std::nullopt;
}

void Put16(QByteArray& b, quint32 v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); }
void Put32(QByteArray& b, quint32 v) { Put16(b, v & 0xffff), Put16(b, v >> 16); }

QString NameOf(const QByteArray& name) { return QString::fromUtf8(name); }

}  // namespace

std::optional<std::vector<Member>> ListMembers(const QByteArray& archive, QString* error) {
  using Result = std::vector<Member>;
  const qint64 n = archive.size();
  // the end-of-directory record: the last one, before a comment of at most 64 KB
  qint64 end = -1;
  for (qint64 at = n - kEndSize; at >= 0 && at >= n - kEndSize - kMaxComment; --at)
    if (U32(archive, at) == kDirectoryEnd) {
      end = at;
      break;
    }
  if (end < 0) return Fail<Result>(error, QStringLiteral("不是zip压缩包：找不到目录结尾"));
  const quint32 entries = U16(archive, end + 10);
  const qint64 dirSize = U32(archive, end + 12), dirOffset = U32(archive, end + 16);
  if (entries == 0xffffu || dirSize == 0xffffffffu || dirOffset == 0xffffffffu)
    return Fail<Result>(error, QStringLiteral("不支持的压缩包格式(zip64)"));
  if (dirOffset + dirSize > end) return Fail<Result>(error, QStringLiteral("压缩包目录超出文件范围"));

  Result members;
  members.reserve(entries);
  qint64 at = dirOffset;
  for (quint32 i = 0; i < entries; ++i) {
    if (at + kEntrySize > end || U32(archive, at) != kDirectoryEntry)
      return Fail<Result>(error, QStringLiteral("压缩包目录不完整：第%1项缺失").arg(i + 1));
    const qint64 nameLen = U16(archive, at + 28), extraLen = U16(archive, at + 30), commentLen = U16(archive, at + 32);
    if (at + kEntrySize + nameLen + extraLen + commentLen > end)
      return Fail<Result>(error, QStringLiteral("压缩包目录不完整：第%1项被截断").arg(i + 1));
    Member m;
    m.method = quint16(U16(archive, at + 10));
    m.time = quint16(U16(archive, at + 12));
    m.date = quint16(U16(archive, at + 14));
    m.crc = U32(archive, at + 16);
    m.packedSize = U32(archive, at + 20);
    m.size = U32(archive, at + 24);
    m.headerOffset = U32(archive, at + 42);
    m.name = archive.mid(qsizetype(at + kEntrySize), qsizetype(nameLen));
    at += kEntrySize + nameLen + extraLen + commentLen;
    if (m.packedSize == 0xffffffffu || m.size == 0xffffffffu || m.headerOffset == 0xffffffffu)
      return Fail<Result>(error, QStringLiteral("不支持的压缩包格式(zip64)：") + NameOf(m.name));
    if (m.headerOffset + kLocalHeaderSize > n || U32(archive, m.headerOffset) != kLocalHeader)
      return Fail<Result>(error, QStringLiteral("压缩包成员的位置超出文件范围：") + NameOf(m.name));
    m.dataOffset = m.headerOffset + kLocalHeaderSize + U16(archive, m.headerOffset + 26) +
                   U16(archive, m.headerOffset + 28);
    if (m.dataOffset + m.packedSize > n)
      return Fail<Result>(error, QStringLiteral("压缩包成员的数据超出文件范围：") + NameOf(m.name));
    members.push_back(std::move(m));
  }
  return members;
}

quint32 Crc32(const QByteArray& data) {
  return quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

const Member* FindMember(const std::vector<Member>& members, QByteArrayView name) {
  for (const Member& m : members)
    if (QByteArrayView(m.name) == name) return &m;
  return nullptr;
}

QByteArray PackedData(const QByteArray& archive, const Member& member) {
  return archive.mid(qsizetype(member.dataOffset), qsizetype(member.packedSize));
}

std::optional<QByteArray> ReadMember(const QByteArray& archive, const Member& member, qsizetype maxBytes,
                                     QString* error) {
  using Result = QByteArray;
  const QString name = NameOf(member.name);
  if (member.dataOffset < 0 || member.packedSize < 0 || member.dataOffset + member.packedSize > archive.size())
    return Fail<Result>(error, QStringLiteral("压缩包成员的数据超出文件范围：") + name);
  if (member.method != 0 && member.method != 8)
    return Fail<Result>(error, QStringLiteral("压缩包成员的压缩方式不支持：") + name);
  if (member.size > maxBytes) return Fail<Result>(error, QStringLiteral("压缩包成员太大：") + name);
  const QByteArray packed = PackedData(archive, member);
  std::optional<QByteArray> data;
  if (member.method == 0)
    data = packed.size() == member.size ? std::optional<QByteArray>(packed) : std::nullopt;
  else
    data = InflateRaw(packed, maxBytes);
  if (!data || data->size() != member.size ||
      Crc32(*data) != member.crc)
    return Fail<Result>(error, QStringLiteral("压缩包成员已损坏：") + name);
  return data;
}

std::optional<QByteArray> ReadMember(const QByteArray& archive, QByteArrayView name, qsizetype maxBytes,
                                     QString* error) {
  const auto members = ListMembers(archive, error);
  if (!members) return std::nullopt;
  const Member* m = FindMember(*members, name);
  if (!m) return Fail<QByteArray>(error, QStringLiteral("压缩包中没有") + QString::fromUtf8(name));
  return ReadMember(archive, *m, maxBytes, error);
}

void Writer::add(const Member& m, const QByteArray& packed) {
  const quint32 offset = quint32(body_.size()), nameLen = quint32(m.name.size());
  const quint32 csize = quint32(packed.size()), usize = quint32(m.size);
  Put32(body_, kLocalHeader), Put16(body_, 20), Put16(body_, 0), Put16(body_, m.method), Put16(body_, m.time);
  Put16(body_, m.date), Put32(body_, m.crc), Put32(body_, csize), Put32(body_, usize), Put16(body_, nameLen);
  Put16(body_, 0);
  body_.append(m.name).append(packed);
  Put32(dir_, kDirectoryEntry), Put16(dir_, 20), Put16(dir_, 20), Put16(dir_, 0), Put16(dir_, m.method), Put16(dir_, m.time);
  Put16(dir_, m.date), Put32(dir_, m.crc), Put32(dir_, csize), Put32(dir_, usize), Put16(dir_, nameLen), Put16(dir_, 0);
  Put16(dir_, 0), Put16(dir_, 0), Put16(dir_, 0), Put32(dir_, 0), Put32(dir_, offset);
  dir_.append(m.name);
  ++entries_;
}

QByteArray Writer::finish() const {
  QByteArray out = body_ + dir_;
  Put32(out, kDirectoryEnd), Put16(out, 0), Put16(out, 0), Put16(out, entries_), Put16(out, entries_);
  Put32(out, quint32(dir_.size())), Put32(out, quint32(body_.size())), Put16(out, 0);
  return out;
}

}  // namespace tovrin::zip
