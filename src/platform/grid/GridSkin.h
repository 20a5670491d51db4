#pragma once
// The colour scheme of the grids: the INI file "SkinCfg.dll" in the program
// folder, section "SkinDefination". Keys (all optional; a missing or unreadable
// key keeps the default look):
//   GridBackground     cell background
//   GridAlternateRow   background of every second row
//   GridText           cell text
//   GridSelection      background of the focused/selected row
//   GridSelectionText  text of the selected row
//   GridHeader         column header background
//   GridBand           band header background
//   GridFooter         footer background
//   QueryTitleColor    title label text of the report pages
//   QueryHeaderColor   title panel of the report pages
// A colour is "#RRGGBB", a colour name ("white"), or a number in the BGR
// order of the old scheme files (decimal, or hex as "$00BBGGRR"/"0x00BBGGRR").
#include <QColor>
#include <QString>

namespace tovrin {

struct GridSkin {
  QColor background, alternateRow, text, selection, selectionText, header, band, footer;
  QColor queryTitle, queryHeader;
};

QColor ParseSkinColor(const QString& text);  // invalid when unreadable
GridSkin LoadGridSkin(const QString& path);  // defaults (all invalid) when absent
QString SkinFilePath();                      // <program folder>/SkinCfg.dll
// The scheme of the program, read once.
const GridSkin& CurrentGridSkin();
void ReloadGridSkin();

}  // namespace tovrin
