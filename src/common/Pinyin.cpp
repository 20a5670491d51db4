#include "common/Pinyin.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include <QHash>
#include <memory>
#include <mutex>

namespace tovrin {

namespace {

// The transliterator is costly to build: one for the process, guarded (the
// GUI thread is the only caller in practice).
struct Reader {
  std::mutex lock;
  std::unique_ptr<icu::Transliterator> translit;
  QHash<char32_t, QChar> cache;  // character -> initial ('\0' when none)
  Reader() {
    UErrorCode err = U_ZERO_ERROR;
    translit.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, err));
    if (U_FAILURE(err)) translit.reset();
  }
  QChar initial(char32_t cp) {
    std::lock_guard<std::mutex> g(lock);
    auto it = cache.constFind(cp);
    if (it != cache.cend()) return *it;
    QChar result;
    if (translit) {
      icu::UnicodeString s{UChar32(cp)};
      translit->transliterate(s);
      for (int32_t i = 0; i < s.length(); ++i) {
        UChar c = s.charAt(i);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
          result = QChar(c).toUpper();
          break;
        }
      }
    }
    cache.insert(cp, result);
    return result;
  }
};

Reader& reader() {
  static Reader r;
  return r;
}

}  // namespace

QString GetPinYinLeader(const QString& text) {
  QString out;
  const auto ucs4 = text.toUcs4();
  for (char32_t cp : ucs4) {
    // full-width Latin letters and digits count as their ASCII forms
    if (cp >= 0xFF10 && cp <= 0xFF5A) cp -= 0xFEE0;
    if (cp < 0x80) {
      char c = char(cp);
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += QChar(c).toUpper();
      else if (c >= '0' && c <= '9') out += QChar(c);
      continue;
    }
    UErrorCode err = U_ZERO_ERROR;
    if (uscript_getScript(UChar32(cp), &err) != USCRIPT_HAN) continue;
    QChar ini = reader().initial(cp);
    if (!ini.isNull()) out += ini;
  }
  return out;
}

}  // namespace tovrin
