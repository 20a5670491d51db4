#pragma once
// The receivable and payable detail ledgers of one partner or employee as
// declarations: the side (receivable or payable) chosen in their dialog,
// the opening balances before the period from the server's balance
// function, the request, the columns of each side and the running balances
// line by line. Screen-free; TfrmQArapLedger shows them.
#include <QString>
#include <vector>

#include "client/queries/ReportDecl.h"
#include "common/Money.h"

namespace tovrin::queries {

struct ArapLedgerDecl {
  QString title;             // "单位明细账本": the page title and the INI section of its combos
  QString sideTitles[2];     // "单位应收明细账本", "单位应付明细账本"
  Dim dim = Dim::Partner;    // whose ledger
  QString nameLabel;         // "lbdw" / "lbzy"
  QString nameCaption;       // "往来单位：" / "职员："
  QString proc;              // "PX_Get_DWYFMX"
  QString queryType;         // empty: no line
  QString openingFunction;   // "dbo.fnGetWldwTotal00"
  bool collectingPartner = false;  // the column "代收单位" (shown with option 2026)
  QString dialogCaption;     // "单位明细账查询条件"
  // The dialog keeps the user's last dates for the page's life (else it
  // opens on the shared default range each time).
  bool dialogKeepsDates = true;
  bool dialogStoresKeep = true;  // a ticked "保存时间条件" also sets the shared keep flag
};

const ArapLedgerDecl& PartnerLedgerDecl();   // 单位明细账本
const ArapLedgerDecl& EmployeeLedgerDecl();  // 职员明细账本

inline constexpr int kOptionCollectingPartner = 2026;

// The request: QueryType, filter ";isred=" + red index + ";orderby=" +
// order index, the member's key ";czy_id=" + operator + ";id=" + id +
// ";issub=1" (the employee's after ";candel=0"), the other keys the operator
// alone (zyStr with ";candel=0"), the dates.
ParamList ArapLedgerParams(const ArapLedgerDecl& d, qint64 id, int redIndex, int orderIndex, const QString& begin,
                           const QString& end, const QString& operatorId);
// The opening balances: the side's balance as Atotal and its advance as
// Btotal, each one call of the balance function before the begin date.
QString ArapOpeningSql(const ArapLedgerDecl& d, int side, const QString& begin, qint64 id);
// The columns of a side (0 receivable, else payable).
std::vector<LedgerItem> ArapLedgerColumns(const ArapLedgerDecl& d, int side);
// The fields a side derives: increase, decrease, balance (the amount
// column), and the same for the advance.
struct ArapSideFields {
  QString increase, decrease, amount, advIncrease, advDecrease, advance;
};
ArapSideFields SideFields(int side);

// One line's change on the side (receivable or payable) and of the advance.
struct ArapMove {
  Money amount, advance;
  Money other;  // the other side's amount (payable on the receivable side)
};
// The cells a line fills; the others stay blank: the increase of a
// positive amount, the decrease of a negative one, both (0) on a line
// that moves neither side, the same for the advance.
struct ArapBalanceRow {
  Money increase, decrease, balance;
  Money advIncrease, advDecrease, advBalance;
  bool showsIncrease = false, showsDecrease = false, showsAdvIncrease = false, showsAdvDecrease = false;
};
// From the opening balances, line by line: a positive amount is an
// increase, a negative one a decrease (its absolute value), and the balance
// takes every amount, also on a line that moves the receivable and the
// payable by the same amount; the advance the same way.
std::vector<ArapBalanceRow> ArapRunningBalances(Money opening, Money openingAdvance, const std::vector<ArapMove>& moves);

// A balance as the labels show it: the shortest plain number (1234.5).
QString PlainAmount(Money m);

}  // namespace tovrin::queries
