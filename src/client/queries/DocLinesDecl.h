#pragma once
// The two-grid document lists as declarations: the posted documents of one
// type in the upper grid, the lines of the focused document in the lower
// one, with the list's own actions. TfrmQDocLines shows them.
#include <QString>
#include <functional>
#include <vector>

#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

class TfrmQDocLines;

// A tool of the list: its caption, whether the operator may use it (checked
// when the page is first shown: the tool's visibility) and what it does.
// It runs only while shown and enabled, and (unless it needs no row) never
// on an empty list.
struct DocLinesAction {
  QString tool;
  QString caption;
  std::function<bool(TfrmQDocLines&)> allowed;  // none: always
  std::function<void(TfrmQDocLines&)> run;
  bool needsRow = true;  // false: also on an empty list (添加)
};

struct DocLinesDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  int docType = 0;               // the listed documents: djStr "(" + type + ")"
  FilterDecl filter;             // the employee picker and the warehouse key tokens (KeyToken::inFilter)
  std::vector<ColumnDecl> upper;  // width 0: hidden for good
  std::vector<ColumnDecl> upperKeys;  // the first band's columns (keys and the type)
  // The lower grid: the goods code and name in the first band "商品信息",
  // the secondary goods columns, then `lower` in "其他信息".
  std::vector<ColumnDecl> lower;
  QStringList readOnlyLower;     // lower columns shown for reading only
  RowFigures lowerFigures;       // derived per line after every load
  std::vector<DocLinesAction> actions;
  QString printRight = QStringLiteral("03");
};

// The list request: dj_state 2, filter ";isred=1" followed, when a
// warehouse was chosen, by ";ChaKanTaRenDanJu=1" and each chosen
// warehouse's token (both apply), the selection keys with the operator
// (zyStr with the dialog's employee fragment), djStr and the dates.
ParamList DocLinesParams(const DocLinesDecl& decl, const FilterResult& filter, const QString& operatorId);
// The lines request of one document.
ParamList DocLinesLineParams(qint64 documentId);

}  // namespace tovrin::queries
