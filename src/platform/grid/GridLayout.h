#pragma once
// Saved column layouts of the grids: visible columns, their order and widths,
// and the bands' widths and order, as "grid layout text" (INI form). Each key
// (as a rule the page title) has a file <program folder>/temp/<key>.ini; a
// page may also keep the text elsewhere (the server's column configurations)
// through the store hooks.
#include <QString>
#include <functional>

namespace tovrin {

class BandedGrid;

// The layout of a grid as text.
QString GridLayoutText(const BandedGrid& grid);
// Applies a layout text. Nothing changes and false is returned when the text
// is damaged or describes other columns (another count, other field names).
bool ApplyGridLayoutText(BandedGrid& grid, const QString& text);

// File of a key under <program folder>/temp (characters that cannot be in a
// file name become "_").
QString GridLayoutFile(const QString& key);

// Restores the layout saved under the key. Raises
// "LoadAutoColWidth: AGridView or AKeyName can not be null" for a missing grid
// or key; every other failure leaves the built-in layout. True when applied.
bool LoadAutoColWidth(BandedGrid* grid, const QString& key);
// Saves the layout under the key (file, then the store hook); raises the same
// text for a missing grid or key; other failures are ignored.
void SaveAutoColWidth(BandedGrid* grid, const QString& key);

// Optional store behind the files (e.g. the operator's cached column
// configurations, sent to the server by the page framework). The loader asks
// `load` first and falls back to the file; the saver writes the file and
// calls `save` when the text differs from what `load` gives for the key.
struct GridLayoutStore {
  std::function<QString(const QString& key)> load;
  std::function<void(const QString& key, const QString& text)> save;
};
void SetGridLayoutStore(GridLayoutStore store);

}  // namespace tovrin
