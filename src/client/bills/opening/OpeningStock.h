#pragma once
// The rules of the opening stock entry form without widgets: the requests
// its save sends (one per goods, warehouse and batch, so that a second save
// replaces what the first one set instead of adding to it) and the rows of
// its spreadsheet template.
#include <QString>
#include <QStringList>
#include <vector>

#include "client/bills/LineRules.h"
#include "common/Money.h"
#include "common/ParamList.h"

namespace tovrin::bills::opening {

inline const QString kSaveProc = QStringLiteral("P_JXC_INI_GoodsStock");
inline const QString kTemplateSheet = QStringLiteral("期初库存数量");
// The template's header row, columns 1 to 6.
const QStringList& TemplateCaptions();
inline constexpr int kTemplateLastRow = 900000;

// The opening of one goods in the form's warehouse and one batch: the sum of
// the form's lines with that goods (and, for goods costed by batch, that
// batch number and those dates).
struct OpeningStockLine {
  int row = 0;           // the first line of the sum (0-based)
  qint64 goodsId = 0;
  QString ph, outDate, yxqDate;
  double qty = 0;        // in the base unit: line quantity x unit rate, rounded with RoundQty
  Money total;
};

// The lines with goods, summed per goods and batch, in the order of their first line.
std::vector<OpeningStockLine> OpeningStockLines(const ILineTable& lines);
// The request of one opening: goodsid, stockid, ph, outdate, Qty, Total, yxqDate (typed texts escaped).
ParamList OpeningStockParams(const OpeningStockLine& line, qint64 warehouseId);

// One filled row of the template.
struct TemplateRow {
  int sheetRow = 0;  // 1-based row of the sheet
  QString code, name, ph, outDate;
  double qty = 0, price = 0;  // four decimals; text that is no number reads 0
};
// The rows from the sheet's second row up to the first whose code and name
// are both blank (never past row 900000).
std::vector<TemplateRow> TemplateRows(const std::vector<QStringList>& sheet);

}  // namespace tovrin::bills::opening
