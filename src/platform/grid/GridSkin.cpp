#include "platform/grid/GridSkin.h"

#include "common/AppDir.h"
#include "common/IniFile.h"

namespace tovrin {

QColor ParseSkinColor(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  if (t.startsWith(QLatin1Char('#'))) {
    QColor c = QColor::fromString(t);
    return c.isValid() ? c : QColor();
  }
  bool ok = false;
  qlonglong n = 0;
  if (t.startsWith(QLatin1Char('$'))) n = t.mid(1).toLongLong(&ok, 16);
  else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = t.mid(2).toLongLong(&ok, 16);
  else n = t.toLongLong(&ok, 10);
  if (ok) {
    if (n < 0 || n > 0xFFFFFF) return {};  // system colour codes are not taken
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
  }
  QColor c = QColor::fromString(t);
  return c.isValid() ? c : QColor();
}

QString SkinFilePath() { return AppFile(QStringLiteral("SkinCfg.dll")); }

GridSkin LoadGridSkin(const QString& path) {
  GridSkin s;
  const IniFile ini(path);  // a missing file or a damaged line only loses its colours
  const QString sec = QStringLiteral("SkinDefination");
  auto get = [&](const char* key) { return ParseSkinColor(ini.readString(sec, QString::fromLatin1(key))); };
  s.background = get("GridBackground");
  s.alternateRow = get("GridAlternateRow");
  s.text = get("GridText");
  s.selection = get("GridSelection");
  s.selectionText = get("GridSelectionText");
  s.header = get("GridHeader");
  s.band = get("GridBand");
  s.footer = get("GridFooter");
  s.queryTitle = get("QueryTitleColor");
  s.queryHeader = get("QueryHeaderColor");
  return s;
}

namespace {
GridSkin& skinStore() {
  static GridSkin s = LoadGridSkin(SkinFilePath());
  return s;
}
}  // namespace

const GridSkin& CurrentGridSkin() { return skinStore(); }
void ReloadGridSkin() { skinStore() = LoadGridSkin(SkinFilePath()); }

}  // namespace tovrin
