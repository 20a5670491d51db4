#pragma once
// Pinyin initials: the search code ("拼音码") of a Chinese name.
#include <QString>

namespace tovrin {

// For each character of the text: a Chinese character gives the upper-case
// first letter of its pinyin reading; Latin letters (also full-width ones)
// pass through in upper case; digits (also full-width) pass through; every
// other character (blanks, punctuation, symbols, characters without a
// reading) is left out, so "华为 P30(黑色)" gives "HWP30HS".
// Words whose characters have several readings take the reading of the
// word (银行 -> YH, 长沙 -> CS, 会计 -> KJ) from a table of the words of
// business master data. An empty text gives an empty text.
QString GetPinYinLeader(const QString& text);
// Builds what the initials are read with (costly, once a process) now, on
// the calling thread: a thread may do it ahead of work that reads many.
void PreparePinyin();
// The same under the name the master-data pages use.
inline QString GetPinyinInitials(const QString& text) { return GetPinYinLeader(text); }

}  // namespace tovrin
