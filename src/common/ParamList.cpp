#include "common/ParamList.h"

#include "common/SqlText.h"

namespace tovrin {

QString escapeValue(const QString& raw) {
  QString out;
  out.reserve(raw.size());
  for (QChar c : raw) {
    switch (c.unicode()) {
      case '%': out += QLatin1String("%25"); break;
      case ';': out += QLatin1String("%3B"); break;
      case '=': out += QLatin1String("%3D"); break;
      case '\r': out += QLatin1String("%0D"); break;
      case '\n': out += QLatin1String("%0A"); break;
      default: out += c;
    }
  }
  return out;
}

static int hexDigit(QChar c) {
  ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// Decodes only the five sequences escapeValue() writes; any other '%' (a value
// that was never escaped, such as "50%") stays as it is.
QString unescapeValue(const QString& escaped) {
  if (!escaped.contains(QLatin1Char('%'))) return escaped;
  QString out;
  out.reserve(escaped.size());
  for (qsizetype i = 0; i < escaped.size(); ++i) {
    QChar c = escaped[i];
    if (c == QLatin1Char('%') && i + 2 < escaped.size()) {
      int hi = hexDigit(escaped[i + 1]);
      int lo = hexDigit(escaped[i + 2]);
      if (hi >= 0 && lo >= 0) {
        int code = hi * 16 + lo;
        if (code == '%' || code == ';' || code == '=' || code == '\r' || code == '\n') {
          out += QChar(code);
          i += 2;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

// ---- ParamList ----

static QString lineName(const QString& line) {
  qsizetype p = line.indexOf(QLatin1Char('='));
  return p < 0 ? QString() : line.left(p);
}

static qsizetype findName(const QStringList& lines, const QString& name) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& l = lines[i];
    qsizetype p = l.indexOf(QLatin1Char('='));
    if (p == name.size() && QStringView(l).left(p).compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString ParamList::text() const { return lines_.join(QLatin1String("\r\n")); }

void ParamList::setText(const QString& text) {
  lines_.clear();
  if (text.isEmpty()) return;
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  lines_ = t.split(QLatin1Char('\n'));
  // A final line break ends the last line; it does not start an empty one.
  if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
}

bool ParamList::contains(const QString& name) const { return findName(lines_, name) >= 0; }

QString ParamList::value(const QString& name, const QString& def) const {
  qsizetype i = findName(lines_, name);
  if (i < 0) return def;
  const QString& l = lines_[i];
  return l.mid(name.size() + 1);
}

void ParamList::setValue(const QString& name, const QString& value) {
  qsizetype i = findName(lines_, name);
  if (value.isEmpty()) {
    if (i >= 0) lines_.removeAt(i);
    return;
  }
  if (i >= 0)  // the line keeps its place and its own spelling of the name
    lines_[i] = lines_[i].left(name.size() + 1) + value;
  else
    lines_.append(name + QLatin1Char('=') + value);
}

void ParamList::setValue(const QString& name, qint64 value) { setValue(name, QString::number(value)); }

void ParamList::setValue(const QString& name, double value) { setValue(name, SqlNum(value)); }

void ParamList::remove(const QString& name) {
  qsizetype i = findName(lines_, name);
  if (i >= 0) lines_.removeAt(i);
}

void ParamList::clear() { lines_.clear(); }

QString ParamList::name(int i) const { return lineName(lines_.value(i)); }

QString ParamList::valueAt(int i) const {
  const QString l = lines_.value(i);
  qsizetype p = l.indexOf(QLatin1Char('='));
  return p < 0 ? QString() : l.mid(p + 1);
}

void ParamList::merge(const ParamList& other) {
  for (const QString& l : other.lines_) {
    qsizetype p = l.indexOf(QLatin1Char('='));
    if (p <= 0) continue;
    setValue(l.left(p), l.mid(p + 1));
  }
}

// ---- FilterString ----

FilterString::FilterString(const QString& text) : text_(text) {}

FilterString& FilterString::addRaw(const QString& name, const QString& value) {
  text_ += QLatin1Char(';') + name + QLatin1Char('=') + value;
  return *this;
}

FilterString& FilterString::add(const QString& name, const QString& value) {
  return addRaw(name, escapeValue(value));
}

FilterString& FilterString::add(const QString& name, qint64 value) {
  return addRaw(name, QString::number(value));
}

std::vector<std::pair<QString, QString>> FilterString::pairs() const {
  std::vector<std::pair<QString, QString>> out;
  const QStringList parts = text_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    qsizetype p = part.indexOf(QLatin1Char('='));
    if (p < 0)
      out.emplace_back(part, QString());
    else
      out.emplace_back(part.left(p), unescapeValue(part.mid(p + 1)));
  }
  return out;
}

QString FilterString::value(const QString& name, const QString& def) const {
  QString result = def;
  for (auto& [k, v] : pairs())
    if (k.compare(name, Qt::CaseInsensitive) == 0) result = v;
  return result;
}

bool FilterString::contains(const QString& name) const {
  for (auto& [k, v] : pairs())
    if (k.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace tovrin
