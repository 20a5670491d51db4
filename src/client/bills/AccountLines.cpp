#include "client/bills/AccountLines.h"

#include "client/bills/BillChecks.h"
#include "client/bills/form/Vocabulary.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

bool HasAccount(const ILineTable& t, int row) { return t.Id(line::AccountId, row) > 0; }

bool AccountCellEditable(const AccountEditContext& c) {
  const QString f = c.column.toLower();
  const bool accountCell = f == line::AccountCode.toLower() || f == line::AccountName.toLower();
  if (c.readOnly) return c.pageMode == 1 && c.right6006 && c.rowHasAccount && f == line::Comment;
  return accountCell || c.rowHasAccount;
}

QString AccountSearchText(const ILineTable& t, int row, const QString& editorText) {
  if (HasAccount(t, row) && (editorText.compare(t.Text(line::PickedName, row), Qt::CaseInsensitive) == 0 ||
                             editorText.compare(t.Text(line::PickedCode, row), Qt::CaseInsensitive) == 0))
    return QString();
  return editorText;
}

bool CleanUpAccountRow(ILineTable& t, int row) {
  if (row < 0 || row >= t.RowCount()) return false;
  const QString code = t.Text(line::AccountCode, row).trimmed();
  const QString name = t.Text(line::AccountName, row).trimmed();
  if (HasAccount(t, row) && (code.isEmpty() || name.isEmpty())) {
    t.DeleteRow(row);
    return true;
  }
  t.SetCell(line::AccountCode, row, Value(t.Text(line::PickedCode, row)));
  t.SetCell(line::AccountName, row, Value(t.Text(line::PickedName, row)));
  return false;
}

Money SentLinesTotal(const ILineTable& t) {
  Money sum;
  for (int r = 0; r < t.RowCount(); ++r)
    if (HasAccount(t, r)) sum += Money::fromDouble(t.Number(line::Total, r));
  return sum;
}

void CheckAccountLines(ILineTable& t, const QString& emptyMessage, bool signedAmounts) {
  bool any = false;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!HasAccount(t, r)) continue;
    if (signedAmounts && Money::fromDouble(t.Number(line::Total, r)) == Money()) continue;
    any = true;
    if (!signedAmounts && Money::fromDouble(t.Number(line::Total, r)) <= Money())
      throw CheckFailure(QStringLiteral("第 %1 行输入错误:金额必须大于零！").arg(r + 1), QString(), r, line::Total);
    t.SetCell(line::Total, r, Value(RoundMoney(t.Number(line::Total, r))));
  }
  if (!any) throw CheckFailure(emptyMessage);
}

void CheckLinesMatchPayment(const ILineTable& t, double paid, const QString& amountEditor) {
  if (SentLinesTotal(t) != Money::fromDouble(paid))
    throw CheckFailure(QStringLiteral("付（收）款金额与应付（收）款总金额不等，请修正！"), amountEditor);
}

QByteArray KeyedLinesPacket(const ILineTable& t, const QStringList& fields, const QString& key) {
  DataSet ds;
  for (const QString& f : fields) ds.addFieldDef(f, FieldType::String);
  ds.createDataSet();
  for (int r = 0; r < t.RowCount(); ++r) {
    if (t.Id(key, r) <= 0) continue;
    std::vector<Value> row;
    for (const QString& f : fields) row.emplace_back(t.Text(f, r));
    ds.appendRecord(row);
  }
  return ds.toPacket();
}

}  // namespace tovrin::bills
