#pragma once
// Export of a table (a grid's current view or a client dataset) to an Excel
// workbook (.xlsx): one sheet, a caption row, the data rows with each number
// column in its display format, and a footer row with the summaries
// (written as formulas with their computed values).
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/data/Value.h"

namespace tovrin {

class DataSet;

namespace xlsx {

enum class Footer { None, Sum, Count, Max, Min, Average };

struct Column {
  QString caption;
  bool number = false;   // cells are written as numbers (text that is no number stays text)
  QString numberFormat;  // Excel format such as "0.00"; empty = general
  double width = 0;      // in characters; 0 = from the caption
  Footer footer = Footer::None;
  bool alignRight = false;
};

// The rows to write; cell() gives the value of (row, column), or for cells
// that must appear as shown (masked figures, formatted dates) a text.
class TableSource {
 public:
  virtual ~TableSource() = default;
  virtual int rowCount() const = 0;
  virtual Value cell(int row, int col) const = 0;
};

// Progress: (rows written, total rows); return false to stop (the export then
// raises "导出已取消" and leaves no file behind).
using Progress = std::function<bool(int done, int total)>;

struct Options {
  QString sheetName = QStringLiteral("Sheet1");
  QString title;          // optional first row above the captions
  // Lines above the captions, one row each: the title lines (bold, large)
  // and then the heading lines (plain); an empty row separates them from
  // the captions. `title`, when set, goes first.
  QStringList titleLines;
  QStringList headingLines;
  bool footer = true;     // footer row with the column summaries
  QString footerCaption = QStringLiteral("合计");  // in the first column when it has no summary
  Progress progress;
  int progressStep = 1000;  // rows between progress calls
};

// Writes the table; raises Error with the reason when the file cannot be written.
void ExportTable(const QString& path, const std::vector<Column>& columns, const TableSource& source,
                 const Options& options = {});

// A dataset: every field a column (number fields as numbers with two decimals,
// money with four), rows in the dataset's view order; no footer sums.
void ExportDataSet(const QString& path, const DataSet& ds, const Options& options = {});

// A worksheet of text cells: rows from row 1, each a list of cells from
// column A. textCells gives every cell of the sheet the text number format
// ("@"), so what is typed later stays text.
struct TextSheet {
  QString name;
  std::vector<QStringList> rows;
  bool textCells = false;
};

// Writes the sheets in their order; raises Error when the file cannot be written.
void WriteTextSheets(const QString& path, const std::vector<TextSheet>& sheets);

// Column letters of a zero-based index ("A", "B", ..., "AA").
QString ColumnName(int index);

}  // namespace xlsx
}  // namespace tovrin
