#include "common/Helpers.h"

#include <QXmlStreamReader>

#include "common/Error.h"

namespace tovrin {

QString PathLevelUp(QString& path) {
  QString p = path;
  if (p.endsWith(QLatin1Char(','))) p.chop(1);
  qsizetype cut = p.lastIndexOf(QLatin1Char(','));
  if (cut < 0) {
    path.clear();
    return QString();
  }
  path = p.left(cut + 1);
  qsizetype prev = cut > 0 ? path.lastIndexOf(QLatin1Char(','), cut - 1) : -1;
  return path.mid(prev + 1, cut - prev - 1);
}

void CheckInput(bool ok, const QString& message) {
  if (!ok) throw Error(message);
}

QString XmlChildText(const QString& xml, const QString& node) {
  QXmlStreamReader r(xml);
  int depth = 0;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      ++depth;
      if (depth == 2 && r.name().compare(node, Qt::CaseInsensitive) == 0)
        return r.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (r.isEndElement()) {
      --depth;
    }
  }
  return QString();
}

}  // namespace tovrin
