#include "common/Gbk.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace tovrin {

namespace {

// Every byte sequence ICU cannot read (invalid, incomplete or unassigned)
// becomes one U+FFFD.
void toUReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                    UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  static const UChar replacement = 0xFFFD;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

// One converter per thread; ICU shares the table data between them.
UConverter* converter() {
  thread_local std::unique_ptr<UConverter, ConverterCloser> conv = [] {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open("windows-936", &err);
    if (U_FAILURE(err)) {
      err = U_ZERO_ERROR;
      c = ucnv_open("GBK", &err);
    }
    if (c) {
      UErrorCode e2 = U_ZERO_ERROR;
      ucnv_setSubstChars(c, "?", 1, &e2);
      UErrorCode e3 = U_ZERO_ERROR;
      ucnv_setToUCallBack(c, toUReplacement, nullptr, nullptr, nullptr, &e3);
    }
    return std::unique_ptr<UConverter, ConverterCloser>(c);
  }();
  return conv.get();
}

bool isLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool isTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace

QByteArray toGbk(const QString& text) {
  if (text.isEmpty()) return {};
  UConverter* c = converter();
  if (!c) return text.toLatin1();
  ucnv_resetFromUnicode(c);
  QByteArray out;
  out.resize(qsizetype(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(c))));
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_fromUChars(c, out.data(), int32_t(out.size()),
                              reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &err);
  if (U_FAILURE(err)) return {};
  out.resize(n);
  return out;
}

QString fromGbk(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  UConverter* c = converter();
  if (!c) return QString::fromLatin1(bytes);
  ucnv_resetToUnicode(c);
  QString out;
  out.resize(bytes.size() * 2 + 2);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), bytes.constData(),
                            int32_t(bytes.size()), &err);
  if (U_FAILURE(err)) return {};
  out.resize(n);
  // The code page table gives the lone byte 0xFF a private-use character;
  // it is no GBK character, so it reads as a replacement character too.
  out.replace(QChar(0xF8F5), QChar(0xFFFD));
  return out;
}

qsizetype gbkByteLength(const QString& text) { return toGbk(text).size(); }

QByteArray truncateGbk(const QByteArray& gbk, qsizetype maxBytes) {
  if (maxBytes <= 0) return {};
  if (gbk.size() <= maxBytes) return gbk;
  qsizetype i = 0;
  while (i < gbk.size()) {
    auto b = static_cast<unsigned char>(gbk[i]);
    qsizetype len = (isLead(b) && i + 1 < gbk.size() && isTrail(static_cast<unsigned char>(gbk[i + 1]))) ? 2 : 1;
    if (i + len > maxBytes) break;
    i += len;
  }
  return gbk.left(i);
}

QString truncateToGbkBytes(const QString& text, qsizetype maxBytes) {
  if (maxBytes <= 0) return {};
  qsizetype used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    qsizetype bytes = toGbk(text.mid(i, len)).size();
    if (used + bytes > maxBytes) break;
    used += bytes;
    i += len;
  }
  return text.left(i);
}

QString WrapMbcsText(const QString& text, int width) {
  if (width <= 0) return text;
  const qsizetype total = gbkByteLength(text);
  QString out;
  qsizetype bytes = 0, next = width;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString ch = text.mid(i, n);
    out += ch;
    bytes += gbkByteLength(ch);
    i += n;
    if (bytes + 1 >= next && bytes + 1 < total) {
      out += u'\n';
      while (next <= bytes + 1) next += width;
    }
  }
  return out;
}

}  // namespace tovrin
