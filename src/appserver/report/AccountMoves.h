#pragma once
// The accounts' figures of the stand-in, one source for every answer that
// reads an account's balance or movements (PX_Get_KM, fnGetKMTotal00,
// PX_Get_KMMXZ, the finance reports).
//
// Most accounts move by their account rows (djKmDetail). The interface
// accounts below move by the ledgers posting keeps instead; their own
// account rows (a settlement through an advance, the counter row of an
// adjustment, a voucher line on a partner's account) are the same change
// the ledger carries and are not counted again:
//
//   interface name   ledger                                      debit side
//   库存商品         stock ledger (baseGoodsFlow, kind '')        +total
//   借出商品         custody 'jc' (lent)                           +costtotal
//   委托代销商品     custody 'wtkc', opening 'wt' (consigned out)  +costtotal
//   委外加工商品     custody 'ww' (at processors)                  +costtotal
//   借入商品         custody 'jj' (borrowed)                       -costtotal
//   受托代销商品     custody 'stkc', opening 'st' (consigned in)   -costtotal
//   应收款合计       partner ledger (djArapFlow) ystotal           +ystotal
//   预付账款         partner ledger yufutotal                      +yufutotal
//   应付款合计       partner ledger yftotal                        -yftotal
//   预收账款         partner ledger yushoutotal                    -yushoutotal
//                    (these four: the rows of a partner only)
//   职员应收款       the rows of an employee alone (no partner)    +ystotal +yufutotal
//   职员应付款       the rows of an employee alone                 -yftotal -yushoutotal
//   利润             what each document leaves on the balance sheet: the debits less the credits of its
//                    movements on the asset, liability and equity accounts (class 1, 2, 5), as a credit
//
// So every document's movements balance with its profit row, and after any
// postings assets = liabilities + equity when the openings did. The rows of
// a ledger without a document (billid 0) are the fed account's opening; the
// others are movements of their document on its date.
//
// The class of an account is the first id of its class path (a leading
// "0," skipped; an account without a path is its own class): 1 assets,
// 2 liabilities, 5 equity, 3 income, 4 expenses. An account's balance in
// its own direction ("natural"): debit less credit for the classes 1 and 4
// (and any other), credit less debit for 2, 3 and 5; openings (qctotal)
// are entered that way.
#include <sqlite3.h>

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "common/Money.h"

namespace tovrin::server::report {

// The class of the account aliased k (SQL expression).
QString AccountClassSql(const QString& k);
// Its direction: 1 debit, -1 credit (SQL expression).
QString AccountSideSql(const QString& k);

class AccountMoves {
 public:
  // Reads which accounts the ledgers feed.
  explicit AccountMoves(sqlite3* db);

  struct Range {
    QString from, to;  // "yyyy-MM-dd", both days included; empty: open on that side
    QString before;    // "yyyy-MM-dd": only what is dated before that day
  };
  // SELECT km_id, billid, date, db, lend, wldw_id, jsr_id, dep_id: every
  // posted movement in the range, one row per account row of a document,
  // per fed account and document; only of `accounts` when given.
  QString Sql(const Range& range, const std::optional<QSet<qint64>>& accounts = std::nullopt) const;
  // SELECT km_id, total: each account's opening in its own direction
  // (qctotal; a fed account its ledger's rows without a document).
  QString OpeningsSql() const;
  // SELECT km_id, total: each account's balance in its own direction, the
  // opening and the movements of the range (only of `accounts` when given).
  QString BalancesSql(const Range& range = {}, const std::optional<QSet<qint64>>& accounts = std::nullopt) const;

  // The accounts the ledgers feed, the profit account included.
  QSet<qint64> FedAccounts() const;
  qint64 ProfitAccount() const { return profit_; }

  // SELECT km_id, billid, date, db, lend, wldw_id, jsr_id, dep_id: the
  // profit rows of the range (credit a profit), also where no account is
  // bound to 利润 (km_id 0 then).
  QString ProfitSql(const Range& range) const { return profitRows(range); }

  // The profit of the documents a condition on billid selects (the year
  // close folds it into the profit account's opening).
  Money ProfitOf(const QString& billCondition) const;

 private:
  struct Feed {
    qint64 account = 0;
    bool balanceSheet = false;
    int ledger = 0;      // 0 stock and custody (baseGoodsFlow), 1 partner ledger (djArapFlow)
    QString value;       // the ledger row's (x) value in debit terms
    QString kinds;       // custody: the kinds of the documents' rows and of the openings; partner ledger: its rows
  };
  QString ledgerRows(const Feed& f, const Range& r, bool openings) const;
  QString accountRows(const Range& r, const std::optional<QSet<qint64>>& accounts, bool balanceSheetOnly) const;
  QString profitRows(const Range& r) const;

  sqlite3* db_;
  std::vector<Feed> feeds_;
  qint64 profit_ = 0;
  bool profitOnSheet_ = false;
};

}  // namespace tovrin::server::report
