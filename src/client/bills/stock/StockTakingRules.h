#pragma once
// Rules the stock-taking sheet and its list page share, without a screen:
// the posting and merge requests, the result messages of a posting, the
// merge selection and mark, and the statements that remove sheets (always
// by their ids, never by marks or flags other operators may have set).
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/ParamList.h"
#include "common/StockTakingSql.h"

namespace tovrin::bills {
class ILineTable;
}

namespace tovrin::bills::stocktaking {

inline constexpr int kLossType = 12;
inline constexpr int kOverflowType = 13;
inline const QString kMark = QStringLiteral("√");
inline const QString kPostProc = QStringLiteral("P_JXC_DJ_PanDianToDraft");

// The request that turns a sheet into its overflow and loss reports (as
// drafts unless post).
ParamList PostParams(qint64 sheet, const QString& operatorId, const QString& lossCode, const QString& lossName,
                     const QString& overflowCode, const QString& overflowName, bool post);
// The request that merges sheets into one named operator + "合并盘点" + date:
// the given ones (`ids`, the operator's own selection), or without ids the
// sheets marked on the server.
ParamList MergeParams(const QString& operatorId, const QString& operatorName, const QString& date,
                      const std::vector<qint64>& ids = {});

// What a posting result tells the user: overflow first; empty for a result
// other than 1, 2 or 3 (the caller shows its own refusal).
QStringList PostMessages(int result, const QString& overflowCode, const QString& lossCode);

// One row of the list as the merge looks at it.
struct ListedSheet {
  qint64 id = 0;
  qint64 warehouse = 0;
  QString mark;
};
// The marked sheets in list order, or the refusal in `refusal` (nothing to send then).
std::vector<qint64> MergeSelection(const std::vector<ListedSheet>& rows, QString* refusal);

// A double click on a row: its new mark, or the refusal for a posted sheet.
QString ToggledMark(int generated, const QString& mark, QString* refusal);

// Removes the given sheets with their lines (CR LF separated statements).
QString DeleteSheetsSql(const std::vector<qint64>& ids);
// The list page's delete: the sheet by its id, then the lines left without
// a header (a store in progress keeps its header, so its lines stay).
QString DeleteSheetSql(qint64 id);
// The list page's name and remark of a sheet.
QString RenameSheetSql(qint64 id, const QString& name, const QString& remark);

// ---- the sheet's lines

// The sub rights of the stock-taking page (module 300512) that the list and
// the sheet check: a new sheet and its store, the merge, the posting, the delete.
inline const QString kStockTakingModule = QStringLiteral("300512");
namespace subright {
inline const QString Delete = QStringLiteral("01");  // the list's one sub right
}  // namespace subright

// The book figures of a goods (and batch) in the sheet's warehouse: the
// quantity in base units and its amount.
struct BookFigures {
  double qty = 0;
  double total = 0;
};
struct SheetContext {
  bool readOnly = false;
  qint64 warehouse = 0;
  QDate sheetDate;
  QDate today;  // an unreadable production or expiry date counts as this day
  // stockRow: the batch's own stock row (a line with a batch, or goods
  // costed by batch); else the figures before `referenceDate` (the day after
  // the stock-taking date, "yyyy-MM-dd").
  std::function<BookFigures(qint64 goods, qint64 warehouse, qint64 batch, bool stockRow, const QString& referenceDate)>
      book;
};
// Recomputes one sheet line after an edit of `field` ("total": a line just
// picked, whose counted quantity starts at its book quantity; "qty": a
// refresh that keeps the count): the goods texts, the book quantity in the
// line's unit (rate 0 counts as 1), the cost price from the book figures,
// the difference and its amount, the batch dates by the shelf life. False
// when nothing was computed (read-only, no goods, no warehouse).
bool CalcSheetLine(ILineTable& t, const QString& field, int row, const SheetContext& c);

// Whether a sheet cell may be edited: nothing on a read-only sheet; only the
// goods cells on a line without goods; the batch number, dates and price
// not on a line of a stored batch.
bool SheetCellEditable(ILineTable& t, const QString& field, int row, bool readOnly);

// The statements that store the sheet's lines under `sheet`, one text per
// request of at most ten lines (lines with goods, in grid order; texts
// quoted, numbers as plain decimals).
QStringList SheetLineStatements(const ILineTable& t, qint64 sheet);
using tovrin::CompleteSheetSql;
using tovrin::NewSheetHeaderSql;

}  // namespace tovrin::bills::stocktaking
