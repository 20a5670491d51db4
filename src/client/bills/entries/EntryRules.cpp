#include "client/bills/entries/EntryRules.h"

#include <cmath>

#include "common/Money.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills::entry {

std::optional<LineRefusal> CheckLines(const ILineTable& lines, const std::vector<LineCheck>& checks, int mode) {
  bool any = false;
  for (int row = 0; row < lines.RowCount(); ++row) {
    if (!lines.HasGoods(row)) continue;
    any = true;
    for (const LineCheck& c : checks) {
      if (c.mode >= 0 && c.mode != mode) continue;
      bool refused = true;
      for (const QString& f : c.fields) refused = refused && lines.Number(f, row) <= 0;
      if (refused)
        return LineRefusal{row, c.fields.value(0),
                           QStringLiteral("第 ") + QString::number(row + 1) + QStringLiteral(" 行输入错误") + c.text};
    }
  }
  if (!any) return LineRefusal{-1, QString(), QStringLiteral("必须录入明细数据！")};
  return std::nullopt;
}

void EntryLines(const ILineTable& lines, const std::vector<std::pair<QString, QString>>& keys, DataSet& out,
                const std::vector<int>& skipped) {
  out.clear();
  for (const auto& k : keys) out.addFieldDef(k.first, FieldType::String, 200);
  out.createDataSet();
  for (int row = 0; row < lines.RowCount(); ++row) {
    if (!lines.HasGoods(row) || std::find(skipped.begin(), skipped.end(), row) != skipped.end()) continue;
    std::vector<Value> v;
    for (const auto& k : keys) {
      if (k.second == QLatin1String("rowno")) v.emplace_back(QString::number(row + 1));
      else v.emplace_back(lines.Text(k.second, row).trimmed());
    }
    out.appendRecord(v);
  }
}

double GiftQuantity(double typed) { return std::abs(std::trunc(typed)); }

QString GiftText(double buy, double free) {
  return QStringLiteral("买 ") + QString::number(qint64(buy)) + QStringLiteral(" 赠 ") + QString::number(qint64(free));
}

std::optional<double> ApplyFormula(double source, int op, double operand) {
  const auto exact = [](double v) { return Money::fromDouble(v).toDouble(); };
  switch (op) {
    case 0: return exact(source + operand);
    case 1: return exact(source - operand);
    case 2: return exact(source * operand);
    case 3:
      if (operand == 0) return std::nullopt;
      return exact(source / operand);
  }
  return std::nullopt;
}

QString FormulaSourceColumn(int item) {
  static const char* columns[] = {"",       "sp_lsj",         "sp_lsj1",         "sp_lsj2",  "sp_lsj3",
                                  "sp_lsj4", "sp_lsj5", "latestBuyPrice", "lowestSalePrice", "CostPrice"};
  return item > 0 && item < 10 ? QLatin1String(columns[item]) : QString();
}

bool ExecutingPartners::Add(qint64 id, const QString& name) {
  if (id <= 0 || std::find(ids_.begin(), ids_.end(), id) != ids_.end()) return false;
  ids_.push_back(id);
  names_ << name;
  return true;
}

QString ExecutingPartners::IdList() const {
  QStringList out;
  for (qint64 id : ids_) out << QString::number(id);
  return out.join(u',');
}

namespace {
// Four decimals, ties to even.
double FourDecimals(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok) return 0;
  return std::nearbyint(v * 10000.0) / 10000.0;
}
}  // namespace

std::vector<ImportRow> ImportRows(const std::vector<QStringList>& cells) {
  std::vector<ImportRow> out;
  constexpr size_t kLastRow = 900000;  // the last sheet row read
  for (size_t r = 1; r < cells.size() && r < kLastRow; ++r) {
    const QStringList& c = cells[r];
    ImportRow row{c.value(0).trimmed(), c.value(1).trimmed(), FourDecimals(c.value(2)), FourDecimals(c.value(3))};
    if (row.code.isEmpty() && row.name.isEmpty()) break;
    out.push_back(row);
  }
  return out;
}

QStringList ImportHeaders() {
  return {QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("合同进价"), QStringLiteral("合同售价")};
}

QString TemplateFileName(const QString& chosen) {
  return chosen.contains(QLatin1String(".xlsx")) ? chosen : chosen + QStringLiteral(".xlsx");
}

}  // namespace tovrin::bills::entry
