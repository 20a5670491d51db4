#pragma once
// INI text in memory: the grid layout text that a page may keep on the
// server as well as in temp/. Sections and keys compare without regard to
// case, the order of writing is kept; both are found through hash indexes,
// so reading a layout of many columns stays linear in its size. Lines that are neither "[section]", "key=value",
// blank nor a ";" comment make the text malformed.
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tovrin {

class IniFile;

class GridIni {
 public:
  // False when the text has a malformed line (the content read so far stays).
  bool parse(const QString& text);
  QString toText() const;

  bool hasSection(const QString& section) const;
  QString value(const QString& section, const QString& key, const QString& def = QString(), bool* found = nullptr) const;
  void setValue(const QString& section, const QString& key, const QString& value);
  QStringList keys(const QString& section) const;
  QStringList sections() const;

 private:
  struct Section {
    QString name;
    std::vector<std::pair<QString, QString>> entries;
    QHash<QString, int> keyIndex;  // lower-case key -> entry
  };
  Section* find(const QString& section);
  const Section* find(const QString& section) const;
  Section& findOrAdd(const QString& section);
  std::vector<Section> sections_;
  QHash<QString, int> index_;  // lower-case name -> section
};

// Copies between the text form and an INI file of the program folder.
void CopyToIniFile(const GridIni& from, IniFile& to);  // replaces the sections it holds
GridIni ReadIniFile(const IniFile& from);

}  // namespace tovrin
