#pragma once
// Export of a grid's current view (visible columns in their shown order, the
// rows that pass the filter row in the shown order) to an .xlsx workbook:
// captions, number formats from the column masks, footer summaries. Masked
// cost figures are written as "***".
#include <QString>

#include "platform/xlsx/XlsxExport.h"

namespace tovrin {

class BandedGrid;

void ExportGridToXlsx(const BandedGrid& grid, const QString& path, const xlsx::Options& options = {});

}  // namespace tovrin
