#pragma once
// The encrypted link between the client and tovrin-appserver.
//
// The server has a long-term key pair (X25519), made at its first start and
// kept in its data folder; its fingerprint is what a client pins. At the
// handshake the client sends a one-time public key of its own, the server
// answers with its long-term public key, and both derive a key for each
// direction (libsodium's key exchange). The Welcome carries a text sealed
// under the server's key, so a client knows the other end holds the secret
// key of the public key it shows before it sends anything else.
//
// After the handshake every frame's payload is sealed (XChaCha20-Poly1305)
// with the frame's type and id as associated data and the count of frames
// sent before in that direction as the nonce: a changed, replayed, dropped
// or reordered frame fails to open and ends the connection.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "link/Frame.h"

namespace tovrin::link {

inline constexpr int kPublicKeySize = 32;

struct ServerKey {
  QByteArray publicKey;  // kPublicKeySize bytes
  QByteArray secretKey;  // kept in memory only
  bool valid() const { return publicKey.size() == kPublicKeySize && secretKey.size() == kPublicKeySize; }
};

// A fresh key pair (a test server, or the first start).
ServerKey GenerateServerKey();
// Reads the key file, or makes a new key and writes the file (owner-only)
// when there is none; *created tells which. False with the error text.
bool LoadOrCreateServerKey(const QString& file, ServerKey* key, bool* created, QString* error);
// The fingerprint of a public key as people compare it: 32 hex digits in
// groups of four ("3f2a-91c0-...").
QString Fingerprint(const QByteArray& publicKey);

// One direction's key: seals and opens XChaCha20-Poly1305 with the count
// of frames before as the nonce (its first 8 bytes, little-endian; the rest
// zero). The cipher's per-nonce subkey (HChaCha20 of the key and the
// nonce's first 16 bytes) is kept, and prepare() makes the next one while
// the link waits for the other side, so that a frame's own seal or open
// costs the stream and the tag alone; the bytes are those of the plain
// construction.
class FrameCipher {
 public:
  static constexpr int kTagSize = 16;
  FrameCipher() = default;
  explicit FrameCipher(const unsigned char key[32]);
  FrameCipher(const FrameCipher&) = delete;
  FrameCipher& operator=(const FrameCipher&) = delete;
  ~FrameCipher();
  void setKey(const unsigned char key[32]);
  // out: in's size + kTagSize bytes (may be in itself when room is there)
  void seal(uint64_t counter, const unsigned char* ad, size_t adSize, const unsigned char* in, size_t size,
            unsigned char* out);
  // in: sealed bytes (size >= kTagSize); out: size - kTagSize bytes (may be in)
  bool open(uint64_t counter, const unsigned char* ad, size_t adSize, const unsigned char* in, size_t size,
            unsigned char* out);
  void prepare(uint64_t counter);  // the subkey of that counter, made now

 private:
  const unsigned char* subkey(uint64_t counter);
  unsigned char key_[32] = {};
  unsigned char subkey_[32] = {};
  uint64_t subkeyFor_ = UINT64_MAX;
};

// One side's keys and counters of an established link.
class SecureChannel {
 public:
  bool active() const { return active_; }
  // The client side: its one-time key pair, made by prepareClient().
  QByteArray prepareClient();  // returns the client's public key
  bool establishClient(const QByteArray& serverPublicKey);
  bool establishServer(const ServerKey& key, const QByteArray& clientPublicKey);

  // The whole frame with the payload sealed (as is before establish*).
  QByteArray frame(FrameType type, uint32_t id, const QByteArray& payload);
  // Seals the frame assembled in `out` (header room and payload, see
  // FrameBuffer) in place: writes its header and appends the tag.
  void seal(FrameBuffer& out, FrameType type, uint32_t id);
  // Opens a received frame's payload in place; false when it does not open.
  bool open(Frame* f);
  bool open(FrameView* f);
  // Seals / opens a payload without a frame around it (the Welcome's proof).
  QByteArray seal(FrameType type, uint32_t id, const QByteArray& plain);
  bool unseal(FrameType type, uint32_t id, const QByteArray& sealed, QByteArray* plain);
  // Makes the next frame's subkeys both ways (see FrameCipher): called
  // after a frame went out, before the wait for the answer.
  void prepareNext();

  ~SecureChannel();

 private:
  // takes the session keys of the exchange and wipes them
  void adoptSessionKeys(unsigned char* rx, unsigned char* tx);

  bool active_ = false;
  FrameCipher rx_, tx_;
  unsigned char clientPk_[32] = {};
  unsigned char clientSk_[32] = {};
  uint64_t sent_ = 0;
  uint64_t received_ = 0;
};

}  // namespace tovrin::link
