#pragma once
// A ledger page: the document lines behind one row of a statistics page.
// It has no dialog and no module of its own; its opener hands it the kept
// list (LedgerBase), the title-strip texts and the module it was opened
// from (its rights), then runs RunQuery. From a line 查看单据 or a double
// click opens the document.
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmSelectItems;

class TfrmQLedger : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQLedger(const LedgerDecl& decl, QWidget* parent = nullptr);

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }

  // The kept list every query starts from.
  void SetBase(const ParamList& base) { base_ = base; }
  // The opener's row of a ledger with a row token (its id in filter).
  void SetRowId(qint64 id) { rowId_ = id; }
  // The title label the opener gives; the layout follows it.
  void SetTitleLabel(const QString& title);
  const ParamList& Base() const { return base_; }
  // Sends the kept list with the ledger's QueryType and ";isred=", loads the
  // lines and derives the prices (and the margin); true unless it failed.
  // A ledger that asks for its dates asks first with showDialog (false when
  // cancelled, nothing changed); one with a balance reads the opening
  // balance first and writes the running balances after the lines.
  bool RunQuery(bool showDialog = false);
  // The dates of the last query of a ledger that asks for them (else empty).
  QString BeginDate() const { return begin_; }
  QString EndDate() const { return end_; }
  // Shows a ledger an opener made as a page and runs its first query; a
  // ledger that asks for its dates asks them, and closes again when that is
  // cancelled (null then).
  static TfrmQLedger* ShowAndQuery(TfrmQLedger* ledger);
  // Opens the document of the focused line.
  void btnBillClick(QAction* sender = nullptr);
  // The focused row's drill-down page (declared drill), null when none opens.
  TfrmQLedger* btnQListClick();
  ThjLabeledComboBox* cbred() const { return cbred_; }
  // The ledger's own conditions dialog (LedgerDecl::dialog; null without one).
  TfrmSelectItems* ConditionsDialog();

  // Per line the declaration's prices (by default price and costPrice from
  // total and costtotal over Qty + Qty_); with margins, ml :=
  // RoundMoney(total - costtotal) when not 0. Values in four-place decimals.
  void DeriveRows();
  // The running balances (and cost, and the amount split by its sign,
  // where declared) from the opening balance, line by line.
  void WriteBalances(const RunningBalance& opening);
  void WriteBalances(Money openingQty, Money openingAmount) { WriteBalances({openingQty, openingAmount, std::nullopt, Money()}); }

 protected:
  void FormCreate() override;
  // 打印 with right "01" of the module (the opener's on a drill-down).
  void showEvent(QShowEvent* e) override;

 private:
  const LedgerDecl& decl_;
  ParamList base_;
  qint64 rowId_ = 0;
  QString begin_, end_;
  ThjLabeledComboBox* cbred_ = nullptr;
  TfrmSelectItems* dialog_ = nullptr;
};

}  // namespace tovrin::queries
