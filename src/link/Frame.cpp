#include "link/Frame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/Error.h"
#include "platform/data/Packet.h"

namespace tovrin::link {

namespace {

class Writer {
 public:
  void u8(uint8_t v) { b_.append(char(v)); }
  void u16(uint16_t v) { raw(&v, 2); }
  void u32(uint32_t v) { raw(&v, 4); }
  void i32(int32_t v) { raw(&v, 4); }
  void bytes(const QByteArray& b) {
    u32(uint32_t(b.size()));
    b_.append(b);
  }
  void text(const QString& s) { bytes(s.toUtf8()); }
  void raw(const void* p, int n) {
    // little-endian hosts only (x86-64, arm64); the format is little-endian
    static_assert(std::endian::native == std::endian::little);
    b_.append(static_cast<const char*>(p), n);
  }
  QByteArray take() { return std::move(b_); }

 private:
  QByteArray b_;
};

// A text's room is reused when it is its own and not far larger than needed.
constexpr qsizetype kKeptTextRoom = 4096;

void AssignUtf8(QString* s, const char* p, uint32_t n) {
  const qsizetype room = s->capacity();
  if (!s->isDetached() || room < qsizetype(n) || room > std::max<qsizetype>(kKeptTextRoom, qsizetype(n) * 2)) {
    *s = QString::fromUtf8(p, qsizetype(n));
    return;
  }
  s->resize(qsizetype(n));  // UTF-8 never takes fewer bytes than UTF-16 units
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QChar* end = decoder.appendToBuffer(s->data(), QByteArrayView(p, qsizetype(n)));
  s->resize(end - s->constData());
}

// Writes into a frame under way (little-endian, as Writer).
class FrameWriter {
 public:
  explicit FrameWriter(FrameBuffer& b) : b_(b) {}
  void i32(int32_t v) { b_.append(&v, 4); }
  void u32(uint32_t v) { b_.append(&v, 4); }
  void bytes(const QByteArray& v) {
    u32(uint32_t(v.size()));
    b_.append(v.constData(), size_t(v.size()));
  }
  // The UTF-8 straight after its length; a text with an unpaired surrogate
  // is written as QString::toUtf8 writes it.
  void text(const QString& s) {
    const size_t at = b_.size();
    char* room = b_.append(4 + size_t(s.size()) * 3);
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const char* end = encoder.appendToBuffer(room + 4, s);
    if (encoder.hasError()) {
      b_.truncate(at);
      return bytes(s.toUtf8());
    }
    const uint32_t n = uint32_t(end - (room + 4));
    std::memcpy(room, &n, 4);
    b_.truncate(at + 4 + n);
  }

 private:
  FrameBuffer& b_;
};

class Reader {
 public:
  explicit Reader(const QByteArray& b) : p_(b.constData()), left_(size_t(b.size())) {}
  Reader(const char* p, size_t n) : p_(p), left_(n) {}
  bool u16(uint16_t* v) { return raw(v, 2); }
  bool u32(uint32_t* v) { return raw(v, 4); }
  bool i32(int32_t* v) { return raw(v, 4); }
  bool bytes(QByteArray* out) {
    const char* at = nullptr;
    uint32_t n = 0;
    if (!prefixed(&at, &n)) return false;
    *out = QByteArray(at, qsizetype(n));
    return true;
  }
  bool text(QString* out) {
    const char* at = nullptr;
    uint32_t n = 0;
    if (!prefixed(&at, &n)) return false;
    *out = QString::fromUtf8(at, qsizetype(n));
    return true;
  }
  // into the text's own room where it is enough
  bool textInPlace(QString* out) {
    const char* at = nullptr;
    uint32_t n = 0;
    if (!prefixed(&at, &n)) return false;
    AssignUtf8(out, at, n);
    return true;
  }
  // a u32 length and that many bytes, passed over
  bool prefixed(const char** at, uint32_t* n) { return u32(n) && view(*n, at); }
  bool raw(void* dst, size_t n) {
    if (n > left_) return false;
    std::memcpy(dst, p_, n);
    p_ += n;
    left_ -= n;
    return true;
  }
  bool view(uint32_t n, const char** at) {
    if (n > left_) return false;
    *at = p_;
    p_ += n;
    left_ -= n;
    return true;
  }
  bool atEnd() const { return left_ == 0; }

 private:
  const char* p_;
  size_t left_;
};

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return ms < 0 ? 0 : int(ms);
}

// Waits for the descriptor; Ok, Timeout or Error.
IoStatus Wait(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    int rc = ::poll(&p, 1, timeoutMs);
    if (rc > 0) return IoStatus::Ok;
    if (rc == 0) return IoStatus::Timeout;
    if (errno != EINTR) return IoStatus::Error;
  }
}

// Reads exactly n bytes before the deadline (no deadline when idle < 0 for
// the first byte only is handled by the caller).
IoStatus ReadFull(int fd, char* dst, size_t n, Clock::time_point deadline) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::recv(fd, dst + got, n - got, MSG_DONTWAIT);
    if (r > 0) {
      got += size_t(r);
      continue;
    }
    if (r == 0) return IoStatus::Closed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return IoStatus::Error;
    IoStatus w = Wait(fd, POLLIN, RemainingMs(deadline));
    if (w != IoStatus::Ok) return w;
  }
  return IoStatus::Ok;
}

}  // namespace

void PutFrameHeader(char* at, FrameType type, uint32_t id, size_t payloadSize) {
  // little-endian, as Writer
  const uint32_t length = uint32_t(payloadSize + 5);
  std::memcpy(at, &length, 4);
  at[4] = char(uint8_t(type));
  std::memcpy(at + 5, &id, 4);
}

QByteArray EncodeFrame(FrameType type, uint32_t id, const QByteArray& payload) {
  QByteArray b(kHeaderSize + payload.size(), Qt::Uninitialized);
  PutFrameHeader(b.data(), type, id, size_t(payload.size()));
  std::memcpy(b.data() + kHeaderSize, payload.constData(), size_t(payload.size()));
  return b;
}

QByteArray EncodeHello(const QByteArray& clientKey) {
  Writer w;
  w.raw(kMagic, 4);
  w.u16(kProtocolVersion);
  w.raw(clientKey.constData(), int(clientKey.size()));
  return w.take();
}

bool DecodeHello(const QByteArray& payload, uint16_t* version, QByteArray* clientKey) {
  Reader r(payload);
  char magic[4];
  clientKey->clear();
  if (!r.raw(magic, 4) || std::memcmp(magic, kMagic, 4) != 0 || !r.u16(version)) return false;
  if (r.atEnd()) return true;
  QByteArray key(32, Qt::Uninitialized);
  if (!r.raw(key.data(), 32) || !r.atEnd()) return false;
  *clientKey = key;
  return true;
}

QByteArray EncodeWelcome(const QByteArray& serverKey, const QByteArray& sealedName) {
  Writer w;
  w.u16(kProtocolVersion);
  w.bytes(serverKey);
  w.bytes(sealedName);
  return w.take();
}

bool DecodeWelcome(const QByteArray& payload, uint16_t* version, QByteArray* serverKey, QByteArray* sealedName) {
  Reader r(payload);
  return r.u16(version) && r.bytes(serverKey) && r.bytes(sealedName) && r.atEnd();
}

QByteArray EncodeText(const QString& text) {
  Writer w;
  w.text(text);
  return w.take();
}

bool DecodeText(const QByteArray& payload, QString* text) {
  return DecodeText(payload.constData(), size_t(payload.size()), text);
}

bool DecodeText(const char* payload, size_t size, QString* text) {
  Reader r(payload, size);
  return r.text(text) && r.atEnd();
}

void AppendRequest(FrameBuffer& out, const Request& q) {
  FrameWriter w(out);
  w.text(q.method);
  w.text(q.name);
  w.text(q.sub);
  w.text(q.params);
  if (q.data.empty())
    w.u32(0);
  else
    w.bytes(encodeValues(q.data));
}

// A payload on its own (tests, tools): assembled as a frame's, copied out.
template <typename T>
QByteArray PayloadOf(const T& x, void (*append)(FrameBuffer&, const T&)) {
  FrameBuffer b;
  b.start();
  append(b, x);
  return b.payload();
}

QByteArray EncodeRequest(const Request& q) { return PayloadOf(q, AppendRequest); }

bool DecodeRequest(const char* payload, size_t size, Request* q, QString* error) {
  Reader r(payload, size);
  uint32_t valuesSize = 0;
  const char* values = nullptr;
  if (!r.textInPlace(&q->method) || !r.textInPlace(&q->name) || !r.textInPlace(&q->sub) ||
      !r.textInPlace(&q->params) || !r.u32(&valuesSize) || !r.view(valuesSize, &values) || !r.atEnd()) {
    *error = QStringLiteral("请求报文格式错误");
    return false;
  }
  q->data.clear();
  if (valuesSize > 0) {
    try {
      q->data = decodeValues(QByteArray::fromRawData(values, qsizetype(valuesSize)));
    } catch (const Error& e) {
      *error = QStringLiteral("请求报文的参数格式错误: %1").arg(e.message());
      return false;
    }
  }
  return true;
}

void ReleaseLargeRoom(Request* q) {
  q->data.clear();
  q->data.shrink_to_fit();
  for (QString* t : {&q->method, &q->name, &q->sub, &q->params})
    if (t->capacity() > kKeptTextRoom) *t = QString();
}

bool CheckRequestPackets(const Request& q, uint32_t maxBody, QString* error) {
  for (const Value& v : q.data) {
    if (v.kind() != Value::Kind::Packet) continue;
    const QByteArray b = v.toBytes();
    // a packet's header: magic, u16 version, u8 flags, u8 0, u32 body length, ...
    if (!isDataPacket(b) || b.size() < 12) continue;
    uint32_t body = 0;
    std::memcpy(&body, b.constData() + 8, 4);
    if (body > maxBody) {
      *error = QStringLiteral("请求中的数据包解压后有 %1 字节，超过了服务器的上限 %2 字节").arg(body).arg(maxBody);
      return false;
    }
  }
  return true;
}

void AppendReply(FrameBuffer& out, const Reply& p) {
  FrameWriter w(out);
  w.i32(p.result);
  w.text(p.text);
  w.bytes(compressPacket(p.packet));  // large packets cross the network compressed
  w.text(p.error);
}

QByteArray EncodeReply(const Reply& p) { return PayloadOf(p, AppendReply); }

bool DecodeReply(const char* payload, size_t size, Reply* p, QString* error) {
  Reader r(payload, size);
  int32_t result = 0;
  if (!r.i32(&result) || !r.text(&p->text) || !r.bytes(&p->packet) || !r.text(&p->error) || !r.atEnd()) {
    *error = QStringLiteral("应答报文格式错误");
    return false;
  }
  p->result = result;
  return true;
}

FrameBuffer::~FrameBuffer() { std::free(p_); }

void FrameBuffer::releaseRoom() {
  if (capacity_ <= kKeptSize) return;
  std::free(p_);
  p_ = nullptr;
  size_ = capacity_ = 0;
}

void FrameBuffer::start() {
  releaseRoom();  // after a large frame
  size_ = 0;
  append(kHeaderSize);
}

char* FrameBuffer::append(size_t n) {
  if (size_ + n > capacity_) {
    const size_t capacity = std::max({size_ + n, capacity_ * 2, size_t(256)});
    char* p = static_cast<char*>(std::realloc(p_, capacity));
    if (!p) throw std::bad_alloc();
    p_ = p;
    capacity_ = capacity;
  }
  char* at = p_ + size_;
  size_ += n;
  return at;
}

IoStatus WriteAll(int fd, const char* p, size_t left, int timeoutMs) {
  Clock::time_point deadline{};  // set at the first wait
  bool waited = false;
  while (left > 0) {
    ssize_t w = ::send(fd, p, left, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w > 0) {
      p += w;
      left -= size_t(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno == EPIPE || errno == ECONNRESET ? IoStatus::Closed : IoStatus::Error;
    if (!waited) {
      deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
      waited = true;
    }
    IoStatus s = Wait(fd, POLLOUT, RemainingMs(deadline));
    if (s != IoStatus::Ok) return s;
  }
  return IoStatus::Ok;
}

FrameReader::~FrameReader() { std::free(large_); }

FrameReader::FrameReader(int fd) : fd_(fd), buf_(new char[kBufferSize]) {
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  timeval none{};
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
}

IoStatus FrameReader::fill(int waitMs) {
  if (begin_ > 0) {  // the unread rest to the front
    std::memmove(buf_.get(), buf_.get() + begin_, buffered());
    end_ -= begin_;
    begin_ = 0;
  }
  const int wait = waitMs < 0 ? 0 : waitMs;  // 0: no time-out
  // a time-out a little longer than asked is kept (one that runs down, as a
  // login's, would otherwise be set again before every frame)
  const bool kept = wait == receiveTimeoutMs_ ||
                    (wait > 0 && receiveTimeoutMs_ >= wait && receiveTimeoutMs_ - wait <= wait / 32);
  if (waitMs != 0 && !kept) {
    timeval tv{wait / 1000, (wait % 1000) * 1000};
    if (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return IoStatus::Error;
    receiveTimeoutMs_ = wait;
  }
  for (;;) {
    const ssize_t r = ::recv(fd_, buf_.get() + end_, kBufferSize - end_, waitMs == 0 ? MSG_DONTWAIT : 0);
    if (r > 0) {
      end_ += size_t(r);
      return IoStatus::Ok;
    }
    if (r == 0) return IoStatus::Closed;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return IoStatus::Timeout;
    return errno == ECONNRESET ? IoStatus::Closed : IoStatus::Error;
  }
}

IoStatus FrameReader::read(FrameView* frame, int idleTimeoutMs, int timeoutMs, uint32_t maxFrame,
                           const std::function<bool(uint32_t)>& reserve) {
  releaseRoom();
  // the first bytes may take as long as the peer idles, the rest of the
  // frame gets timeoutMs
  IoStatus s = buffered() == 0 ? fill(idleTimeoutMs) : IoStatus::Ok;
  if (s != IoStatus::Ok) return s;
  // the rest's deadline, set when the first read did not bring the whole
  // frame (most small frames come whole)
  Clock::time_point deadline{};
  bool timed = false;
  auto startDeadline = [&] {
    if (timed) return;
    deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    timed = true;
  };
  auto fillBefore = [&] {
    startDeadline();
    return fill(std::max(1, RemainingMs(deadline)));
  };
  while (s == IoStatus::Ok && buffered() < 4) s = fillBefore();
  if (s != IoStatus::Ok) return s;
  uint32_t length;
  std::memcpy(&length, buf_.get() + begin_, 4);
  if (length > maxFrame) return IoStatus::TooLarge;
  if (length < 5) return IoStatus::Garbled;
  while (s == IoStatus::Ok && buffered() < size_t(kHeaderSize)) s = fillBefore();
  if (s != IoStatus::Ok) return s;
  const char* header = buf_.get() + begin_;
  const uint8_t type = uint8_t(header[4]);
  if (type < uint8_t(FrameType::Hello) || type > uint8_t(FrameType::Error)) return IoStatus::Garbled;
  frame->type = FrameType(type);
  std::memcpy(&frame->id, header + 5, 4);
  begin_ += kHeaderSize;
  const size_t want = length - 5;
  frame->size = want;
  if (want <= kBufferSize) {  // the payload whole in the buffer
    while (s == IoStatus::Ok && buffered() < want) s = fillBefore();
    if (s != IoStatus::Ok) return s;
    frame->data = buf_.get() + begin_;
    begin_ += want;
    return IoStatus::Ok;
  }
  // what came with the header, then the rest straight into room grown as
  // the bytes arrive, so that a length alone takes little; each growth is
  // reserved when it is made, and reserved room grows by at most 1 MiB
  // ahead of the bytes
  constexpr size_t kStep = size_t(1) << 20;
  size_t got = std::min(want, buffered());
  auto room = [&](size_t n) {
    if (n <= largeCapacity_) return true;
    const size_t grown = largeCapacity_ < kStep || !reserve ? largeCapacity_ * 2 : largeCapacity_ + kStep;
    const size_t capacity = std::min(want, std::max({n, grown, kBufferSize * 4}));
    if (reserve && !reserve(uint32_t(capacity - largeCapacity_))) return false;
    char* p = static_cast<char*>(std::realloc(large_, capacity));
    if (!p) return false;
    large_ = p;
    largeCapacity_ = capacity;
    return true;
  };
  startDeadline();
  if (!room(got)) return IoStatus::NoMemory;
  if (got > 0) std::memcpy(large_, buf_.get() + begin_, got);
  begin_ += got;
  while (got < want) {
    // the room is full: grown once more bytes are there
    if (got >= largeCapacity_ && (s = Wait(fd_, POLLIN, RemainingMs(deadline))) != IoStatus::Ok) return s;
    if (!room(got + 1)) return IoStatus::NoMemory;
    const size_t chunk = std::min(want, largeCapacity_) - got;
    s = ReadFull(fd_, large_ + got, chunk, deadline);
    if (s != IoStatus::Ok) return s;
    got += chunk;
  }
  frame->data = large_;
  return IoStatus::Ok;
}

void FrameReader::releaseRoom() {
  if (largeCapacity_ <= FrameBuffer::kKeptSize) return;
  std::free(large_);
  large_ = nullptr;
  largeCapacity_ = 0;
}

IoStatus FrameReader::read(Frame* frame, int idleTimeoutMs, int timeoutMs, uint32_t maxFrame,
                           const std::function<bool(uint32_t)>& reserve) {
  FrameView v;
  const IoStatus s = read(&v, idleTimeoutMs, timeoutMs, maxFrame, reserve);
  if (s != IoStatus::Ok) return s;
  frame->type = v.type;
  frame->id = v.id;
  frame->payload = QByteArray(v.data, qsizetype(v.size));
  return s;
}

QString IoStatusText(IoStatus s) {
  switch (s) {
    case IoStatus::Ok: return {};
    case IoStatus::Closed: return QStringLiteral("连接已被对方关闭");
    case IoStatus::Timeout: return QStringLiteral("网络通讯超时");
    case IoStatus::Error: return QStringLiteral("网络通讯出错");
    case IoStatus::TooLarge: return QStringLiteral("报文长度超过上限");
    case IoStatus::Garbled: return QStringLiteral("报文格式错误");
    case IoStatus::NoMemory: return QStringLiteral("应用服务器正在接收的数据量已达上限");
  }
  return {};
}

}  // namespace tovrin::link
