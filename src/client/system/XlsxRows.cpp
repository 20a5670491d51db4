#include "client/system/XlsxRows.h"

#include <QFile>
#include <QXmlStreamReader>

#include "common/ZipArchive.h"

namespace tovrin::sysadmin {

namespace {

// "B12" -> 2 (0 when the reference has no column letters or is too wide)
int ColumnOf(QStringView ref) {
  int col = 0;
  for (QChar c : ref) {
    if (c >= u'A' && c <= u'Z') col = col * 26 + (c.unicode() - 'A' + 1);
    else if (c >= u'a' && c <= u'z') col = col * 26 + (c.unicode() - 'a' + 1);
    else break;
    if (col > 16384) return 0;
  }
  return col;
}

// the text of every <t> inside each <si>
std::optional<QStringList> SharedStrings(const QByteArray& xml) {
  QStringList out;
  QXmlStreamReader r(xml);
  QString cur;
  bool inSi = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      if (r.name() == QLatin1String("si")) {
        inSi = true;
        cur.clear();
      } else if (inSi && r.name() == QLatin1String("t")) {
        cur += r.readElementText(QXmlStreamReader::IncludeChildElements);
      } else if (!inSi && r.name() == QLatin1String("rPh")) {
        r.skipCurrentElement();
      }
    } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
      inSi = false;
      out << cur;
    }
  }
  if (r.hasError()) return std::nullopt;
  return out;
}

// The part of the n-th worksheet (1-based) in the workbook's order: the
// sheet list of xl/workbook.xml through its relations; "sheetN.xml" when
// the workbook names none.
QString SheetPart(const QByteArray& zip, int n, qsizetype maxBytes) {
  const QString fallback = QStringLiteral("xl/worksheets/sheet%1.xml").arg(n);
  const auto book = ZipMember(zip, QStringLiteral("xl/workbook.xml"), maxBytes);
  const auto rels = ZipMember(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), maxBytes);
  if (!book || !rels) return fallback;
  QString id;
  QXmlStreamReader b(*book);
  for (int seen = 0; !b.atEnd();) {
    b.readNext();
    if (b.isStartElement() && b.name() == QLatin1String("sheet") && ++seen == n) {
      for (const QXmlStreamAttribute& a : b.attributes())
        if (a.name() == QLatin1String("id")) id = a.value().toString();
      break;
    }
  }
  if (id.isEmpty()) return fallback;
  QXmlStreamReader r(*rels);
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() && r.name() == QLatin1String("Relationship") &&
        r.attributes().value(QLatin1String("Id")) == id) {
      QString target = r.attributes().value(QLatin1String("Target")).toString();
      if (target.startsWith(u'/')) return target.mid(1);
      return QStringLiteral("xl/") + target;
    }
  }
  return fallback;
}

}  // namespace

std::optional<QByteArray> ZipMember(const QByteArray& zip, const QString& name, qsizetype maxBytes) {
  return tovrin::zip::ReadMember(zip, name.toUtf8(), maxBytes);
}

std::optional<std::vector<QStringList>> ReadXlsxRows(const QString& path, QString* error, const XlsxLimits& limits) {
  auto fail = [error](const QString& why) -> std::optional<std::vector<QStringList>> {
    if (error) *error = why;
    return std::nullopt;
  };
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("无法打开文件：") + path);
  if (f.size() > limits.maxFileBytes) return fail(QStringLiteral("文件太大：") + path);
  const QByteArray zip = f.readAll();
  const QString bad = QStringLiteral("不是有效的Excel(xlsx)文件：") + path;
  QStringList shared;
  if (auto ss = ZipMember(zip, QStringLiteral("xl/sharedStrings.xml"), limits.maxPartBytes)) {
    auto list = SharedStrings(*ss);
    if (!list) return fail(bad);
    shared = *list;
  }
  auto sheet = ZipMember(zip, SheetPart(zip, std::max(1, limits.sheet), limits.maxPartBytes), limits.maxPartBytes);
  if (!sheet) return fail(bad);

  std::vector<QStringList> rows;
  QXmlStreamReader r(*sheet);
  int rowNo = 0, col = 0;
  QString type;
  bool inRow = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      if (r.name() == QLatin1String("row")) {
        const int given = r.attributes().value(QLatin1String("r")).toInt();
        rowNo = given > 0 ? given : rowNo + 1;
        if (rowNo > limits.maxRows) break;
        inRow = true;
        col = 0;
      } else if (inRow && r.name() == QLatin1String("c")) {
        const int given = ColumnOf(r.attributes().value(QLatin1String("r")));
        col = given > 0 ? given : col + 1;
        type = r.attributes().value(QLatin1String("t")).toString();
      } else if (inRow && (r.name() == QLatin1String("v") || r.name() == QLatin1String("is"))) {
        QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        if (r.hasError()) break;
        if (type == QLatin1String("s")) {
          bool ok = false;
          const int i = text.toInt(&ok);
          if (!ok || i < 0 || i >= shared.size()) return fail(bad);
          text = shared[i];
        } else if (type == QLatin1String("b")) {
          text = text == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        }
        if (col >= 1 && col <= limits.columns) {
          if (rows.size() < size_t(rowNo)) rows.resize(size_t(rowNo), QStringList());
          QStringList& cells = rows[size_t(rowNo - 1)];
          while (cells.size() < limits.columns) cells << QString();
          cells[col - 1] = text;
        }
      }
    } else if (r.isEndElement() && r.name() == QLatin1String("row")) {
      inRow = false;
    }
  }
  if (r.hasError()) return fail(bad);
  for (QStringList& cells : rows)
    while (cells.size() < limits.columns) cells << QString();
  return rows;
}

}  // namespace tovrin::sysadmin
