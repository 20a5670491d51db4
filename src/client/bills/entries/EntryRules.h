#pragma once
// The rules of the entry editors that need no screen: the line checks of a
// declaration, the lines an entry sends, the promotion's gift quantities and
// price formula, the executing partners of a cash reward and the rows of the
// goods import template.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "client/bills/LineRules.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::bills::entry {

// A refusal of a goods line: when every listed field is 0 or less (in the
// line set's mode, -1 any) the line is refused with "第 " + n + " 行输入错误"
// + text, the field focused.
struct LineCheck {
  QStringList fields;
  QString text;  // ":数量必须大于零！" (the separator is part of the text)
  int mode = -1;
};

struct LineRefusal {
  int row = -1;
  QString field;
  QString message;
};

// The first refusal of the goods lines in grid order (n counts every row
// from 1); "必须录入明细数据！" without a goods line; none when they pass.
std::optional<LineRefusal> CheckLines(const ILineTable& lines, const std::vector<LineCheck>& checks, int mode);

// The goods lines as the entry sends them: one text field per stored key,
// each taken from its cell ("rowno": the grid row from 1). Rows without
// goods and rows in `skipped` (grid rows) are left out.
void EntryLines(const ILineTable& lines, const std::vector<std::pair<QString, QString>>& keys, DataSet& out,
                const std::vector<int>& skipped = {});

// A typed gift quantity as a whole number (-2.7 -> 2, 3.9 -> 3) and the
// gift text "买 " + buy + " 赠 " + free.
double GiftQuantity(double typed);
QString GiftText(double buy, double free);

// The promotion price formula: the source value of each goods line (a
// reference price column, none for "(无公式)"), an operator (0 加, 1 减,
// 2 乘, 3 除) and its operand; the result in four decimals, not rounded as
// a price. None when the division is by 0.
std::optional<double> ApplyFormula(double source, int op, double operand);
// The reference column of a formula source item (1 sp_lsj .. 9 CostPrice; "" for 0).
QString FormulaSourceColumn(int item);

// The executing partners of a cash reward: each partner once, in the order
// chosen, removable.
class ExecutingPartners {
 public:
  // False when the partner is already listed (or not a record).
  bool Add(qint64 id, const QString& name);
  int Count() const { return int(ids_.size()); }
  const QStringList& Names() const { return names_; }
  // "5,7" for the save.
  QString IdList() const;

 private:
  std::vector<qint64> ids_;
  QStringList names_;
};

// One row of the goods import template: code, full name and the two price
// columns (numbers in four decimals, ties to even; text that is no number 0).
struct ImportRow {
  QString code;
  QString name;
  double first = 0;
  double second = 0;
};
// The rows of the template's cells (row 1 the headers), up to the first row
// whose code and name are both blank.
std::vector<ImportRow> ImportRows(const std::vector<QStringList>& cells);
// The template's headers.
QStringList ImportHeaders();
// The file name of a new template: ".xlsx" appended unless the name holds it.
QString TemplateFileName(const QString& chosen);

}  // namespace tovrin::bills::entry
