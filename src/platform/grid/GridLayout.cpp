#include "platform/grid/GridLayout.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <memory>
#include <set>

#include "common/Error.h"
#include "platform/grid/BandedGrid.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "platform/grid/GridIni.h"

namespace tovrin {

namespace {
const QString kMain = QStringLiteral("GridLayout");

GridLayoutStore& store() {
  static GridLayoutStore s;
  return s;
}

QString colSection(int i) { return QStringLiteral("Column") + QString::number(i); }
QString bandSection(int i) { return QStringLiteral("Band") + QString::number(i); }

bool readInt(const GridIni& ini, const QString& sec, const QString& key, int* out) {
  bool found = false;
  const QString v = ini.value(sec, key, QString(), &found);
  if (!found) return false;
  bool ok = false;
  *out = v.toInt(&ok);
  return ok;
}

void checkArgs(BandedGrid* grid, const QString& key) {
  if (!grid || key.trimmed().isEmpty())
    throw Error(QStringLiteral("LoadAutoColWidth: AGridView or AKeyName can not be null"));
}
}  // namespace

QString GridLayoutText(const BandedGrid& grid) {
  GridIni ini;
  const GridModel* m = grid.model();
  ini.setValue(kMain, QStringLiteral("Version"), QStringLiteral("1"));
  ini.setValue(kMain, QStringLiteral("ColumnCount"), QString::number(m->columnCount()));
  ini.setValue(kMain, QStringLiteral("BandCount"), QString::number(m->bandCount()));
  const std::vector<int> order = grid.visualOrder();
  std::vector<int> positionOf(size_t(m->columnCount()), -1);  // column -> its place in the order
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] >= 0 && order[i] < m->columnCount()) positionOf[size_t(order[i])] = int(i);
  for (int b = 0; b < m->bandCount(); ++b) {
    const GridBand& band = m->band(b);
    ini.setValue(bandSection(b), QStringLiteral("Caption"), band.caption);
    ini.setValue(bandSection(b), QStringLiteral("Width"), QString::number(band.width));
    ini.setValue(bandSection(b), QStringLiteral("Visible"), band.visible ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(bandSection(b), QStringLiteral("Position"), QString::number(b));
  }
  for (int c = 0; c < m->columnCount(); ++c) {
    const GridColumn& col = m->column(c);
    const QString sec = colSection(c);
    const int pos = positionOf[size_t(c)] < 0 ? int(order.size()) : positionOf[size_t(c)];
    ini.setValue(sec, QStringLiteral("FieldName"), col.fieldName);
    ini.setValue(sec, QStringLiteral("Caption"), col.caption());
    ini.setValue(sec, QStringLiteral("Position"), QString::number(pos));
    ini.setValue(sec, QStringLiteral("Width"), QString::number(col.width));
    ini.setValue(sec, QStringLiteral("Visible"), col.visible ? QStringLiteral("1") : QStringLiteral("0"));
    ini.setValue(sec, QStringLiteral("Band"), QString::number(col.band));
    ini.setValue(sec, QStringLiteral("Tag"), QString::number(col.tag));
  }
  return ini.toText();
}

namespace {
// A page of the same kind opens with the same layout text again and again:
// the text is parsed once and its parsed form kept (a few dozen layouts).
const GridIni* parsedLayout(const QString& text) {
  thread_local QHash<QString, std::shared_ptr<const GridIni>> parsed;
  if (auto it = parsed.constFind(text); it != parsed.constEnd()) return it.value().get();
  auto ini = std::make_shared<GridIni>();
  if (text.trimmed().isEmpty() || !ini->parse(text) || !ini->hasSection(kMain)) return nullptr;
  if (parsed.size() >= 64) parsed.clear();
  parsed.insert(text, ini);
  return ini.get();
}
}  // namespace

bool ApplyGridLayoutText(BandedGrid& grid, const QString& text) {
  const GridIni* parsed = parsedLayout(text);
  if (!parsed) return false;
  const GridIni& ini = *parsed;
  GridModel* m = grid.model();
  int count = -1, bands = -1;
  if (!readInt(ini, kMain, QStringLiteral("ColumnCount"), &count) || count != m->columnCount()) return false;
  if (!readInt(ini, kMain, QStringLiteral("BandCount"), &bands)) bands = 0;

  // read and check everything before touching the grid
  // offered: the saver could place the column; one never offered to him
  // (hidden for a right he lacked, Tag -1) says nothing of its layout
  struct Col { int pos, width, band; bool visible, offered; };
  std::vector<Col> cols(static_cast<size_t>(count));
  std::set<int> positions;
  for (int c = 0; c < count; ++c) {
    const QString sec = colSection(c);
    if (ini.value(sec, QStringLiteral("FieldName")).compare(m->column(c).fieldName, Qt::CaseInsensitive) != 0)
      return false;
    Col& col = cols[size_t(c)];
    int vis = 0;
    if (!readInt(ini, sec, QStringLiteral("Position"), &col.pos) || !readInt(ini, sec, QStringLiteral("Width"), &col.width) ||
        !readInt(ini, sec, QStringLiteral("Visible"), &vis))
      return false;
    if (!readInt(ini, sec, QStringLiteral("Band"), &col.band)) col.band = m->column(c).band;
    if (col.pos < 0 || col.pos >= count || col.width < 0 || col.width > 10000 || (vis != 0 && vis != 1)) return false;
    if (col.band < 0 || col.band >= std::max(1, m->bandCount())) col.band = m->column(c).band;
    col.visible = vis == 1;
    int savedTag = 0;
    col.offered = !readInt(ini, sec, QStringLiteral("Tag"), &savedTag) || savedTag != -1;
    positions.insert(col.pos);
  }
  if (int(positions.size()) != count) return false;  // not a permutation

  grid.beginUpdate();
  for (int b = 0; b < std::min(bands, m->bandCount()); ++b) {
    int w = 0;
    if (readInt(ini, bandSection(b), QStringLiteral("Width"), &w) && w > 0) m->band(b).width = w;
  }
  std::vector<int> order(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) {
    order[size_t(cols[size_t(c)].pos)] = c;
    GridColumn& col = m->column(c);
    if (col.tag == -1 || !cols[size_t(c)].offered) continue;  // never offered: stays as built
    if (cols[size_t(c)].width > 0) col.width = std::max(cols[size_t(c)].width, 8);
    col.band = cols[size_t(c)].band;
    m->setColumnVisible(c, cols[size_t(c)].visible);
  }
  grid.endUpdate();
  grid.setVisualOrder(order);
  return true;
}

QString GridLayoutFile(const QString& key) { return TempFile(key); }

bool LoadAutoColWidth(BandedGrid* grid, const QString& key) {
  checkArgs(grid, key);
  try {
    if (store().load) {
      const QString text = store().load(key);
      if (!text.trimmed().isEmpty() && ApplyGridLayoutText(*grid, text)) return true;
    }
    IniFile file(GridLayoutFile(key));
    if (!file.sectionExists(kMain)) return false;
    return ApplyGridLayoutText(*grid, ReadIniFile(file).toText());
  } catch (const std::exception&) {
    return false;
  }
}

void SaveAutoColWidth(BandedGrid* grid, const QString& key) {
  checkArgs(grid, key);
  try {
    const QString text = GridLayoutText(*grid);
    GridIni ini;
    ini.parse(text);
    IniFile file(GridLayoutFile(key));
    file.setAutoSave(false);
    for (const QString& sec : file.sections()) file.eraseSection(sec);  // no columns of an older layout stay
    CopyToIniFile(ini, file);
    file.save();
    // the store (the server copy) hears only of a layout that changed
    if (store().save && !(store().load && store().load(key) == text)) store().save(key, text);
  } catch (const std::exception&) {
    // a layout that cannot be stored is simply not kept
  }
}

void SetGridLayoutStore(GridLayoutStore s) { store() = std::move(s); }

}  // namespace tovrin
