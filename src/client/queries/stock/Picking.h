#pragma once
// The warehouse keeper's picking list, screen-free: the request of the
// page, the selection text of the ticked documents, the picking sheet's
// statement, and which documents 备货完成 marks.
#include <QString>
#include <optional>
#include <vector>

#include "common/ParamList.h"

namespace tovrin::queries {

inline constexpr int kPickingModule = 4020;
// The document types picked, in the order sent.
const std::vector<int>& PickingTypes();
// The list: the drafts of the types in the dates not picked yet.
ParamList PickingParams(const QString& begin, const QString& end, const QString& operatorId);
// " (" + each id + "," + " 0)".
QString PickSelection(const std::vector<qint64>& ids);
// The picking sheet: per goods of the selected documents the base quantity,
// the amounts before and after discount, with tax, and the auxiliary-unit
// text, ordered by the goods' note bz1; the goods columns under the given captions.
QString PickSheetSql(const QString& selection, const QString& codeCaption, const QString& nameCaption);
// What 备货完成 marks: the ticked rows, and of them, once a sheet was
// printed, only those the sheet held.
std::vector<qint64> DocumentsToMark(const std::vector<qint64>& ticked, const std::optional<std::vector<qint64>>& printed);

}  // namespace tovrin::queries
