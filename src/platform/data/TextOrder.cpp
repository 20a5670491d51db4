#include "platform/data/TextOrder.h"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace tovrin::data {

namespace {

// One entry per BMP code unit, built once from the GBK converter.
std::vector<uint16_t> buildWeights() {
  std::vector<uint16_t> w(65536, 0xFFFF);
  for (int c = 0; c < 0x80; ++c) w[c] = uint16_t(c << 8);
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open("GBK", &err);
  if (U_FAILURE(err) || !cnv) return w;  // without the converter: code point order above ASCII
  ucnv_setFromUCallBack(cnv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  for (int c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;  // surrogates: not GBK
    UChar u = UChar(c);
    char out[8];
    err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(cnv, out, sizeof out, &u, 1, &err);
    if (U_SUCCESS(err) && n == 2 && uint8_t(out[0]) >= 0x81) {
      w[c] = uint16_t((uint8_t(out[0]) << 8) | uint8_t(out[1]));
      if (w[c] == 0xFFFF) w[c] = 0xFFFE;
    } else if (U_SUCCESS(err) && n == 1 && uint8_t(out[0]) >= 0x80) {
      w[c] = uint16_t(uint8_t(out[0]) << 8);  // the euro sign's single byte 0x80
    }
  }
  ucnv_close(cnv);
  return w;
}

const uint16_t* weights() {
  static const std::vector<uint16_t> table = buildWeights();
  return table.data();
}

}  // namespace

uint16_t textWeight(char16_t c) { return weights()[c]; }

int compareText(QStringView a, QStringView b) {
  const uint16_t* w = weights();
  const qsizetype n = a.size() < b.size() ? a.size() : b.size();
  const char16_t* pa = a.utf16();
  const char16_t* pb = b.utf16();
  int tie = 0;
  for (qsizetype i = 0; i < n; ++i) {
    char16_t ca = pa[i], cb = pb[i];
    if (ca == cb) continue;
    uint16_t wa = w[ca], wb = w[cb];
    if (wa != wb) return wa < wb ? -1 : 1;
    if (tie == 0) tie = ca < cb ? -1 : 1;  // both outside GBK
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return tie;
}

bool equalsNoCase(QStringView a, QStringView b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace tovrin::data
