#include "platform/grid/GridIni.h"

#include "common/IniFile.h"

namespace tovrin {

bool GridIni::parse(const QString& text) {
  sections_.clear();
  index_.clear();
  int cur = -1;
  bool ok = true;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (QString line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      if (!line.endsWith(QLatin1Char(']'))) {
        ok = false;
        continue;
      }
      Section& s = findOrAdd(line.mid(1, line.size() - 2).trimmed());
      cur = int(&s - sections_.data());
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || cur < 0) {
      ok = false;
      continue;
    }
    setValue(sections_[size_t(cur)].name, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return ok;
}

QString GridIni::toText() const {
  QString out;
  for (const Section& s : sections_) {
    out += QLatin1Char('[') + s.name + QStringLiteral("]\n");
    for (const auto& [k, v] : s.entries) out += k + QLatin1Char('=') + v + QLatin1Char('\n');
    out += QLatin1Char('\n');
  }
  return out;
}

GridIni::Section* GridIni::find(const QString& section) {
  const auto it = index_.constFind(section.toLower());
  return it == index_.constEnd() ? nullptr : &sections_[size_t(*it)];
}

const GridIni::Section* GridIni::find(const QString& section) const {
  const auto it = index_.constFind(section.toLower());
  return it == index_.constEnd() ? nullptr : &sections_[size_t(*it)];
}

GridIni::Section& GridIni::findOrAdd(const QString& section) {
  if (Section* s = find(section)) return *s;
  index_.insert(section.toLower(), int(sections_.size()));
  sections_.push_back(Section{section, {}, {}});
  return sections_.back();
}

bool GridIni::hasSection(const QString& section) const { return find(section) != nullptr; }

QString GridIni::value(const QString& section, const QString& key, const QString& def, bool* found) const {
  if (found) *found = false;
  const Section* s = find(section);
  if (!s) return def;
  const auto it = s->keyIndex.constFind(key.toLower());
  if (it == s->keyIndex.constEnd()) return def;
  if (found) *found = true;
  return s->entries[size_t(*it)].second;
}

void GridIni::setValue(const QString& section, const QString& key, const QString& value) {
  Section& s = findOrAdd(section);
  QString clean = value;
  clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  const QString lower = key.toLower();
  const auto it = s.keyIndex.constFind(lower);
  if (it != s.keyIndex.constEnd()) {
    s.entries[size_t(*it)].second = clean;
    return;
  }
  s.keyIndex.insert(lower, int(s.entries.size()));
  s.entries.emplace_back(key, clean);
}

QStringList GridIni::keys(const QString& section) const {
  QStringList l;
  if (const Section* s = find(section))
    for (const auto& e : s->entries) l << e.first;
  return l;
}

QStringList GridIni::sections() const {
  QStringList l;
  for (const Section& s : sections_) l << s.name;
  return l;
}

void CopyToIniFile(const GridIni& from, IniFile& to) {
  const bool autoSave = to.autoSave();
  to.setAutoSave(false);
  for (const QString& sec : from.sections()) {
    to.eraseSection(sec);
    for (const QString& key : from.keys(sec)) to.writeString(sec, key, from.value(sec, key));
  }
  to.setAutoSave(autoSave);
}

GridIni ReadIniFile(const IniFile& from) {
  GridIni ini;
  for (const QString& sec : from.sections())
    for (const QString& key : from.sectionKeys(sec)) ini.setValue(sec, key, from.readString(sec, key));
  return ini;
}

}  // namespace tovrin
