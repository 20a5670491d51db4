#pragma once
// The document number formats as the numbering rules editor shows and stores
// them. A number format (sysDjb.SNFormat) is up to ten parts joined by a
// carriage return: part 1 the prefix (a quoted text constant such as "JH"),
// the odd parts date-time elements or a sequence mask, the even parts
// separators. The numbers themselves are drawn by the server and formatted by
// the page framework (TfrmBase::FormatBillCode over FormatBillNumber); this
// file only splits, joins and samples the formats and composes the editor's
// SQL, quoting every typed part through QuotedStr.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace tovrin::billno {

inline constexpr int kPartCount = 10;

// The sysData rows of the global rules.
inline constexpr int kAutoSNId = 208042000;       // documents are numbered automatically
inline constexpr int kRule1Id = 208042001;        // 0 all documents one sequence, 1 one per type
inline constexpr int kRule2Id = 208042002;        // when a drawn number is used up
inline constexpr int kRule3Id = 208042003;        // 0 per year, 1 per month, 2 per day
inline constexpr int kMachineFirstId = 208042004; // the machine number in front of every number

// What the odd part boxes (1, 3, 5, 7, 9) offer: date-time elements and the
// sequence masks "[00]" .. "[00000]".
const QStringList& FormatElements();
// What the even part boxes (2 .. 10) offer: the quoted texts 年 月 日 上午
// 下午 and "-", "/", ":".
const QStringList& Separators();

// The ten boxes of a stored format: line N-1 into box N, missing lines empty.
// Both "\r" and "\r\n" / "\n" separate parts.
QStringList SplitFormat(const QString& snFormat);
// The ten boxes joined by carriage returns (always ten parts, empty ones
// kept, so the boxes read back in their places).
QString JoinFormat(const QStringList& parts);

// A machine number as it may stand in a format: trimmed, double quotes
// removed (a quote would end the literal and let the rest be read as
// date letters).
QString CleanMachineNumber(const QString& machine);
// The format the sample shows: with the machine number in front (rule four)
// a quoted part holding it and a part "-" come first.
QString SampleFormat(const QStringList& parts, bool machineFirst, const QString& machine);
// The sample number: sequence 1 at the given moment.
QString SampleNumber(const QStringList& parts, bool machineFirst, const QString& machine,
                     const QDateTime& when = QDateTime::currentDateTime());

// The common styles of the page "常用样式".
struct CommonStyle {
  QString caption;
  QStringList parts;  // boxes 2 .. 10 (nine entries)
  bool machineFirst = false;
};
const std::vector<CommonStyle>& CommonStyles();
// The ten boxes of a common style under the given prefix; an index outside
// the list gives the boxes unchanged (prefix in box 1).
QStringList ApplyStyle(int index, const QString& prefix);

// The global rules as stored in sysData.
struct NumberingRules {
  bool autoNumbering = false;
  int rule1 = 0;
  int rule2 = 0;
  int rule3 = 0;
  bool machineFirst = false;
};

// ---- the editor's SQL (the client's dialect; text through QuotedStr, numbers through SqlNum)
// The document types the editor lists, by sysDjb's orderly.
QString TypeListSql();
// The codes of that list (the document types 1 to 73 except 41, 42, 51, 52, 72).
const std::vector<int>& ListedTypes();
QString RulesSql();
QString FormatSql(int typeId);
// The rules and the selected type's format (comment = box 1), auto
// numbering last; statements joined by "\r\n".
QString SaveSql(const NumberingRules& rules, const QStringList& parts, int typeId);
// Every other listed-level type keeps its own prefix (its comment) and takes
// parts 2 .. 10 of this format.
QString ApplyToAllSql(const QStringList& parts, int typeId);
QString ResetCountersSql();

}  // namespace tovrin::billno
