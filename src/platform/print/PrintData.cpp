#include "platform/print/PrintData.h"

#include <QRegularExpression>

#include "platform/data/DataSet.h"

namespace tovrin::print {

QString PrintData::variable(const QString& name) const {
  for (const auto& v : variables)
    if (v.first.compare(name, Qt::CaseInsensitive) == 0) return v.second;
  return {};
}

bool PrintData::hasVariable(const QString& name) const {
  for (const auto& v : variables)
    if (v.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

const DetailFormat* PrintData::format(const QString& field) const {
  for (const DetailFormat& f : formats)
    if (f.field.compare(field, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

int PrintData::fieldIndex(const QString& name) const {
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString PrintData::expand(const QString& text) const {
  if (!text.contains(u'{')) return text;
  static const QRegularExpression re(QStringLiteral("\\{([^{}]+)\\}"));
  QString out;
  qsizetype last = 0;
  auto it = re.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    const QString name = m.captured(1);
    out += hasVariable(name) ? variable(name) : m.captured(0);
    last = m.capturedEnd();
  }
  out += text.mid(last);
  return out;
}

static QString cellText(const Value& v) {
  if (v.isNull()) return {};
  if (v.kind() == Value::Kind::DateTime) {
    const QDateTime t = v.toDateTime();
    // a pure date prints without its midnight time
    return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("yyyy-MM-dd"))
                                   : t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
  return v.toString();
}

PrintData FromDataSets(const DataSet* header, const DataSet* detail) {
  PrintData d;
  if (header) {
    const auto& defs = header->fieldDefs();
    const bool hasRow = header->active() && header->recordCount() > 0;
    for (int i = 0; i < int(defs.size()); ++i)
      d.variables.append({defs[i].name, hasRow ? cellText(header->cell(0, i)) : QString()});
  }
  if (detail) {
    PrintTable t = TableOf(QString(), *detail);
    d.fields = std::move(t.fields);
    d.rows = std::move(t.rows);
  }
  return d;
}

PrintTable TableOf(const QString& caption, const DataSet& rows) {
  PrintTable t;
  t.caption = caption;
  for (const auto& f : rows.fieldDefs()) t.fields.append(f.name);
  const int n = rows.active() ? rows.recordCount() : 0;
  t.rows.reserve(n);
  for (int r = 0; r < n; ++r) {
    QStringList row;
    row.reserve(t.fields.size());
    for (int c = 0; c < t.fields.size(); ++c) row.append(cellText(rows.cell(r, c)));
    t.rows.append(row);
  }
  return t;
}

void FillHeader(DataSet& header, const QStringList& lines) {
  header.clear();
  QStringList values;
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    const QString name = line.left(eq).trimmed();
    if (name.isEmpty() || header.fieldIndex(name) >= 0) continue;
    header.addFieldDef(name, FieldType::String, 0);
    values << line.mid(eq + 1);
  }
  header.createDataSet();
  header.append();
  for (int i = 0; i < values.size(); ++i) header.field(i).setValue(values[i]);
  header.post();
}

}  // namespace tovrin::print
