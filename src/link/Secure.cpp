#include "link/Secure.h"

#include <sodium.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

namespace tovrin::link {

namespace {

constexpr int kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
const QByteArray kKeyFileMagic("TVASKEY1");

void EnsureSodium() {
  static const bool ok = sodium_init() >= 0;
  (void)ok;
}

void Nonce(uint64_t counter, unsigned char out[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES]) {
  std::memset(out, 0, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  std::memcpy(out, &counter, sizeof counter);  // little-endian hosts (see Frame.cpp)
}

void Associated(FrameType type, uint32_t id, unsigned char out[5]) {
  out[0] = uint8_t(type);
  std::memcpy(out + 1, &id, 4);
}

}  // namespace

ServerKey GenerateServerKey() {
  EnsureSodium();
  unsigned char pk[crypto_kx_PUBLICKEYBYTES], sk[crypto_kx_SECRETKEYBYTES];
  crypto_kx_keypair(pk, sk);
  ServerKey k{QByteArray(reinterpret_cast<char*>(pk), sizeof pk), QByteArray(reinterpret_cast<char*>(sk), sizeof sk)};
  sodium_memzero(sk, sizeof sk);
  return k;
}

bool LoadOrCreateServerKey(const QString& file, ServerKey* key, bool* created, QString* error) {
  EnsureSodium();
  if (created) *created = false;
  QFile f(file);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("无法读取服务器密钥文件 %1: %2").arg(file, f.errorString());
      return false;
    }
    const QByteArray b = f.read(kKeyFileMagic.size() + 2 * kPublicKeySize + 1);
    if (b.size() != kKeyFileMagic.size() + 2 * kPublicKeySize || !b.startsWith(kKeyFileMagic)) {
      if (error) *error = QStringLiteral("服务器密钥文件 %1 已损坏（可删除它，服务器会生成新的密钥，客户端需要重新确认指纹）").arg(file);
      return false;
    }
    key->secretKey = b.mid(kKeyFileMagic.size(), kPublicKeySize);
    key->publicKey = b.mid(kKeyFileMagic.size() + kPublicKeySize, kPublicKeySize);
    // the public key must be the secret key's
    unsigned char pk[crypto_scalarmult_BYTES];
    if (crypto_scalarmult_base(pk, reinterpret_cast<const unsigned char*>(key->secretKey.constData())) != 0 ||
        std::memcmp(pk, key->publicKey.constData(), sizeof pk) != 0) {
      if (error) *error = QStringLiteral("服务器密钥文件 %1 已损坏（公钥与私钥不符）").arg(file);
      return false;
    }
    return true;
  }
  *key = GenerateServerKey();
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("无法创建服务器密钥文件 %1: %2").arg(file, out.errorString());
    return false;
  }
  out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  out.write(kKeyFileMagic + key->secretKey + key->publicKey);
  if (!out.commit()) {
    if (error) *error = QStringLiteral("无法写入服务器密钥文件 %1: %2").arg(file, out.errorString());
    return false;
  }
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (created) *created = true;
  return true;
}

QString Fingerprint(const QByteArray& publicKey) {
  EnsureSodium();
  unsigned char h[16];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(publicKey.constData()), size_t(publicKey.size()),
                     nullptr, 0);
  const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<char*>(h), sizeof h).toHex());
  QStringList groups;
  for (int i = 0; i < hex.size(); i += 4) groups << hex.mid(i, 4);
  return groups.join(QLatin1Char('-'));
}

static_assert(FrameCipher::kTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(crypto_core_hchacha20_OUTPUTBYTES == 32 && crypto_aead_chacha20poly1305_IETF_NPUBBYTES == 12);

FrameCipher::FrameCipher(const unsigned char key[32]) { setKey(key); }

FrameCipher::~FrameCipher() {
  sodium_memzero(key_, sizeof key_);
  sodium_memzero(subkey_, sizeof subkey_);
}

void FrameCipher::setKey(const unsigned char key[32]) {
  std::memcpy(key_, key, sizeof key_);
  subkeyFor_ = UINT64_MAX;
}

// XChaCha20-Poly1305 is ChaCha20-Poly1305 (the 12-byte nonce variant)
// under the subkey HChaCha20(key, nonce[0..16]) with the nonce 0000 ||
// nonce[16..24]; ours ends in zeros.
const unsigned char* FrameCipher::subkey(uint64_t counter) {
  if (subkeyFor_ != counter) {
    unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
    Nonce(counter, nonce);
    crypto_core_hchacha20(subkey_, nonce, key_, nullptr);
    subkeyFor_ = counter;
  }
  return subkey_;
}

void FrameCipher::prepare(uint64_t counter) { subkey(counter); }

void FrameCipher::seal(uint64_t counter, const unsigned char* ad, size_t adSize, const unsigned char* in, size_t size,
                       unsigned char* out) {
  static const unsigned char kShortNonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES] = {};
  crypto_aead_chacha20poly1305_ietf_encrypt_detached(out, out + size, nullptr, in, size, ad, adSize, nullptr, kShortNonce,
                                                     subkey(counter));
}

bool FrameCipher::open(uint64_t counter, const unsigned char* ad, size_t adSize, const unsigned char* in, size_t size,
                       unsigned char* out) {
  static const unsigned char kShortNonce[crypto_aead_chacha20poly1305_IETF_NPUBBYTES] = {};
  if (size < size_t(kTagSize)) return false;
  return crypto_aead_chacha20poly1305_ietf_decrypt_detached(out, nullptr, in, size - kTagSize, in + size - kTagSize, ad,
                                                            adSize, kShortNonce, subkey(counter)) == 0;
}

SecureChannel::~SecureChannel() { sodium_memzero(clientSk_, sizeof clientSk_); }

void SecureChannel::prepareNext() {
  if (!active_) return;
  tx_.prepare(sent_);
  rx_.prepare(received_);
}

QByteArray SecureChannel::prepareClient() {
  EnsureSodium();
  crypto_kx_keypair(clientPk_, clientSk_);
  return QByteArray(reinterpret_cast<char*>(clientPk_), sizeof clientPk_);
}

void SecureChannel::adoptSessionKeys(unsigned char* rx, unsigned char* tx) {
  rx_.setKey(rx);
  tx_.setKey(tx);
  sodium_memzero(rx, crypto_kx_SESSIONKEYBYTES);
  sodium_memzero(tx, crypto_kx_SESSIONKEYBYTES);
  active_ = true;
}

bool SecureChannel::establishClient(const QByteArray& serverPublicKey) {
  if (serverPublicKey.size() != kPublicKeySize) return false;
  unsigned char rx[crypto_kx_SESSIONKEYBYTES], tx[crypto_kx_SESSIONKEYBYTES];
  if (crypto_kx_client_session_keys(rx, tx, clientPk_, clientSk_,
                                    reinterpret_cast<const unsigned char*>(serverPublicKey.constData())) != 0)
    return false;
  sodium_memzero(clientSk_, sizeof clientSk_);
  adoptSessionKeys(rx, tx);
  return true;
}

bool SecureChannel::establishServer(const ServerKey& key, const QByteArray& clientPublicKey) {
  EnsureSodium();
  if (!key.valid() || clientPublicKey.size() != kPublicKeySize) return false;
  unsigned char rx[crypto_kx_SESSIONKEYBYTES], tx[crypto_kx_SESSIONKEYBYTES];
  if (crypto_kx_server_session_keys(rx, tx, reinterpret_cast<const unsigned char*>(key.publicKey.constData()),
                                    reinterpret_cast<const unsigned char*>(key.secretKey.constData()),
                                    reinterpret_cast<const unsigned char*>(clientPublicKey.constData())) != 0)
    return false;
  adoptSessionKeys(rx, tx);
  return true;
}

QByteArray SecureChannel::seal(FrameType type, uint32_t id, const QByteArray& plain) {
  unsigned char ad[5];
  Associated(type, id, ad);
  QByteArray out(plain.size() + kTagSize, Qt::Uninitialized);
  tx_.seal(sent_++, ad, sizeof ad, reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()),
           reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

bool SecureChannel::unseal(FrameType type, uint32_t id, const QByteArray& sealed, QByteArray* plain) {
  if (sealed.size() < kTagSize) return false;
  unsigned char ad[5];
  Associated(type, id, ad);
  QByteArray out(sealed.size() - kTagSize, Qt::Uninitialized);
  if (!rx_.open(received_, ad, sizeof ad, reinterpret_cast<const unsigned char*>(sealed.constData()),
                size_t(sealed.size()), reinterpret_cast<unsigned char*>(out.data())))
    return false;
  ++received_;
  *plain = std::move(out);
  return true;
}

QByteArray SecureChannel::frame(FrameType type, uint32_t id, const QByteArray& payload) {
  FrameBuffer out;
  out.start();
  out.append(payload.constData(), size_t(payload.size()));
  seal(out, type, id);
  return QByteArray(out.data(), qsizetype(out.size()));
}

void SecureChannel::seal(FrameBuffer& out, FrameType type, uint32_t id) {
  const size_t size = out.payloadSize();
  if (active_) {
    unsigned char ad[5];
    Associated(type, id, ad);
    out.append(kTagSize);
    unsigned char* at = reinterpret_cast<unsigned char*>(out.data() + kHeaderSize);
    tx_.seal(sent_++, ad, sizeof ad, at, size, at);
  }
  PutFrameHeader(out.data(), type, id, out.payloadSize());
}

bool SecureChannel::open(FrameView* f) {
  if (!active_) return true;
  if (f->size < size_t(kTagSize)) return false;
  unsigned char ad[5];
  Associated(f->type, f->id, ad);
  unsigned char* at = reinterpret_cast<unsigned char*>(f->data);
  if (!rx_.open(received_, ad, sizeof ad, at, f->size, at)) return false;
  ++received_;
  f->size -= kTagSize;
  return true;
}

bool SecureChannel::open(Frame* f) {
  // opened in place: the plain text takes the sealed bytes' room
  FrameView v{f->type, f->id, f->payload.data(), size_t(f->payload.size())};
  if (!open(&v)) return false;
  f->payload.truncate(qsizetype(v.size));
  return true;
}

}  // namespace tovrin::link
