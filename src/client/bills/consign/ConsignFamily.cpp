#include "client/bills/consign/ConsignFamily.h"

#include "client/bills/fuBillAbstract.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysSettings.h"
#include "common/Money.h"
#include "common/Numbers.h"

namespace tovrin::bills {

HeaderTable CustodyHeader(const QString& partnerCaption, const QString& warehouseCaption, bool department) {
  HeaderTable t = PartnerRow(partnerCaption, QStringLiteral("wldw"));
  if (!department) t.pop_back();
  if (!warehouseCaption.isEmpty())
    t.push_back(WarehouseEditor(Role::Warehouse, QStringLiteral("edshck"), warehouseCaption, 1, 0));
  return Join({t, TextRow()});
}

Cols CustodyLineColumns(const CustodyLineDecl& l) {
  const QString cost = l.costTags ? QStringLiteral("Cost%") : QString();
  Cols prices = {Col(QStringLiteral("[%NUM%P%") + cost + QStringLiteral("]") + l.priceCaption, "Price", 1, l.pricesEditable, 100),
                 Col(QStringLiteral("[%NUM%SUM%M%") + cost + QStringLiteral("]") + l.amountCaption, "Total", 1,
                     l.pricesEditable, 100)};
  if (l.discounts)
    prices = Join({prices,
                   {Col(l.discountHidden ? QStringLiteral("[%D%F%]折扣") : QStringLiteral("[%D%]折扣"), "discount", 1, true,
                        l.discountWidth),
                    Col(QStringLiteral("[%NUM%P%F%]折后单价"), "discountprice", 1, true, l.discountWidth),
                    Col(QStringLiteral("[%NUM%SUM%M%F%]折后金额"), "discounttotal", 1, true, l.discountWidth)}});
  const int stockWidth = Sys().RightFlag(right::GoodsDistribution) ? 80 : 0;
  const Cols stock =
      l.stockColumn ? Cols{Col(QStringLiteral("[%NUM%SUM%Q%F%]库存数量"), "stockQty", 1, false, stockWidth)} : Cols{};
  const Cols goods = l.keysWithGoods ? GoodsColumnsWithSourceKeys() : GoodsColumns();
  const Cols keys = l.keysWithGoods ? BarcodeColumns() : SourceKeyColumns();
  // goods picked from stock come with their batch, which is not typed
  Cols batch = BatchColumns(l.batch, l.batch == BatchEntry::Typed, l.costPrice);
  for (LineColumnDecl& c : batch)
    if (c.field == line::Batch) {
      c.caption = QStringLiteral("[%F%]批号");
      c.editable = l.batch == BatchEntry::Typed;
    }
  Cols units = UnitQtyColumns(true);
  for (LineColumnDecl& c : units)
    if (c.field == line::Qty) c.caption = QStringLiteral("[%NUM%SUM%Q%]") + l.qtyCaption;
  if (!l.secondUnit) units.pop_back();  // fdwqty
  if (l.batchIdAfterUnit) {
    // goodspc (the last batch column) goes after unitid and unitName
    const LineColumnDecl batchId = batch.back();
    batch.pop_back();
    units.insert(units.begin() + 2, batchId);
  }
  const Cols middle = Join({l.lineWarehouse ? LineWarehouseColumns() : Cols{}, batch, units, prices, RetailColumns(),
                            l.gifts ? GiftColumns(60) : Cols{}, LineTextColumns(), keys});
  const Cols partner = l.partnerCode ? Cols{PartnerCodeColumn()} : Cols{};
  if (l.keysWithGoods) return Join({goods, middle, stock, partner});
  return Join({goods, middle, partner, stock});
}

BillFormDecl CustodyDecl(int billType, const QString& title, bool payable, const CustodyLineDecl& lines,
                         CalcFamily family, bool pulls) {
  using namespace PageFeature;
  BillFormDecl s;
  s.billType = billType;
  s.fallbackTitle = title;
  s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq};
  if (pulls) s.features.push_back(Jhdd);
  s.payableSide = payable;
  if (!payable) {
    s.moneySide = MoneySide::Receives;
    s.statusCaptions = {QStringLiteral("上次应收"), QStringLiteral("本次应收"), QStringLiteral("累计应收"),
                        QStringLiteral("上次预收"), QStringLiteral("本次预收"), QStringLiteral("累计预收")};
  }
  s.checkBeforeDraft = false;
  s.barcodeEntry = false;
  s.numberRequiredOption = false;
  s.lineRules.refreshCost = false;
  // a draft is checked as a posting is, goods of every type
  s.lineRules.pricesOnDraft = true;
  s.lineRules.everyGoodsTypePriced = true;
  s.totalColumn = line::Total;
  s.balance = BalanceMode::None;  // the settlements move the balance
  s.hiddenStatusPanels = {0, 1, 2, 3, 6, 7, 8, 9};
  s.prePost = PrePostCheck::None;
  s.discountCeiling = false;
  LineSetDecl set;
  set.columns = [lines] { return CustodyLineColumns(lines); };
  set.calcFamily = family;
  set.batchOnAdd = lines.batch == BatchEntry::Picked;
  set.pickBatch = lines.batch == BatchEntry::Picked;
  set.choosePrice = lines.pricesEditable;
  set.pickerBillDate = false;  // the members that price picked goods at the document's date say so
  s.lineSets = {set};
  return s;
}

std::function<void(TfrmBillAbstract&, int row)> PriceAtCustodyCost(const QString& kind) {
  return [kind](TfrmBillAbstract& f, int row) {
    const qint64 partner = f.Roles().partner ? StrToIntDef(f.Roles().partner->KeyText(), 0) : 0;
    if (partner <= 0) return;
    GridLineTable& l = f.Lines();
    const double cost = GetCostTotalOther(kind, l.Id(line::GoodsId, row), partner, Money::fromDouble(1));
    l.SetCell(line::Price, row, Value(RoundPrice(cost * l.Number(line::Rate, row))));
  };
}

PullDecl HandoverPull(int sourceType, bool warehouse) {
  PullDecl p;
  p.tool = tool::Pull;
  p.sourceType = sourceType;
  p.takes = {TakeHandler(), TakeDepartment()};
  if (warehouse) p.takes.push_back(TakeWarehouse(true));
  p.calcField = QStringLiteral("total");
  return p;
}

HeaderTable SettlementBlock(bool pays) {
  const QString word = pays ? QStringLiteral("付款") : QStringLiteral("收款");
  HeaderEditor payAccount = PickerEditor(Role::PayAccount, "edfkzh", word + QStringLiteral("账户"), "sfkKm_id", "sfkKm_Name",
                                         pays ? "fkkm" : "skkm", 0, 0, true, false);
  HeaderEditor expenseAccount = PickerEditor(Role::FreightAccount, "edyffkzh", QStringLiteral("费用账户"), "yfKm_id",
                                             "yfKm_Name", "费用类型", 1, 0, true, false);
  HeaderEditor due = LabelEditor("lbyhhje", 0, 3);
  due.role = Role::RemainingLabel;
  ShownWhen editable;
  editable.editable = true;
  return {payAccount,
          MoneyEditor(Role::PayAmount, "edfkje", word + QStringLiteral("金额"), "sfkTotal", 0, 1, true),
          MultiAccountButton("btnfkje", 1),
          due,
          expenseAccount,
          MoneyEditor(Role::FreightPayment, "edyffkje", QStringLiteral("费用合计"), "yfTotal", 1, 1, true),
          MultiAccountButton("btnyffkje", 2),
          ShownOnlyWhen({ButtonEditor("btnzdfp", QStringLiteral("自动分配"), 1, 3, AllocateExpenses)}, editable)[0]};
}

BillFormDecl SettlementDecl(int billType, const QString& title, bool payable, int custody) {
  CustodyLineDecl lines;
  lines.lineWarehouse = false;
  lines.batch = BatchEntry::Fixed;
  lines.priceCaption = QStringLiteral("结算单价");
  lines.amountCaption = QStringLiteral("结算金额");
  lines.discounts = true;
  lines.secondUnit = false;
  if (!payable) {
    // a sale: batches typed, values shown to everyone, the discounts at first hidden, gift lines
    lines.batch = BatchEntry::Typed;
    lines.qtyCaption = QStringLiteral("结算数量");
    lines.costTags = false;
    lines.discountWidth = 100;
    lines.discountHidden = true;
    lines.gifts = true;
  }
  BillFormDecl s = CustodyDecl(billType, title, payable, lines, CalcFamily::NoFreight, true);
  s.lineSets[0].pickerBillDate = !payable;
  s.balance = BalanceMode::Payable;
  s.hiddenStatusPanels = {6, 7, 8, 9, 10, 11};
  s.expensesDeducted = true;
  s.secondAccountQueryKey = QStringLiteral("费用类型明细");  // the expense split lists expense accounts
  s.remainingCaption = payable ? QStringLiteral("应付金额：") : QStringLiteral("应收金额：");
  s.lineSets[0].pickerWarehouse = custody;
  s.afterCalc = [](TfrmBillAbstract& f) {
    // the expense total follows the lines again: a split over several
    // expense accounts is given up, one chosen account stays
    ThjLabeledButtonEdit* account = f.Roles().freightAccount;
    ThjLabeledCurrencyEdit* expenses = f.Roles().freightPayment;
    if (!expenses) return;
    expenses->SetValue(ExpenseTotal(f.Lines()));
    f.ClearAccountPanel(2);
    expenses->setEnabled(true);
    if (account) {
      account->setEnabled(true);
      if (StrToIntDef(account->KeyText(), 0) == 0) account->SetRecord(QStringLiteral("0"), QString(), QString());
    }
  };
  return s;
}

BillFormDecl PriceAdjustmentDecl(int billType, const QString& title, bool payable, const QString& partnerCaption,
                                 int custody) {
  CustodyLineDecl lines;
  lines.lineWarehouse = false;
  lines.costTags = false;
  lines.secondUnit = false;
  BillFormDecl s = CustodyDecl(billType, title, payable, lines, CalcFamily::Priced, false);
  s.header = CustodyHeader(partnerCaption, QString(), false);
  s.lineRules.pricesOnPost = false;
  s.lineRules.pricesNotZero = true;
  // goods placed with a customer are re-priced whatever their expiry date
  s.lineRules.expiredBatches = payable;
  s.lineSets[0].pickerWarehouse = custody;
  return s;
}

double ExpenseTotal(const ILineTable& lines) {
  Money sum;
  for (int r = 0; r < lines.RowCount(); ++r)
    if (lines.HasGoods(r))
      sum = sum + Money::fromDouble(lines.Number(line::Total, r)) - Money::fromDouble(lines.Number(line::DiscountTotal, r));
  return sum.toDouble();
}

void AllocateExpenses(TfrmBillAbstract& f) {
  if (f.IsReadOnly() || !f.Roles().freightPayment) return;
  GridLineTable& l = f.Lines();
  std::vector<double> qty;
  std::vector<bool> goods;
  for (int r = 0; r < l.RowCount(); ++r) {
    goods.push_back(l.HasGoods(r));
    qty.push_back(goods.back() ? l.Number(line::Qty, r) : 0.0);
  }
  const double expenses = f.Roles().freightPayment->Value();
  // shares in money: what each line's discounted amount gives up
  const std::vector<double> shares = FreightShares(qty, goods, expenses, true);
  for (size_t r = 0; r < shares.size(); ++r) {
    if (!goods[r]) continue;
    l.SetCell(line::DiscountTotal, int(r), Value(RoundMoney(l.Number(line::Total, int(r)) - shares[r])));
    f.CalcRow(QStringLiteral("discounttotal"), int(r));
  }
  f.Roles().freightPayment->SetValue(expenses);
}

}  // namespace tovrin::bills
