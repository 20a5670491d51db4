#include "client/bills/loans/LoanFamily.h"

namespace tovrin::bills {

BillFormDecl IssueDecl(int billType, const QString& title, bool payable, const QString& partnerCaption) {
  CustodyLineDecl lines;
  lines.batch = BatchEntry::Picked;
  lines.pricesEditable = false;
  lines.partnerCode = false;
  BillFormDecl s = CustodyDecl(billType, title, payable, lines, CalcFamily::AtCost, false);
  s.header = CustodyHeader(partnerCaption, QStringLiteral("发货仓库"));
  s.lineRules.pricesOnPost = false;
  s.unitReprices = false;            // the cost follows the unit, no price is read
  s.editingNeedsPriceRight = false;  // price and amount are closed anyway
  s.lineSets[0].auxQtyOnDoubleClick = false;  // the batch cell's double click picks a batch
  s.lineSets[0].recalcOnWarehouse = true;
  s.lineSets[0].pickerPartner = false;  // the goods leave the stock, not a partner's custody
  return s;
}

BillFormDecl CustodyReturnDecl(int billType, const QString& title, bool payable, const QString& partnerCaption,
                               const QString& warehouseCaption, int custody, BatchEntry batch,
                               int sourceType, bool secondUnit) {
  CustodyLineDecl lines;
  lines.batch = batch;
  lines.secondUnit = secondUnit;
  lines.pricesEditable = false;
  lines.partnerCode = false;
  BillFormDecl s = CustodyDecl(billType, title, payable, lines, CalcFamily::AtCustodyCost, true);
  s.header = CustodyHeader(partnerCaption, warehouseCaption);
  s.pulls = {HandoverPull(sourceType, true)};
  s.lineRules.expiredBatches = false;
  s.unitReprices = false;  // the cost follows the unit, no price is read
  LineSetDecl& set = s.lineSets[0];
  set.auxQtyOnDoubleClick = batch != BatchEntry::Picked;  // a picked batch's cell picks it
  set.pickerWarehouse = custody;
  set.recalcOnWarehouse = true;
  return s;
}

BillFormDecl ConversionDecl(int billType, const QString& title, bool payable, const QString& partnerCaption,
                            int custody, int sourceType) {
  BillFormDecl s = CustodyDecl(billType, title, payable, {}, CalcFamily::NoFreight, true);
  s.lineSets[0].columns = [payable] {
    Cols prices = PriceTaxColumns(QStringLiteral("税金"));
    // sale prices are no costs: shown to everyone
    if (!payable)
      for (LineColumnDecl& c : prices) c.caption.remove(QStringLiteral("Cost%"));
    Cols units = UnitQtyColumns(true);
    units.pop_back();  // no secondary-unit quantity
    return Join({GoodsColumns(), BatchColumns(BatchEntry::Typed, true, false), units, prices,
                 RetailColumns(), {Col(QStringLiteral("[%NUM%SUM%M%]开票金额"), "kpTotal", 1, false, 0)}, LineTextColumns(),
                 SourceKeyColumns()});
  };
  s.lineSets[0].pickerWarehouse = custody;
  s.lineSets[0].pickerBillDate = true;
  const QString word = payable ? QStringLiteral("付") : QStringLiteral("收");
  HeaderTable payment = {
      PickerEditor(Role::PayAccount, "edfkzh", word + QStringLiteral("款账户"), "sfkKm_id", "sfkKm_Name", "现金银行明细", 0, 0,
                   true, false),
      MoneyEditor(Role::PayAmount, "edfkje", QStringLiteral("实") + word + QStringLiteral("金额"), "sfkTotal", 0, 1, true),
      MultiAccountButton("btnfkje", 1)};
  HeaderTable header = CustodyHeader(partnerCaption, QString());
  HeaderEditor discount = BillDiscountEditor();
  discount.tabStop = false;  // reached by a click; Tab passes it
  header.push_back(discount);
  s.header = Join({header, payment});
  s.pulls = {HandoverPull(sourceType, false)};
  s.pulls[0].takeDiscount = true;  // 整单折扣 of the source
  s.totalColumn = QStringLiteral("taxTotalSum");
  s.balance = BalanceMode::Payable;
  s.hiddenStatusPanels = {6, 7, 8, 9, 10, 11};
  if (!payable) {
    // a sale checks its prices before drafts and postings alike
    s.prePost = PrePostCheck::SalePrices;
    s.checkBeforeDraft = true;
    s.balanceTotalExact = true;  // the bar shows the lines' sum as it is; "total" is still rounded
  }
  return s;
}

}  // namespace tovrin::bills
