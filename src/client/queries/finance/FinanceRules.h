#pragma once
// The finance and management report pages' rules, without a screen: what
// each page sends, the running cash and bank balances of the business
// status with its two rates, the balance sheet's two sides, the account
// ledger's running balance, the owner's date presets and the chart lines of
// the operating result.
//
// Rounding: one rule for the whole program (common/Numbers.h): a figure is
// rounded half away from zero on the decimal it shows, to the money, price,
// quantity or tax-rate places of the settings (masks "0.00", "0.000000",
// "0.0000", "0.00"); the four-decimal fixed point (Money) rounds the same
// way when a cell is read into it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/Money.h"
#include "common/ParamList.h"

namespace tovrin::queries {

inline const QString kFinanceTip = QStringLiteral("提示");

// The picker keys of a finance dialog ("0" for none), in this order.
struct FinanceKeys {
  QString partner = QStringLiteral("0"), employee = QStringLiteral("0"), department = QStringLiteral("0"),
          goods = QStringLiteral("0");
};
// ";id=" + key + ";issub=1;Other=1" (the key as it is, "0" included).
QString FinanceFragment(const QString& key);
// The same for a chosen record only: ";id=" + key + ";issub=1" when the key
// is a positive number, else ";Other=1" appended to ";id=" + key + ";issub=1".
QString ChosenFragment(const QString& key);
// The key as an id: its number when it is a positive whole number, else 0.
qint64 KeyId(const QString& key);
// The selection fragments a finance dialog keeps between its OKs: empty at
// creation but the department's ";Other=1"; each OK builds them from the
// pickers: FinanceFragment of the key (ChosenFragment where the dialog
// drops ";Other=1" of a chosen record), the warehouse's empty, the goods'
// only where the dialog has a goods picker.
struct FinanceFragments {
  QString partner, employee, warehouse, department = QStringLiteral(";Other=1"), goods;
};
FinanceFragments BuildFinanceFragments(const FinanceKeys& keys, bool chosenOnly, bool goods);

// ---------------------------------------------------------------- business status
enum class StatusKind { Year, Month, Day };

struct StatusDecl {
  StatusKind kind;
  QString title;       // "经营状况年报"
  int module = 0;      // 3021
  QString proc;        // "PX_Get_JYZKNB"
  QString queryType;   // "JYZKNB"
  QString rowKey;      // "Month", "date", "code": the carried-forward row's label goes here
  QString rowCaption;  // "[]月份"
  QString dateCaption; // "查询年度：" / "查询日期："
  int tab = 0;
};
const StatusDecl& StatusPage(StatusKind kind);

struct StatusConditions {
  int year = 0;
  int month = 1;        // 1..12
  QDate day;
  bool noEmpty = false; // 无发生额不显示
  int redIndex = 1;     // 过滤红冲 (daily)
  FinanceKeys keys;     // the pickers (the opening balances' scope)
  FinanceFragments fragments;  // what the selection keys carry
};
// The first day of the period: the day, the month's first or the year's first.
QString StatusPeriodDate(StatusKind kind, const StatusConditions& c);
// The title label lbDate: the day, "2013 年 3 月" or "2013 年".
QString StatusPeriodText(StatusKind kind, const StatusConditions& c);
ParamList StatusParams(StatusKind kind, const StatusConditions& c, const QString& operatorId);
// The operator argument of the opening cash and bank balances: the operator
// id with system option 2004 on for a non-administrator, else "0".
QString RightsOperator(bool option2004, bool isAdmin, const QString& operatorId);
// The opening cash (xjtotal) and bank (yhtotal) balances at the period date.
QString StatusOpeningSql(const QString& periodDate, const FinanceKeys& keys, const QString& operatorArg);

struct StatusRow {
  Money xjsk, xjfk, yhsk, yhfk;
  double xssrTotal = 0, xsmlTotal = 0, zsr = 0, jlr = 0;
};
// What the page writes into a row (none: the cell keeps the server's value).
struct StatusCells {
  std::optional<Money> xjTotal, yhTotal;
  std::optional<double> mll, jll;
};
// The carried-forward row (first; each balance where it is not 0) and each
// row after it: the balances run on through every row; a row that moved a
// balance shows it where it is not 0; otherwise the row keeps the server's
// cell; the rates where their divisor is not 0.
std::vector<StatusCells> StatusRunning(Money cash, Money bank, const std::vector<StatusRow>& rows);

// ---------------------------------------------------------------- year reports
// The annual expenses: filter ";year=" + year + ";itype=" + 1 calendar / 0
// accounting months; every selection key ";czy_id=" + operator; kmStr with
// ";QueryType=费用类型合计"; no QueryType line.
ParamList AnnualExpenseParams(bool calendar, int year, const QString& operatorId);
// The operating result: the same filter plus ";gaojichaxun=1" for
// accounting months with a partner, employee or department chosen (the
// pickers); the dialog's fragments in their keys (no GoodsStr); kmStr
// ";QueryType=利润表".
ParamList OperatingResultParams(bool calendar, int year, const FinanceKeys& keys, const FinanceFragments& fragments,
                                const QString& operatorId);
// The grid layout key of the operating result: title + "1" with the months shown, else "0".
QString OperatingLayoutKey(const QString& title, bool monthly);
// The chart lines of a row's twelve month amounts: "1月=" ... "12月=" with
// the money-rounded amount (an empty cell counts 0).
QStringList MonthChartLines(const std::vector<double>& months);

// ---------------------------------------------------------------- balance sheet
struct SheetAccount {
  qint64 id = 0;
  QString name;
  QString classPath;  // Par_jl
  double total = 0, total00 = 0;
  double months[12] = {};
};
struct SheetRow {
  QString left;
  std::optional<Money> leftAmount;
  QString right;
  std::optional<Money> rightAmount;
};
// The two sides: assets (class path from "1") on the left, the others on
// the right, each amount shown where not 0; the closing row last with the
// asset total (account 1) and the liability-and-equity total (accounts 2
// and 5). The amount: mode 0 the opening balance; mode 1 with a period
// month 1..12 the opening of its year plus its months up to the period's,
// else the current balance.
std::vector<SheetRow> BalanceSheet(int mode, int periodMonth, const std::vector<SheetAccount>& accounts);
// The month and year a period stands for: those of its end date (invalid: none).
std::pair<int, int> PeriodMonthYear(const QString& endDate);

// ---------------------------------------------------------------- account ledger
inline const QString kInterfaceAccountsSql = QStringLiteral(
    "SELECT dbo.fnGetInterfaceKMID('应收款合计') ysTotal ,dbo.fnGetInterfaceKMID('应付款合计') yfTotal   "
    ",dbo.fnGetInterfaceKMID('预收账款') yushouTotal  ,dbo.fnGetInterfaceKMID('预付账款') yufuTotal");
struct AccountLedgerScope {
  qint64 account = 0, partner = 0, employee = 0, department = 0;
};
ParamList AccountLedgerParams(const AccountLedgerScope& s, int redIndex, int orderIndex, const QString& begin,
                              const QString& end, const QString& operatorId);
QString AccountOpeningSql(const AccountLedgerScope& s, const QString& begin, const QString& operatorArg);
struct LedgerCells {
  std::optional<Money> increase, decrease;  // dbtotal, Lendtotal (none: as sent)
  Money balance;
};
// Row by row: a positive movement is an increase, any other a decrease of
// its absolute value; the balance starts at the opening balance.
std::vector<LedgerCells> AccountRunning(Money opening, const std::vector<Money>& movements);

// ---------------------------------------------------------------- owner's report
// The 20 date presets in list order (codes 1 to 20).
QStringList DatePresets();
// The range of a preset code on a day (weeks from Monday); none for 0 or above 20.
std::optional<std::pair<QDate, QDate>> DatePresetRange(int code, const QDate& today);
// The two requests: figures (LBBBTJ) and analysis (LBBBFX with ";ListItem=" + code).
ParamList OwnerParams(bool analysis, int listItem, const QString& begin, const QString& end, const QString& operatorId);

}  // namespace tovrin::queries
