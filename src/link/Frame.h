#pragma once
// The wire format between the client and tovrin-appserver.
//
// Every frame: u32 length (little-endian) of what follows, u8 frame type,
// u32 request id, payload. A length below 5 or above the maximum frame size
// is refused before anything is allocated.
//
//   Hello    client -> server, id 0: "TVAS", u16 protocol version, the
//            client's one-time public key (32 bytes)
//   Welcome  server -> client, id 0: u16 protocol version, bytes the
//            server's public key, bytes the server name sealed (Secure.h)
//   Request  client -> server: text method, name, sub, params; bytes values
//   Reply    server -> client, the request's id: i32 result, text text,
//            bytes packet, text error
//   Error    server -> client: text message; the server then closes
//
// Texts are u32 byte length + UTF-8, bytes are u32 length + content; the
// variant values travel in the value encoding of the data packets
// (encodeValues). Decoding checks every length against the bytes at hand.
// After the handshake every payload travels sealed (Secure.h); the header
// stays as it is.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "link/AppServer.h"

namespace tovrin::link {

inline constexpr uint16_t kProtocolVersion = 2;
inline constexpr char kMagic[4] = {'T', 'V', 'A', 'S'};
inline constexpr uint32_t kDefaultMaxFrame = 256u * 1024u * 1024u;
inline constexpr int kHeaderSize = 9;  // length + type + id

enum class FrameType : uint8_t { Hello = 1, Welcome = 2, Request = 3, Reply = 4, Error = 5 };

struct Frame {
  FrameType type = FrameType::Error;
  uint32_t id = 0;
  QByteArray payload;
};

// A frame where it arrived, in its reader's room: valid until the reader's
// next read. Opened in place (SecureChannel::open).
struct FrameView {
  FrameType type = FrameType::Error;
  uint32_t id = 0;
  char* data = nullptr;
  size_t size = 0;
};

// The outgoing frames of one connection, assembled in place one after the
// other in room kept from frame to frame: header room, the payload
// appended, then the cipher's tag (SecureChannel::seal). Room past
// kKeptSize is given back when the next frame starts.
class FrameBuffer {
 public:
  static constexpr size_t kKeptSize = 256u * 1024u;
  FrameBuffer() = default;
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;
  ~FrameBuffer();
  void start();  // a new frame: its header's room only
  void releaseRoom();  // gives back room past kKeptSize
  // n more bytes at the end; their place (valid until the next append)
  char* append(size_t n);
  void append(const void* p, size_t n) { std::memcpy(append(n), p, n); }
  void truncate(size_t size) { size_ = size; }
  char* data() { return p_; }
  const char* data() const { return p_; }
  size_t size() const { return size_; }
  size_t payloadSize() const { return size_ - kHeaderSize; }
  QByteArray payload() const { return QByteArray(p_ + kHeaderSize, qsizetype(payloadSize())); }

 private:
  char* p_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

QByteArray EncodeFrame(FrameType type, uint32_t id, const QByteArray& payload);
// Writes the header of a frame whose payload is `payloadSize` bytes into the
// kHeaderSize bytes at `at` (a frame assembled in place).
void PutFrameHeader(char* at, FrameType type, uint32_t id, size_t payloadSize);

QByteArray EncodeHello(const QByteArray& clientKey);
// The version alone is enough to refuse another version; the key is there
// (32 bytes) when *key is not empty afterwards.
bool DecodeHello(const QByteArray& payload, uint16_t* version, QByteArray* clientKey);
QByteArray EncodeWelcome(const QByteArray& serverKey, const QByteArray& sealedName);
bool DecodeWelcome(const QByteArray& payload, uint16_t* version, QByteArray* serverKey, QByteArray* sealedName);
QByteArray EncodeText(const QString& text);  // the Error payload
bool DecodeText(const QByteArray& payload, QString* text);

// A request's or a reply's payload appended to a frame under way; texts are
// converted straight into it.
void AppendRequest(FrameBuffer& out, const Request& r);
void AppendReply(FrameBuffer& out, const Reply& r);
QByteArray EncodeRequest(const Request& r);
// Decodes into *r's texts in their own room where it is enough (a request
// object kept from request to request allocates nothing for its texts).
bool DecodeRequest(const char* payload, size_t size, Request* r, QString* error);
inline bool DecodeRequest(const QByteArray& payload, Request* r, QString* error) {
  return DecodeRequest(payload.constData(), size_t(payload.size()), r, error);
}
// Gives back what a large request holds (its values, long texts); the
// room of short texts stays for the next request.
void ReleaseLargeRoom(Request* r);
// The data packets of a request whose declared (uncompressed) size passes
// maxBody are refused before anyone inflates them.
bool CheckRequestPackets(const Request& r, uint32_t maxBody, QString* error);
QByteArray EncodeReply(const Reply& r);
bool DecodeReply(const char* payload, size_t size, Reply* r, QString* error);
inline bool DecodeReply(const QByteArray& payload, Reply* r, QString* error) {
  return DecodeReply(payload.constData(), size_t(payload.size()), r, error);
}
bool DecodeText(const char* payload, size_t size, QString* text);

// ---- blocking socket I/O with time-outs (POSIX file descriptors)
enum class IoStatus { Ok, Closed, Timeout, Error, TooLarge, Garbled, NoMemory };

// Writes all bytes within timeoutMs.
IoStatus WriteAll(int fd, const char* bytes, size_t size, int timeoutMs);
inline IoStatus WriteAll(int fd, const QByteArray& bytes, int timeoutMs) {
  return WriteAll(fd, bytes.constData(), size_t(bytes.size()), timeoutMs);
}
// Reads the frames of one connection through a buffer of its own: a frame
// of up to the buffer's size usually comes whole, header and payload, in
// one read, and bytes of the next frame read with it wait for the next
// call; a larger payload's rest goes into room of the reader's own, kept
// until the next read (room past FrameBuffer::kKeptSize is given back
// then). The wait for
// a frame's first bytes (up to idleTimeoutMs, -1: no limit) is one blocking
// read with a receive time-out, so the descriptor is put in blocking mode
// (sends and the other reads pass MSG_DONTWAIT); the rest of the frame gets
// timeoutMs. A length below 5 or above maxFrame is refused on its own four
// bytes. `reserve`, when given, is asked for each growth of the reader's
// room while a payload larger than the buffer arrives (the bytes the room
// grows by; room kept from an earlier frame is not asked for again); false
// ends the read with NoMemory.
class FrameReader {
 public:
  static constexpr size_t kBufferSize = 16384;
  explicit FrameReader(int fd);
  ~FrameReader();
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;
  // The frame where it lies in the reader's room (valid until the next read).
  IoStatus read(FrameView* frame, int idleTimeoutMs, int timeoutMs, uint32_t maxFrame,
                const std::function<bool(uint32_t)>& reserve = {});
  // Gives back the room of a large frame read last (its view ends).
  void releaseRoom();
  // The same with the payload copied out.
  IoStatus read(Frame* frame, int idleTimeoutMs, int timeoutMs, uint32_t maxFrame,
                const std::function<bool(uint32_t)>& reserve = {});

 private:
  // Reads what is there (at least one byte) into the buffer's free room,
  // waiting up to waitMs (-1: no limit) when nothing is.
  IoStatus fill(int waitMs);
  size_t buffered() const { return end_ - begin_; }

  int fd_;
  std::unique_ptr<char[]> buf_;
  size_t begin_ = 0, end_ = 0;
  char* large_ = nullptr;  // a payload larger than the buffer
  size_t largeCapacity_ = 0;
  int receiveTimeoutMs_ = 0;  // the descriptor's receive time-out as last set (0: none)
};

// The Chinese text of a failed status.
QString IoStatusText(IoStatus s);

}  // namespace tovrin::link
