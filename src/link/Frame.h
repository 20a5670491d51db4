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
#include <functional>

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

QByteArray EncodeRequest(const Request& r);
bool DecodeRequest(const QByteArray& payload, Request* r, QString* error);
// The data packets of a request whose declared (uncompressed) size passes
// maxBody are refused before anyone inflates them.
bool CheckRequestPackets(const Request& r, uint32_t maxBody, QString* error);
QByteArray EncodeReply(const Reply& r);
bool DecodeReply(const QByteArray& payload, Reply* r, QString* error);

// ---- blocking socket I/O with time-outs (POSIX file descriptors)
enum class IoStatus { Ok, Closed, Timeout, Error, TooLarge, Garbled, NoMemory };

// Writes all bytes within timeoutMs.
IoStatus WriteAll(int fd, const QByteArray& bytes, int timeoutMs);
// Reads one frame: waits up to idleTimeoutMs for its first byte (-1: no
// limit), then up to timeoutMs for the rest.
// `reserve`, when given, is asked for the frame's length before its bytes
// are read; false ends the read with NoMemory.
IoStatus ReadFrame(int fd, Frame* frame, int idleTimeoutMs, int timeoutMs, uint32_t maxFrame,
                   const std::function<bool(uint32_t)>& reserve = {});
// The Chinese text of a failed status.
QString IoStatusText(IoStatus s);

}  // namespace tovrin::link
