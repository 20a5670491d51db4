#include "platform/grid/CaptionTags.h"

#include <QRegularExpression>

#include "common/Gbk.h"
#include <QStringList>

namespace tovrin {

CaptionTags ParseCaptionTags(const QString& tagged) {
  CaptionTags t;
  if (!tagged.startsWith(QLatin1Char('['))) {
    t.caption = tagged;
    return t;
  }
  const int close = tagged.indexOf(QLatin1Char(']'));
  if (close < 0) {  // no closing bracket: an ordinary caption
    t.caption = tagged;
    return t;
  }
  t.hasPrefix = true;
  t.caption = tagged.mid(close + 1);
  const QString body = tagged.mid(1, close - 1);
  static const QRegularExpression separators(QStringLiteral("[%&]"));
  QStringList tokens;
  for (const QString& tok : body.split(separators, Qt::SkipEmptyParts)) tokens << tok.trimmed();
  auto has = [&](const char* name) {
    for (const QString& tok : tokens)
      if (tok.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  // number kind: the first of R, M, Q, P, D, T
  static const struct { const char* tok; NumberKind kind; } kinds[] = {
      {"R", NumberKind::Percent}, {"M", NumberKind::Money},    {"Q", NumberKind::Quantity},
      {"P", NumberKind::Price},   {"D", NumberKind::Discount}, {"T", NumberKind::Tax}};
  for (const auto& k : kinds) {
    if (has(k.tok)) {
      t.number = k.kind;
      break;
    }
  }
  if (has("SUM")) t.footer = FooterKind::Sum;
  else if (has("CNT")) t.footer = FooterKind::Count;
  else if (has("MAX")) t.footer = FooterKind::Max;
  else if (has("MIN")) t.footer = FooterKind::Min;
  else if (has("AVG")) t.footer = FooterKind::Average;
  t.checkBox = has("CHK");
  t.button = has("SET");
  t.date = has("DATA");
  t.hiddenAtStart = has("F");
  // masked for operators without the cost right whatever the number kind:
  // "[%Cost%]最近折后进价" is as much a cost figure as "[%P%Cost%]单价"
  t.cost = has("Cost");
  return t;
}

int MinColumnWidth(const QString& caption) { return 10 * int(gbkByteLength(caption)); }

}  // namespace tovrin
