#pragma once
// Export of a grid's current view (visible columns in their shown order, the
// rows that pass the filter row in the shown order) to an .xlsx workbook:
// captions, number formats from the column masks, footer summaries. Masked
// cost figures are written as "***".
#include <QString>

class QWidget;

#include "platform/xlsx/XlsxExport.h"

namespace tovrin {

class BandedGrid;

void ExportGridToXlsx(const BandedGrid& grid, const QString& path, const xlsx::Options& options = {});

// "转成Excel": asks for the file name (a save dialog starting at
// <prefix><date>.xlsx), exports with a progress window for grids of more
// than 1,000 rows (cancel stops the export) and returns the path written,
// "" when the user cancelled. Failures raise Error for the page to show.
QString ExportGridToExcel(const BandedGrid& grid, QWidget* parent, const QString& fileNamePrefix);

}  // namespace tovrin
