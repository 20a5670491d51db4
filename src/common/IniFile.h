#pragma once
// INI files of the program folder (vuro3config.ini, print.ini, SkinCfg.dll,
// the grid layouts in temp/).
//
// - Section and key names compare without regard to case; the first of two
//   equal keys in a section is the one read and written.
// - Stored in GBK with CRLF line ends. Comments, blank lines and lines that
//   are not key=value are kept as they are when the file is written again.
// - Loading is tolerant: a missing file is empty, bytes that are not GBK
//   become U+FFFD, odd lines are kept but not read as keys; nothing fails.
// - Write-through: every write (writeString, eraseSection, deleteKey, ...)
//   saves the whole file at once, atomically (temporary file + rename), so
//   a crash never leaves half a file and the next reader sees the change.
//   For many writes in a row, setAutoSave(false), write, then save().
// - Several objects (and programs) may hold the same file: while an object
//   has no unsaved changes, every read and write first takes the file's
//   current content when it changed on disk, so one object's write-through
//   never drops a key another one wrote. A batch (autoSave off) works on its
//   own copy until save(), which writes that copy whole.
// - Keys and values are kept on one line: line breaks in them are written
//   as blanks; blanks around keys and values are not significant.
#include <QString>
#include <QStringList>
#include <vector>

namespace tovrin {

class IniFile {
 public:
  explicit IniFile(const QString& path);

  const QString& path() const { return path_; }
  // Reads the file again (changes not yet saved are dropped).
  void reload();
  // Unsaved changes (only with autoSave off, or after a failed save).
  bool modified() const { return dirty_; }
  // Writes the file now; false when it could not be written.
  bool save();
  void setAutoSave(bool on) { autoSave_ = on; }
  bool autoSave() const { return autoSave_; }

  QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
  // Decimal or hexadecimal ("$1F", "0x1F"); text that is not a number gives def.
  qint64 readInteger(const QString& section, const QString& key, qint64 def = 0) const;
  // A number (0 false, other true) or "true"/"false"; anything else gives def.
  bool readBool(const QString& section, const QString& key, bool def = false) const;
  // C-locale number text; else def.
  double readFloat(const QString& section, const QString& key, double def = 0) const;

  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInteger(const QString& section, const QString& key, qint64 value);
  void writeBool(const QString& section, const QString& key, bool value);  // "1" / "0"
  void writeFloat(const QString& section, const QString& key, double value);

  bool sectionExists(const QString& section) const;
  bool valueExists(const QString& section, const QString& key) const;
  void eraseSection(const QString& section);
  void deleteKey(const QString& section, const QString& key);
  // Key names of a section in file order.
  QStringList sectionKeys(const QString& section) const;
  // Section names in file order.
  QStringList sections() const;
  // The section's lines as "key=value" in file order.
  QStringList sectionValues(const QString& section) const;

 private:
  struct Line {
    QString key;  // empty for a line that is not key=value
    QString value;
    QString raw;  // comments and odd lines, written back as they came
  };
  struct Section {
    QString name;  // empty for the lines before the first section
    bool header = true;
    std::vector<Line> lines;
  };
  const Section* findSection(const QString& name) const;
  Section* findSection(const QString& name);
  const Line* findLine(const QString& section, const QString& key) const;
  void changed();
  void refresh() const;  // reload when the file changed on disk and nothing is unsaved
  struct Stamp {
    quint64 inode = 0, size = 0;
    qint64 mtimeNs = -1;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const QString& path);
  void load();

  QString path_;
  mutable std::vector<Section> sections_;
  mutable Stamp stamp_;
  bool autoSave_ = true;
  bool dirty_ = false;
};

}  // namespace tovrin
