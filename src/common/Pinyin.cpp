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

void PreparePinyin() { reader(); }

namespace {

// Words of business master data (banks, places, trades, goods) and page names whose
// characters have several readings: the reading of a character alone would
// give the wrong initial (银 行 -> YX, 长 沙 -> ZS, 排 行 -> PX). Longest match first.
const char* const kPhrases[][2] = {
    // banks and finance
    {"银行", "YH"}, {"分行", "FH"}, {"支行", "ZH"}, {"总行", "ZH"}, {"行长", "HZ"}, {"商行", "SH"},
    {"车行", "CH"}, {"行业", "HY"}, {"会计", "KJ"}, {"财会", "CK"}, {"结算", "JS"}, {"差额", "CE"},
    {"差价", "CJ"}, {"误差", "WC"}, {"出差", "CC"}, {"调账", "TZ"}, {"调价", "TJ"}, {"调拨", "DB"},
    {"调整", "TZ"}, {"单据", "DJ"}, {"账单", "ZD"}, {"折扣", "ZK"}, {"打折", "DZ"}, {"便宜", "PY"},
    {"排行", "PH"},
    // places
    {"长沙", "CS"}, {"长春", "CC"}, {"长江", "CJ"}, {"长城", "CC"}, {"长安", "CA"}, {"长治", "CZ"},
    {"重庆", "CQ"}, {"厦门", "XM"}, {"大厦", "DS"}, {"蚌埠", "BB"}, {"六安", "LA"}, {"乐山", "LS"},
    {"乐清", "YQ"}, {"西藏", "XZ"}, {"朝阳", "CY"}, {"东莞", "DG"}, {"番禺", "PY"}, {"铅山", "YS"},
    {"台州", "TZ"}, {"丽水", "LS"}, {"单县", "SX"}, {"莘县", "SX"}, {"洪洞", "HT"}, {"濮阳", "PY"},
    // goods and trades
    {"空调", "KT"}, {"调料", "TL"}, {"调味", "TW"}, {"重量", "ZL"}, {"称重", "CZ"}, {"人参", "RS"},
    {"薄荷", "BH"}, {"薄膜", "BM"}, {"雪茄", "XJ"}, {"茄子", "QZ"}, {"音乐", "YY"}, {"快乐", "KL"},
    {"头发", "TF"}, {"理发", "LF"}, {"发行", "FX"}, {"银行卡", "YHK"}, {"仓储", "CC"}, {"货柜", "HG"},
    {"曲奇", "QQ"}, {"弹簧", "TH"}, {"子弹", "ZD"}, {"着装", "ZZ"}, {"干燥", "GZ"}, {"干货", "GH"},
};

struct Phrases {
  QHash<QString, QString> initials;
  int longest = 0;
  Phrases() {
    for (const auto& p : kPhrases) {
      const QString word = QString::fromUtf8(p[0]);
      initials.insert(word, QString::fromLatin1(p[1]));
      longest = std::max(longest, int(word.toUcs4().size()));
    }
  }
};

const Phrases& phrases() {
  static const Phrases p;
  return p;
}

}  // namespace

QString GetPinYinLeader(const QString& text) {
  QString out;
  const auto ucs4 = text.toUcs4();
  const Phrases& words = phrases();
  for (qsizetype i = 0; i < ucs4.size(); ++i) {
    // a known word gives its own initials
    bool matched = false;
    for (qsizetype n = std::min<qsizetype>(words.longest, ucs4.size() - i); n >= 2 && !matched; --n) {
      auto it = words.initials.constFind(QString::fromUcs4(ucs4.constData() + i, n));
      if (it == words.initials.cend()) continue;
      out += *it;
      i += n - 1;
      matched = true;
    }
    if (matched) continue;
    char32_t cp = ucs4[i];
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
