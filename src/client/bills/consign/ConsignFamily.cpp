#include "client/bills/consign/ConsignFamily.h"

#include "client/bills/fuBillAbstract.h"

namespace tovrin::bills {

HeaderTable CustodyHeader(const QString& partnerCaption, const QString& warehouseCaption) {
  HeaderTable t = PartnerRow(partnerCaption, QStringLiteral("wldw"));
  if (!warehouseCaption.isEmpty())
    t.push_back(WarehouseEditor(Role::Warehouse, QStringLiteral("edshck"), warehouseCaption, 1, 0));
  return Join({t, TextRow()});
}

Cols CustodyLineColumns(const CustodyLineSpec& l) {
  Cols prices = {Col(QStringLiteral("[%NUM%P%Cost%]") + l.priceCaption, "Price", 1, true, 100),
                 Col(QStringLiteral("[%NUM%SUM%M%Cost%]") + l.amountCaption, "Total", 1, true, 100)};
  if (l.discounts)
    prices = Join({prices,
                   {Col(QStringLiteral("[%D%]折扣"), "discount", 1, true, 60),
                    Col(QStringLiteral("[%NUM%P%F%]折后单价"), "discountprice", 1, true, 60),
                    Col(QStringLiteral("[%NUM%SUM%M%F%]折后金额"), "discounttotal", 1, true, 60)}});
  return Join({GoodsColumns(), l.lineWarehouse ? LineWarehouseColumns() : Cols{},
               BatchColumns(l.batch, l.batch == BatchEntry::Typed, false), UnitQtyColumns(true), prices, RetailColumns(),
               LineTextColumns(), SourceKeyColumns(), {PartnerCodeColumn()}});
}

BillFormSpec CustodySpec(int billType, const QString& title, bool payable, const CustodyLineSpec& lines,
                         CalcFamily family, bool pulls) {
  using namespace PageFeature;
  BillFormSpec s;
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
  s.lineRules.refreshCost = false;
  s.totalColumn = line::Total;
  s.balance = BalanceMode::None;  // the settlements move the balance
  s.hiddenStatusPanels = {0, 1, 2, 3, 6, 7, 8, 9};
  s.prePost = PrePostCheck::None;
  s.discountCeiling = false;
  LineSetSpec set;
  set.columns = [lines] { return CustodyLineColumns(lines); };
  set.calcFamily = family;
  set.batchOnAdd = lines.batch == BatchEntry::Picked;
  set.pickBatch = lines.batch == BatchEntry::Picked;
  s.lineSets = {set};
  return s;
}

PullSpec HandoverPull(int sourceType, bool warehouse) {
  PullSpec p;
  p.tool = tool::Pull;
  p.sourceType = sourceType;
  p.takes = {TakeHandler(), TakeDepartment()};
  if (warehouse) p.takes.push_back(TakeWarehouse(true));
  p.calcField = QStringLiteral("total");
  p.eachLine = [](TfrmBillAbstract& f, int row, DataSet&) {
    if (f.Lines().HasField(QStringLiteral("IntoStock_id"))) f.Lines().SetCell(QStringLiteral("IntoStock_id"), row, 0);
  };
  return p;
}

}  // namespace tovrin::bills
