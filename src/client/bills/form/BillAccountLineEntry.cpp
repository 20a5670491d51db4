// Account lines of a form (the finance documents): the account picker of
// the line's kind, the editing rule, an edited amount and the checks.
#include "client/bills/fuBillAbstract.h"

#include "client/bills/AccountLines.h"
#include "client/bills/form/FormEditors.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

void TfrmBillAbstract::AccountButtonClick(int row, const QString& editorText) {
  if (IsReadOnly() || row < 0) return;
  SetFocusedRow(row);
  TSelectInfo info;
  SelectBaseFlags flags;  // only 选中
  if (!SelectBase(LineSet().accountPicker, info, AccountSearchText(lines_, row, editorText), flags, this)) return;
  Modified = true;
  CurrentGrid()->beginUpdate();
  lines_.SetCell(line::AccountId, row, Value(info.id));
  lines_.SetCell(line::AccountCode, row, Value(info.code));
  lines_.SetCell(line::AccountName, row, Value(info.name));
  lines_.SetCell(line::PickedCode, row, Value(info.code));
  lines_.SetCell(line::PickedName, row, Value(info.name));
  CurrentGrid()->endUpdate();
  // the amount is typed next (the name cell would take the digits as a search)
  if (CurrentGrid()->isEnabled()) {
    CurrentGrid()->setFocus();
    if (HasColumn(line::Total)) FocusColumn(line::Total);
  }
}

bool TfrmBillAbstract::AccountCellEditing(int row, const QString& field) const {
  AccountEditContext c;
  c.column = field;
  c.rowHasAccount = HasAccount(lines_, row);
  c.readOnly = IsReadOnly();
  c.pageMode = PageMode();
  c.right6006 = Sys().RightFlag(right::EditDraftLineNote);
  return AccountCellEditable(c);
}

void TfrmBillAbstract::AccountEditValueChanged(int row, const QString& field) {
  if (IsReadOnly()) return;
  if (field.compare(line::Total, Qt::CaseInsensitive) == 0) Modified = true;
  if (LineSet().roundOnEdit && row >= 0) lines_.SetCell(line::Total, row, Value(RoundMoney(lines_.Number(line::Total, row))));
  ShowPartnerBalance();
}

void TfrmBillAbstract::CheckAccountBill(bool posting) {
  const BillCheckInput in = CheckInput(posting);
  CheckBillHeader(in, 0, [this](const QString& t, const QString& m, const QStringList& b, int d) {
    return AskChoice(t, m, b, d, this);
  });
  if (Decl().linesMatchPayment)
    CheckLinesMatchPayment(lines_, AmountOf(roles_.payAmount), roles_.payAmount ? roles_.payAmount->objectName() : QString());
  CheckAccountLines(lines_, LineSet().emptyMessage.isEmpty() ? QStringLiteral("必须录入明细数据！") : LineSet().emptyMessage,
                    LineSet().signedAmounts);
}

}  // namespace tovrin
