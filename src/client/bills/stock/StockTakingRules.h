#pragma once
// Rules the stock-taking sheet and its list page share, without a screen:
// the posting and merge requests, the result messages of a posting, the
// merge selection and mark, and the statements that remove sheets (always
// by their ids, never by marks or flags other operators may have set).
#include <QString>
#include <QStringList>
#include <vector>

#include "common/ParamList.h"

namespace tovrin::bills::stocktaking {

inline constexpr int kLossType = 12;
inline constexpr int kOverflowType = 13;
inline const QString kMark = QStringLiteral("√");

// The request that turns a sheet into its overflow and loss reports (as
// drafts unless post).
ParamList PostParams(qint64 sheet, const QString& operatorId, const QString& lossCode, const QString& lossName,
                     const QString& overflowCode, const QString& overflowName, bool post);
// The request that merges the marked sheets into one named operator + "合并盘点" + date.
ParamList MergeParams(const QString& operatorId, const QString& operatorName, const QString& date);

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

}  // namespace tovrin::bills::stocktaking
