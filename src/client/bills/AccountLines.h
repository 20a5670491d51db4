#pragma once
// The rules of account lines (the finance documents: a line names an
// account and an amount), without widgets: editing, the clean-up of an
// abandoned line, the checks before saving, the lines that travel and the
// comparison of amounts in ten-thousandths.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "client/bills/LineRules.h"
#include "common/Money.h"

namespace tovrin::bills {

// A line counts only when it names an account (km_id above 0).
bool HasAccount(const ILineTable& lines, int row);

struct AccountEditContext {
  QString column;           // field of the edited column (any case)
  bool rowHasAccount = false;
  bool readOnly = false;
  int pageMode = 0;         // 0 new, 1 draft, 2 posted
  bool right6006 = false;   // may edit the line note of a read-only draft
};
// The account cells always; other cells only on a line with an account;
// nothing on a read-only form but the note of a draft's line with 6006.
bool AccountCellEditable(const AccountEditContext& c);

// The search text of the account picker: empty when the line already has
// an account and the text is its picked code or name.
QString AccountSearchText(const ILineTable& lines, int row, const QString& editorText);

// For the line that loses the focus: a line with an account whose code or
// name was blanked is deleted (true); otherwise typed search text gives way
// to the picked code and name again.
bool CleanUpAccountRow(ILineTable& lines, int row);

// The sum of the amounts of the lines that are sent (those with an account).
Money SentLinesTotal(const ILineTable& lines);

// The line checks: every line with an account needs an amount above 0
// ("第 n 行输入错误:金额必须大于零！", the row and amount focused) and has its
// amount rounded as money; no such line: `emptyMessage`. With
// signedAmounts a line counts when its amount is not 0, of either sign.
// Raises CheckFailure.
void CheckAccountLines(ILineTable& lines, const QString& emptyMessage, bool signedAmounts = false);

// The transfer's balance: the sent lines must add up to the amount paid,
// compared in ten-thousandths; raises CheckFailure otherwise (focusing the
// amount editor named). Lines without an account are not sent and so do not count.
void CheckLinesMatchPayment(const ILineTable& lines, double paid, const QString& amountEditor = {});

// The lines as a data packet: one text field per field, only the lines
// whose `key` (the account, or the settled document) is above 0.
QByteArray KeyedLinesPacket(const ILineTable& lines, const QStringList& fields, const QString& key);

}  // namespace tovrin::bills
