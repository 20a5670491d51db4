#pragma once
// The opening financial data and account balance page (TfrmIniKmData) in
// its eight modes, and its rules without widgets: the mode table, the
// accounts whose opening amount is computed, the order of the refusals of
// an edit, and the amounts of a closed month.
#include <QString>
#include <array>
#include <optional>

namespace tovrin::queries::opening {

struct KmMode {
  int mode;
  int module;
  const char* caption;    // caption and title label (the layout key)
  const char* queryType;  // "QueryType" of PX_Get_KM
  bool opening() const { return mode == 1 || mode == 5 || mode == 6; }  // 期初金额 editable; else balances
};
// The eight modes in the order of the table; none for another mode.
const std::array<KmMode, 8>& KmModes();
const KmMode* FindKmMode(int mode);
const KmMode* KmModeOfModule(int module);

inline const QString kKmTitle = QStringLiteral("期初财务数据");
inline const QString kTotalRowText = QStringLiteral("本行为合计值，不能直接修改！");
inline const QString kFixedAccountText = QStringLiteral("本行金额不能直接修改！");
inline const QString kComputedAccountText = QStringLiteral("该科目值由计算而来，不能查看明细");
inline const QString kNoLedgerText = QStringLiteral("该科目没有明细账");
// The closed month chosen before the books are opened: its amounts do not exist yet.
inline const QString kMonthNotApplicableText = QStringLiteral("系统还没有开账，所选月份不适用，显示的是当前金额。");

// Accounts whose opening amount the system works out itself.
bool IsFixedAccount(qint64 id);
// Why an opening amount cannot be edited, checked in this order: books
// opened, a total row, a fixed account; empty when it can.
QString KmEditRefusal(bool booksOpened, int sonnum, qint64 id);

// The amounts of a row in a closed month: month is the month (1..12) the
// chosen period ends in, current tells whether it is the current period.
struct KmRowAmounts {
  std::array<double, 13> t{};  // Total00 .. Total12
  double fsTotal = 0;
  double total = 0;
};
struct KmShown {
  double thisPeriod = 0;  // tempTotal
  double cumulative = 0;  // Total
};
KmShown KmMonthAmounts(const KmRowAmounts& row, std::optional<int> month, bool current);

}  // namespace tovrin::queries::opening
