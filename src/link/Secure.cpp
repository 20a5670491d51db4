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

SecureChannel::~SecureChannel() {
  sodium_memzero(rx_, sizeof rx_);
  sodium_memzero(tx_, sizeof tx_);
  sodium_memzero(clientSk_, sizeof clientSk_);
}

QByteArray SecureChannel::prepareClient() {
  EnsureSodium();
  crypto_kx_keypair(clientPk_, clientSk_);
  return QByteArray(reinterpret_cast<char*>(clientPk_), sizeof clientPk_);
}

bool SecureChannel::establishClient(const QByteArray& serverPublicKey) {
  if (serverPublicKey.size() != kPublicKeySize) return false;
  if (crypto_kx_client_session_keys(rx_, tx_, clientPk_, clientSk_,
                                    reinterpret_cast<const unsigned char*>(serverPublicKey.constData())) != 0)
    return false;
  sodium_memzero(clientSk_, sizeof clientSk_);
  active_ = true;
  return true;
}

bool SecureChannel::establishServer(const ServerKey& key, const QByteArray& clientPublicKey) {
  EnsureSodium();
  if (!key.valid() || clientPublicKey.size() != kPublicKeySize) return false;
  if (crypto_kx_server_session_keys(rx_, tx_, reinterpret_cast<const unsigned char*>(key.publicKey.constData()),
                                    reinterpret_cast<const unsigned char*>(key.secretKey.constData()),
                                    reinterpret_cast<const unsigned char*>(clientPublicKey.constData())) != 0)
    return false;
  active_ = true;
  return true;
}

QByteArray SecureChannel::seal(FrameType type, uint32_t id, const QByteArray& plain) {
  unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
  unsigned char ad[5];
  Nonce(sent_++, nonce);
  Associated(type, id, ad);
  QByteArray out(plain.size() + kTagSize, Qt::Uninitialized);
  unsigned long long len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(out.data()), &len,
                                             reinterpret_cast<const unsigned char*>(plain.constData()),
                                             size_t(plain.size()), ad, sizeof ad, nullptr, nonce, tx_);
  out.resize(qsizetype(len));
  return out;
}

bool SecureChannel::unseal(FrameType type, uint32_t id, const QByteArray& sealed, QByteArray* plain) {
  if (sealed.size() < kTagSize) return false;
  unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
  unsigned char ad[5];
  Nonce(received_, nonce);
  Associated(type, id, ad);
  QByteArray out(sealed.size() - kTagSize, Qt::Uninitialized);
  unsigned long long len = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(out.data()), &len, nullptr,
                                                 reinterpret_cast<const unsigned char*>(sealed.constData()),
                                                 size_t(sealed.size()), ad, sizeof ad, nonce, rx_) != 0)
    return false;
  ++received_;
  out.resize(qsizetype(len));
  *plain = std::move(out);
  return true;
}

QByteArray SecureChannel::frame(FrameType type, uint32_t id, const QByteArray& payload) {
  if (!active_) return EncodeFrame(type, id, payload);
  // sealed straight into the frame after its header
  unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
  unsigned char ad[5];
  Nonce(sent_++, nonce);
  Associated(type, id, ad);
  QByteArray out(kHeaderSize + payload.size() + kTagSize, Qt::Uninitialized);
  PutFrameHeader(out.data(), type, id, size_t(payload.size() + kTagSize));
  unsigned long long len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(out.data() + kHeaderSize), &len,
                                             reinterpret_cast<const unsigned char*>(payload.constData()),
                                             size_t(payload.size()), ad, sizeof ad, nullptr, nonce, tx_);
  return out;
}

bool SecureChannel::open(Frame* f) {
  if (!active_) return true;
  // opened in place: the plain text takes the sealed bytes' room
  if (f->payload.size() < kTagSize) return false;
  unsigned char nonce[crypto_aead_xchacha20poly1305_ietf_NPUBBYTES];
  unsigned char ad[5];
  Nonce(received_, nonce);
  Associated(f->type, f->id, ad);
  unsigned char* at = reinterpret_cast<unsigned char*>(f->payload.data());
  unsigned long long len = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(at, &len, nullptr, at, size_t(f->payload.size()), ad, sizeof ad, nonce,
                                                 rx_) != 0)
    return false;
  ++received_;
  f->payload.truncate(qsizetype(len));
  return true;
}

}  // namespace tovrin::link
