#include "client/queries/TfrmQLedger.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QRegularExpression>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/Error.h"
#include "common/Money.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kRedKey = QStringLiteral("cbredItemIndex");
}

TfrmQLedger::TfrmQLedger(const LedgerDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) {
  Create();
  if (decl_.requeryAfterSaves) RequeryAfterSaves([this] { RunQuery(); });
}

void TfrmQLedger::FormCreate() {
  TfrmQPage::FormCreate();
  SetStripHeight(decl_.stripHeight);
  if (decl_.labels.empty()) {
    AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
    AddStripLabel(QStringLiteral("lbwldw"), Info(Dim::Partner).labelCaption);
    AddStripLabel(QStringLiteral("lbzy"), Info(Dim::Employee).labelCaption);
    if (decl_.warehouseLabels.empty()) AddStripLabel(QStringLiteral("lbck"), decl_.warehouseCaption);
    for (const auto& [name, caption] : decl_.warehouseLabels) AddStripLabel(name, caption);
    AddStripLabel(QStringLiteral("lbsp"), decl_.goodsCaption);
    AddStripLabel(QStringLiteral("lbbm"), Info(Dim::Department).labelCaption);
    // the region of a region row's drill-down, shown by it
    AddStripLabel(QStringLiteral("lbdq"), QStringLiteral("地区："))->setVisible(false);
  }
  for (const auto& [name, caption] : decl_.labels) AddStripLabel(name, caption);
  for (const auto& [name, text] : decl_.labelStarts) SetLabelText(name, text);
  if (decl_.balance.on()) AddStripLabel(decl_.balance.openingLabel, decl_.balance.openingCaption);
  if (decl_.balance.on() && !decl_.balance.amountCaption.isEmpty())
    AddStripLabel(QStringLiteral("lbye"), decl_.balance.amountCaption)->setVisible(Sys().CostRight());
  strip()->addStretch();
  if (!decl_.keepsFilter) {
    cbred_ = AddStripCombo(QStringLiteral("cbred"), decl_.redCaption.isEmpty() ? QStringLiteral("过滤红冲") : decl_.redCaption,
                           decl_.redItems.isEmpty() ? QStringList{QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")}
                                                    : decl_.redItems);
    cbred_->SetItemIndex(decl_.redStart);
    connect(cbred_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
      if (Activated()) RunQuery();
      if (decl_.redStored) StoreComboIndex(kRedKey, index);
    });
    cbred_->setVisible(decl_.redCombo);
  }
  if (decl_.drill)
    connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  if (decl_.asksDates || decl_.dialog)
    if (QAction* query = Tool(QStringLiteral("btnQuery"))) connect(query, &QAction::triggered, this, [this] { RunQuery(true); });

  // red rows are the reversed documents a first column isred marks (a grid of other rows has none)
  PrepareGrid(!decl_.grid.empty() && decl_.grid.front().column.field == QLatin1String("isred"));
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddGridItems(decl_.grid);
  if (!decl_.filterRow) g->setFilterRowVisible(false);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) {
    if (decl_.drill) btnQListClick();
    else btnBillClick();
  });
}

TfrmQLedger* TfrmQLedger::btnQListClick() {
  QAction* qlist = Tool(QStringLiteral("btnQList"));
  if (!decl_.drill || !qlist || !qlist->isVisible() || !qlist->isEnabled() || RowCount() == 0) return nullptr;
  auto* next = new TfrmQLedger(*decl_.drill);
  next->SetOpenedFrom(RightModule());
  // what this page sent, never what the server wrote back into it
  next->SetBase(LedgerBase(SentText(), decl_.drillDim, FocusedText(decl_.drillId).toLongLong(), GetOperatorId()));
  for (const QString& name : next->LabelNames())
    if (Label(name)) next->SetLabelText(name, LabelText(name));
  next->SetLabelText(Info(decl_.drillDim).label, FocusedText(decl_.drillName));
  return ShowAndQuery(next);
}

TfrmQLedger* TfrmQLedger::ShowAndQuery(TfrmQLedger* ledger) {
  ShowAsPage(ledger, ledger->PageTitle());
  const bool asks = ledger->decl_.asksDates || ledger->decl_.dialog;
  if (!ledger->RunQuery(asks) && asks && ledger->BeginDate().isEmpty()) {
    ledger->ClosePage();
    return nullptr;
  }
  return ledger;
}

void TfrmQLedger::SetTitleLabel(const QString& title) {
  if (title.isEmpty()) return;
  lbltitle()->setText(title);
  LoadGridLayout();
}

void TfrmQLedger::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

TfrmSelectItems* TfrmQLedger::ConditionsDialog() {
  if (!dialog_ && decl_.dialog) dialog_ = new TfrmSelectItems(*decl_.dialog, std::nullopt, this);
  return dialog_;
}

bool TfrmQLedger::RunQuery(bool showDialog) {
  if (decl_.requeryAfterSaves) SavesSeen();
  if (decl_.dialog && showDialog) {
    TfrmSelectItems* dialog = ConditionsDialog();
    if (!dialog->Execute(this)) return false;
    const FilterResult& r = dialog->Result();
    begin_ = r.begin;
    end_ = r.end;
    SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
    if (decl_.conditions) decl_.conditions(*this, r);
  }
  if (decl_.asksDates) {
    QString begin = begin_.isEmpty() ? base_.value(QStringLiteral("BeginDate")) : begin_;
    QString end = end_.isEmpty() ? base_.value(QStringLiteral("EndDate")) : end_;
    if (showDialog && !SelectDateRange(begin, end, decl_.datesCaption, decl_.datesTitle, this))
      return false;
    begin_ = begin;
    end_ = end;
    SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  }
  const int focused = GetFocusedRow();
  Money openingQty, openingAmount, openingCost;
  if (decl_.balance.on()) {
    DataSet opening;
    try {
      dmMain().ExecQuery(OpeningBalanceSql(decl_.balance, begin_, decl_.balance.perGoods ? ScopeId(base_, Dim::Goods) : 0,
                                           decl_.balance.scoped ? ScopeId(base_, decl_.balance.scope) : 0),
                         opening);
    } catch (const Error& e) {
      // nothing of an earlier query stays: no lines, no opening balance
      SetRowCount(0);
      SetLabelText(decl_.balance.openingLabel, QString());
      if (Label(QStringLiteral("lbye"))) SetLabelText(QStringLiteral("lbye"), QString());
      ShowInfo(QStringLiteral("提示"), e.message(), this);
      return false;
    }
    const int fq = opening.fieldIndex(QStringLiteral("qty")), ft = opening.fieldIndex(QStringLiteral("total")),
              fc = opening.fieldIndex(QStringLiteral("Costtotal"));
    if (!opening.isEmpty() && fq >= 0) openingQty = Money::fromDouble(opening.cell(0, fq).toDouble());
    if (!opening.isEmpty() && ft >= 0) openingAmount = Money::fromDouble(opening.cell(0, ft).toDouble());
    if (!opening.isEmpty() && fc >= 0) openingCost = Money::fromDouble(opening.cell(0, fc).toDouble());
    SetLabelText(decl_.balance.openingLabel, (decl_.balance.openingShowsAmount ? openingAmount : openingQty)
                                              .toString(4)
                                              .remove(QRegularExpression("\\.?0+$")));
    if (Label(QStringLiteral("lbye")))
      SetLabelText(QStringLiteral("lbye"), openingAmount.toString(4).remove(QRegularExpression("\\.?0+$")));
  }
  Params() = LedgerParams(decl_, base_, cbred_ ? cbred_->ItemIndex() : 0, begin_, end_, rowId_);
  if (!Fetch(decl_.proc, Params(), decl_.load)) return false;
  if (decl_.derivePrices && !decl_.keepsFilter) DeriveRows();
  DeriveRowFigures(decl_.rowFigures);
  if (decl_.balance.on()) WriteBalances({openingQty, openingAmount, std::nullopt, openingCost});
  if (focused >= 0) SetFocusedRow(focused);
  return true;
}

void TfrmQLedger::WriteBalances(const RunningBalance& opening) {
  const LedgerBalance& b = decl_.balance;
  auto money = [this](const QString& field, int row) {
    return HasColumn(field) ? Money::fromDouble(GetCellValue(field, row).toDouble()) : Money();
  };
  std::vector<std::pair<Money, Money>> moves;
  std::vector<Money> costs;
  moves.reserve(size_t(RowCount()));
  for (int row = 0; row < RowCount(); ++row) {
    Money receipt, issue;
    for (const QString& f : b.qtyFields) receipt += money(f, row);
    for (const QString& f : b.outQtyFields) issue += money(f, row);
    moves.emplace_back(LineQuantityMove(b.receiptOrIssue, receipt, issue), money(b.amountField, row));
    costs.push_back(b.costField.isEmpty() ? Money() : money(b.costField, row));
  }
  const std::vector<RunningBalance> balances = RunningBalances(opening, moves, costs);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int row = 0; row < RowCount(); ++row) {
    const RunningBalance& r = balances[size_t(row)];
    if (!b.increase.isEmpty()) {
      // read before the amount's own cell may take the balance
      const auto [up, down] = SplitBySign(moves[size_t(row)].second);
      if (up && HasColumn(b.increase)) SetCellValue(b.increase, row, Value(up->toDouble()));
      if (down && HasColumn(b.decrease)) SetCellValue(b.decrease, row, Value(down->toDouble()));
    }
    if (HasColumn(b.stockQty)) SetCellValue(b.stockQty, row, Value(r.qty.toDouble()));
    if (HasColumn(b.stockTotal)) SetCellValue(b.stockTotal, row, Value(r.amount.toDouble()));
    if (!b.costField.isEmpty() && HasColumn(b.stockCost)) SetCellValue(b.stockCost, row, Value(r.cost.toDouble()));
    // the average in the price decimals, where the quantity is not 0
    if (r.price && !b.stockPrice.isEmpty() && HasColumn(b.stockPrice))
      SetCellValue(b.stockPrice, row, Value(RoundPrice(r.amount.toDouble() / r.qty.toDouble())));
  }
  g->endUpdate();
}

void TfrmQLedger::DeriveRows() {
  DerivePrices(decl_.prices);
  if (!decl_.margin) return;
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int row = 0; row < RowCount(); ++row) {
    const Money total = Money::fromDouble(GetCellValue(QStringLiteral("total"), row).toDouble());
    const Money cost = Money::fromDouble(GetCellValue(QStringLiteral("costtotal"), row).toDouble());
    const double ml = RoundMoney((total - cost).toDouble());
    if (ml != 0) SetCellValue(QStringLiteral("ml"), row, Value(ml));
  }
  g->endUpdate();
}

void TfrmQLedger::btnBillClick(QAction* sender) { OpenFocusedDocument(sender); }

}  // namespace tovrin::queries
