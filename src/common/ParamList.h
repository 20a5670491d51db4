#pragma once
// The name=value parameter list that every page keeps and every stored
// procedure call sends, and the ';'-joined filter strings (";id=5;issub=1")
// that travel inside its values.
//
// Escaping: text a user typed (quick-find text, codes, summaries, notes) may
// hold ';', '=', '%' or line breaks, which would inject keys. Such values go
// through escapeValue() when they are put into a list line or a filter
// string, and come back through unescapeValue(). The rule is percent-style:
// '%' -> "%25", ';' -> "%3B", '=' -> "%3D", CR -> "%0D", LF -> "%0A". A value
// without those characters is unchanged, so ids, dates and numbers travel as
// they are. The stand-in server decodes with the same function.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace tovrin {

QString escapeValue(const QString& raw);
QString unescapeValue(const QString& escaped);

class ParamList {
 public:
  ParamList() = default;
  explicit ParamList(const QString& text) { setText(text); }

  // Lines joined by "\r\n"; setText accepts \r\n, \n or \r.
  QString text() const;
  void setText(const QString& text);

  // Lookup ignores case; the first line with the name wins.
  bool contains(const QString& name) const;
  QString value(const QString& name, const QString& def = QString()) const;
  // Replaces the value of an existing name in place, else appends. Setting
  // an empty text removes the line, as in any name=value list (a form that
  // collects an empty editor sends no key for it).
  void setValue(const QString& name, const QString& value);
  void setValue(const QString& name, qint64 value);
  void setValue(const QString& name, int value) { setValue(name, qint64(value)); }
  void setValue(const QString& name, double value);  // C locale, shortest exact text
  void remove(const QString& name);
  void clear();

  // Values put in or read through the escaping rule above.
  void setEscaped(const QString& name, const QString& raw) { setValue(name, escapeValue(raw)); }
  QString escaped(const QString& name) const { return unescapeValue(value(name)); }

  int count() const { return int(lines_.size()); }
  QString name(int i) const;
  QString valueAt(int i) const;
  const QStringList& lines() const { return lines_; }
  void addLine(const QString& line) { lines_.append(line); }

  // Copies every line of other into this list by setValue.
  void merge(const ParamList& other);

 private:
  QStringList lines_;
};

// ";k=v" filter strings.
class FilterString {
 public:
  FilterString() = default;
  explicit FilterString(const QString& text);

  // Appends ";name=value" (value as given: escape typed text with add()).
  FilterString& addRaw(const QString& name, const QString& value);
  // Appends ";name=" + escapeValue(value).
  FilterString& add(const QString& name, const QString& value);
  FilterString& add(const QString& name, qint64 value);

  QString text() const { return text_; }
  // The last occurrence of the name wins (ignoring case); unescaped.
  QString value(const QString& name, const QString& def = QString()) const;
  bool contains(const QString& name) const;
  // All pairs in order, unescaped.
  std::vector<std::pair<QString, QString>> pairs() const;

 private:
  QString text_;
};

}  // namespace tovrin
