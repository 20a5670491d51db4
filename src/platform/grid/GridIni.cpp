#include "platform/grid/GridIni.h"

#include "common/IniFile.h"

namespace tovrin {

bool GridIni::parse(const QString& text) {
  sections_.clear();
  Section* cur = nullptr;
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
      const QString name = line.mid(1, line.size() - 2).trimmed();
      cur = find(name);
      if (!cur) {
        sections_.push_back(Section{name, {}});
        cur = &sections_.back();
      }
      continue;
    }
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || !cur) {
      ok = false;
      continue;
    }
    setValue(cur->name, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    cur = find(cur->name);  // setValue may have grown the vector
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
  for (Section& s : sections_)
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

const GridIni::Section* GridIni::find(const QString& section) const {
  for (const Section& s : sections_)
    if (s.name.compare(section, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

bool GridIni::hasSection(const QString& section) const { return find(section) != nullptr; }

QString GridIni::value(const QString& section, const QString& key, const QString& def, bool* found) const {
  if (found) *found = false;
  const Section* s = find(section);
  if (!s) return def;
  for (const auto& [k, v] : s->entries) {
    if (k.compare(key, Qt::CaseInsensitive) == 0) {
      if (found) *found = true;
      return v;
    }
  }
  return def;
}

void GridIni::setValue(const QString& section, const QString& key, const QString& value) {
  Section* s = find(section);
  if (!s) {
    sections_.push_back(Section{section, {}});
    s = &sections_.back();
  }
  QString clean = value;
  clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  for (auto& [k, v] : s->entries) {
    if (k.compare(key, Qt::CaseInsensitive) == 0) {
      v = clean;
      return;
    }
  }
  s->entries.emplace_back(key, clean);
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
