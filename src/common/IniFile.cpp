#include "common/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSaveFile>

#include <sys/stat.h>

#include <iterator>
#include <utility>

#include "common/Gbk.h"
#include "common/Numbers.h"

namespace tovrin {

namespace {

QString oneLine(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) { reload(); }

IniFile::Stamp IniFile::stampOf(const QString& path) {
  struct stat st{};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return Stamp{quint64(st.st_ino), quint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void IniFile::refresh() const {
  if (dirty_) return;
  if (stampOf(path_) == stamp_) return;
  const_cast<IniFile*>(this)->load();
}

void IniFile::reload() {
  dirty_ = false;
  load();
}

void IniFile::load() {
  stamp_ = stampOf(path_);
  sections_.clear();
  sections_.push_back(Section{QString(), false, {}});
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) return;
  QByteArray bytes = f.readAll();
  QString text;
  if (bytes.startsWith("\xEF\xBB\xBF"))
    text = QString::fromUtf8(bytes.mid(3));  // a file saved by an editor as UTF-8
  else
    text = fromGbk(bytes);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (const QString& raw : lines) {
    QString t = raw.trimmed();
    // "[name]", also with a comment after the bracket
    qsizetype close = t.indexOf(QLatin1Char(']'));
    if (t.startsWith(QLatin1Char('[')) && close > 0) {
      sections_.push_back(Section{t.mid(1, close - 1).trimmed(), true, {}});
      continue;
    }
    Line line;
    qsizetype eq = t.indexOf(QLatin1Char('='));
    if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')) && eq > 0 &&
        !t.contains(QChar(0))) {
      line.key = t.left(eq).trimmed();
      line.value = t.mid(eq + 1).trimmed();
    }
    if (line.key.isEmpty()) line.raw = raw;
    sections_.back().lines.push_back(line);
  }
}

bool IniFile::save() {
  QString out;
  for (const Section& s : sections_) {
    if (s.header) out += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
    for (const Line& l : s.lines) {
      if (l.key.isEmpty())
        out += l.raw;
      else
        out += l.key + QLatin1Char('=') + l.value;
      out += QLatin1String("\r\n");
    }
  }
  QFileInfo fi(path_);
  QDir().mkpath(fi.absolutePath());
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes = toGbk(out);
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  if (!f.commit()) return false;
  dirty_ = false;
  stamp_ = stampOf(path_);
  return true;
}

void IniFile::changed() {
  dirty_ = true;
  if (autoSave_) save();
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
  for (const Section& s : sections_)
    if (s.header && sameName(s.name, name)) return &s;
  return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
  return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findLine(const QString& section, const QString& key) const {
  const Section* s = findSection(section);
  if (!s) return nullptr;
  QString k = key.trimmed();
  for (const Line& l : s->lines)
    if (!l.key.isEmpty() && sameName(l.key, k)) return &l;
  return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
  refresh();
  const Line* l = findLine(section, key);
  return l ? l->value : def;
}

qint64 IniFile::readInteger(const QString& section, const QString& key, qint64 def) const {
  refresh();
  const Line* l = findLine(section, key);
  return l ? StrToIntDef(l->value, def) : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
  refresh();
  const Line* l = findLine(section, key);
  if (!l) return def;
  if (sameName(l->value, QStringLiteral("true"))) return true;
  if (sameName(l->value, QStringLiteral("false"))) return false;
  qint64 n = StrToIntDef(l->value, def ? 1 : 0);
  return n != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
  refresh();
  const Line* l = findLine(section, key);
  return l ? StrToFloatDef(l->value, def) : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  refresh();
  QString sec = oneLine(section).trimmed();
  QString k = oneLine(key).trimmed();
  k.replace(QLatin1Char('='), QLatin1Char(' '));
  if (k.isEmpty()) return;
  QString v = oneLine(value).trimmed();
  Section* s = findSection(sec);
  if (!s) {
    sections_.push_back(Section{sec, true, {}});
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    if (!l.key.isEmpty() && sameName(l.key, k)) {
      if (l.value == v) return;
      l.value = v;
      changed();
      return;
    }
  }
  // new keys go after the last key of the section (before trailing blanks)
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty() && std::prev(pos)->raw.trimmed().isEmpty()) --pos;
  s->lines.insert(pos, Line{k, v, QString()});
  changed();
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) {
  writeString(section, key, FloatToStr(value));
}

bool IniFile::sectionExists(const QString& section) const {
  refresh();
  return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
  refresh();
  return findLine(section, key) != nullptr;
}

void IniFile::eraseSection(const QString& section) {
  refresh();
  bool any = false;
  for (auto it = sections_.begin(); it != sections_.end();) {
    if (it->header && sameName(it->name, section)) {
      it = sections_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  if (any) changed();
}

void IniFile::deleteKey(const QString& section, const QString& key) {
  refresh();
  Section* s = findSection(section);
  if (!s) return;
  QString k = key.trimmed();
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (!it->key.isEmpty() && sameName(it->key, k)) {
      s->lines.erase(it);
      changed();
      return;
    }
  }
}

QStringList IniFile::sectionKeys(const QString& section) const {
  refresh();
  QStringList keys;
  const Section* s = findSection(section);
  if (!s) return keys;
  for (const Line& l : s->lines) {
    if (l.key.isEmpty()) continue;
    bool dup = false;
    for (const QString& k : keys) dup = dup || sameName(k, l.key);
    if (!dup) keys << l.key;
  }
  return keys;
}

QStringList IniFile::sections() const {
  refresh();
  QStringList names;
  for (const Section& s : sections_) {
    if (!s.header) continue;
    bool dup = false;
    for (const QString& n : names) dup = dup || sameName(n, s.name);
    if (!dup) names << s.name;
  }
  return names;
}

QStringList IniFile::sectionValues(const QString& section) const {
  QStringList out;
  for (const QString& k : sectionKeys(section)) out << k + QLatin1Char('=') + readString(section, k);
  return out;
}

}  // namespace tovrin
