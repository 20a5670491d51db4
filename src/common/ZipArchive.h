#pragma once
// Zip archives held in memory (one disk, no zip64). Reading: the members
// the central directory lists, and the data of each (stored or deflated);
// every offset and size taken from the archive is checked against its
// length before it is used, so a damaged or hostile archive gives an error
// text, never a read outside the bytes. Writing: members one after another,
// each with its data as it is to be stored.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace tovrin::zip {

struct Member {
  QByteArray name;           // as the directory holds it (the workbook writers use UTF-8)
  quint16 method = 0;        // 0 stored, 8 deflated; others are listed but not read
  quint16 time = 0;          // modification time and date, in the archive's DOS form
  quint16 date = 0;
  quint32 crc = 0;           // CRC-32 of the member's data
  qint64 packedSize = 0;     // bytes in the archive
  qint64 size = 0;           // bytes once read
  qint64 headerOffset = 0;   // the member's local header
  qint64 dataOffset = 0;     // its first data byte; dataOffset + packedSize lies within the archive
};

// The members in directory order. No value, with the reason in *error, when
// the bytes are no such archive or any entry points outside them.
std::optional<std::vector<Member>> ListMembers(const QByteArray& archive, QString* error = nullptr);

// The first member of that name, or null.
const Member* FindMember(const std::vector<Member>& members, QByteArrayView name);

// The member's bytes as stored (still deflated for method 8). The member
// must come from ListMembers of the same archive.
QByteArray PackedData(const QByteArray& archive, const Member& member);

// The member's data: stored bytes as they are, deflated ones inflated, the
// length and CRC-32 checked against the directory. No value, with the reason
// in *error, for another method, a member larger than maxBytes, or data
// that does not read back as the directory says.
std::optional<QByteArray> ReadMember(const QByteArray& archive, const Member& member, qsizetype maxBytes,
                                     QString* error = nullptr);

// The same for the member of that name: no value when the archive is
// unreadable or holds no such member.
std::optional<QByteArray> ReadMember(const QByteArray& archive, QByteArrayView name, qsizetype maxBytes,
                                     QString* error = nullptr);

// CRC-32 of the bytes, as members record it.
quint32 Crc32(const QByteArray& data);

class Writer {
 public:
  // Appends a member: name, method, time, date, crc and size as given, the
  // packed bytes as its data (offsets and packedSize are the writer's).
  void add(const Member& member, const QByteArray& packed);
  // The archive: the members, their directory and its end record.
  QByteArray finish() const;

 private:
  QByteArray body_, dir_;
  quint32 entries_ = 0;
};

}  // namespace tovrin::zip
