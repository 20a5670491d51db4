#pragma once
// The order of texts in datasets: the byte order of the texts in the GBK code
// page, the order of the database the pages were designed against (ASCII
// first, then the Chinese characters in GBK order, which for the common
// characters is pinyin order). Characters GBK does not hold sort after all
// others, among themselves by code point. The order does not depend on the
// locale of the machine.
#include <QStringView>
#include <cstdint>

namespace tovrin::data {

// The sort weight of one UTF-16 code unit: ASCII c -> c << 8, a GBK character
// -> its two GBK bytes, anything else -> 0xFFFF. Comparing weights unit by
// unit gives exactly the GBK byte order.
uint16_t textWeight(char16_t c);

// <0, 0, >0 like strcmp, in the order above; ties between characters outside
// GBK are broken by code unit.
int compareText(QStringView a, QStringView b);

// Case-insensitive equality and prefix tests (simple case folding).
bool equalsNoCase(QStringView a, QStringView b);

}  // namespace tovrin::data
