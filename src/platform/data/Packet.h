#pragma once
// The data packet: the binary form of a dataset's whole content, the same
// bytes on the wire and in datasets on both sides.
//
// Layout (integers little-endian):
//   header  "TVPK", u16 version (1), u8 flags (bit 0: body zlib-compressed,
//           bit 1: another piece follows), u8 0, u32 body length
//           (uncompressed), u32 CRC-32 of the body (when compressed: 0, or
//           with bit 1 the length of the compressed payload; zlib's own
//           check covers the body)
//   body    u32 field count; per field u16 name length, UTF-8 name, u8 type,
//           i32 size, u8 flags (bit 0 required);
//           u32 record count; then per field one column:
//           u8 has-nulls [+ null bitmap, one bit per record];
//           integers, money, booleans, dates: i64 base, u64 step (>= 1),
//             u8 width (1..8), record count unsigned deltas of that width
//             (value = base + delta * step; dates thus take two bytes);
//           floats: record count doubles;
//           texts: u8 encoding (0 UTF-16, 1 Latin-1 when every unit is below
//             256), u8 width (1/2/4), record count lengths in UTF-16 units,
//             then the units (two bytes or one each);
//           blobs: u8 width, lengths, bytes.
// A packet may come in pieces: packets of the same fields one after the
// other, each but the last with bit 1, their records following one another
// (a long result is encoded a piece at a time, never whole). Decoding gives
// the one table.
// Packets are written uncompressed; the network link compresses those above
// kCompressAbove bytes (compressPacket) and decoding takes both forms. Decoding checks every
// length and count against the bytes at hand before it allocates or reads,
// and refuses anything left over.
#include <QByteArray>
#include <cstdint>
#include <vector>

#include "platform/data/Table.h"
#include "platform/data/Value.h"

namespace tovrin {

inline constexpr uint16_t kPacketVersion = 1;
inline constexpr int kCompressAbove = 16 * 1024;

// True when the bytes begin with the packet header.
bool isDataPacket(const QByteArray& bytes);
// The packet with its body compressed when that pays (bodies above
// kCompressAbove bytes that zlib makes smaller); anything else unchanged.
// For links between processes: in one process packets stay plain.
QByteArray compressPacket(const QByteArray& packet);

// The variant arguments of a server call as one byte string ("TVVL", u16
// version, u32 count, then per value a kind byte and its content).
QByteArray encodeValues(const std::vector<Value>& values);
std::vector<Value> decodeValues(const QByteArray& bytes);  // raises Error when malformed

namespace data {
struct Column;
// order: the physical records to write, in order (nullptr: all, physically)
QByteArray encodeTable(const Table& table, const std::vector<uint32_t>* order);
// The same for columns kept elsewhere, each under its definition (a column
// may be given more than once, under other names), all of `rows` records.
QByteArray encodeColumns(const std::vector<FieldDef>& defs, const std::vector<const Column*>& cols, uint32_t rows,
                         const std::vector<uint32_t>* order = nullptr);
// Raises Error (with a Chinese message) on any malformed packet, or on
// pieces whose fields differ.
Table decodeTable(const QByteArray& packet);
// The columns (the records of `order`, else all) as the next piece of
// `packet` (uncompressed; empty: the first piece), written straight at its
// end.
void appendPiece(QByteArray& packet, const std::vector<FieldDef>& defs, const std::vector<const Column*>& cols, uint32_t rows,
                 const std::vector<uint32_t>* order = nullptr);
}  // namespace data

}  // namespace tovrin
