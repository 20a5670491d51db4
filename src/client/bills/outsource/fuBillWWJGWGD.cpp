#include "client/bills/outsource/fuBillWWJGWGD.h"

#include <QLabel>

#include "client/bills/form/LineColumns.h"
#include "client/bills/form/TwoGrids.h"
#include "client/bills/stock/AssemblyTemplates.h"
#include "client/bills/stock/StockFamily.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Numbers.h"

namespace tovrin {

using namespace bills;

namespace {
constexpr int kMaterialIssue = 53;
// the goods picker's custody warehouse: what the processing unit holds
constexpr int kAtProcessor = -5;
const QString kFeeTotal = QStringLiteral("edyhje");

Cols MaterialColumns() {
  return Join({GoodsColumns(QStringLiteral("委外"), true), BatchColumns(BatchEntry::Fixed, false, false),
               WithoutColumns(UnitQtyColumns(true), {"fdwqty"}),
               {Col(QStringLiteral("[%NUM%P%Cost%]单价"), "Price", 1, false, 100),
                Col(QStringLiteral("[%NUM%SUM%M%Cost%]金额"), "Total", 1, false, 100)},
               RetailColumns(), LineTextColumns(), SourceKeyColumns()});
}

Cols FinishedColumns() {
  Cols quantities = UnitQtyColumns(true);
  for (LineColumnDecl& c : quantities)
    if (c.field == line::Qty) c.caption = QStringLiteral("[%NUM%SUM%Q%]完工数量");
  return Join({GoodsColumns(QStringLiteral("入库"), true), LineWarehouseColumns(), BatchColumns(BatchEntry::Typed, true, false),
               quantities,
               {Col(QStringLiteral("[%NUM%P%Cost%]单价"), "Price", 1, true, 100),
                Col(QStringLiteral("[%NUM%SUM%M%Cost%]金额"), "Total", 1, true, 100),
                Col(QStringLiteral("[%NUM%SUM%M%]加工费用"), "yfTotal", 1, true, 60),
                Col(QStringLiteral("[%NUM%P%Cost%]入库单价"), "costPrice", 1, false, 100),
                Col(QStringLiteral("[%NUM%SUM%M%Cost%]入库金额"), "costTotal", 1, false, 100)},
               RetailColumns(), LineTextColumns(), SourceKeyColumns()});
}

const std::array<TotalLabel, 5> kLabels = {{{"lbhcQty", QStringLiteral("委外数量：")},
                                            {"lbhcTotal", QStringLiteral("委外金额：")},
                                            {"lbhrqty", QStringLiteral("换入数量：")},
                                            {"lbhrTotal", QStringLiteral("换入金额：")},
                                            {"lbce", QStringLiteral("差额：")}}};

ThjLabeledCurrencyEdit* FeeTotal(TfrmBillAbstract& f) { return f.findChild<ThjLabeledCurrencyEdit*>(kFeeTotal); }

// The sum of a field over the goods lines of one grid, in four decimals.
Money GridSum(TfrmBillAbstract& f, int grid, const QString& field) {
  const int previous = f.SelectedGrid();
  f.SelectGrid(grid);
  Money s;
  for (int r : f.Lines().GoodsRows()) s += Money::fromDouble(f.Lines().Number(field, r));
  f.SelectGrid(previous);
  return s;
}
}  // namespace

TfrmBillWWJGWGD::TfrmBillWWJGWGD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillWWJGWGD"));
  Create();
}

const BillFormDecl& TfrmBillWWJGWGD::Decl() const {
  static const BillFormDecl decl = [] {
    using namespace PageFeature;
    BillFormDecl s;
    s.billType = 55;
    s.fallbackTitle = QStringLiteral("委外加工完工单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq, Jhdd};
    s.checkBeforeDraft = false;
    s.lineRules.pricesOnPost = false;
    s.lineRules.refreshCost = false;
    s.discountCeiling = false;
    s.prePost = PrePostCheck::None;
    s.hiddenStatusPanels = {6, 7, 8, 9, 10, 11};
    ShownWhen cost;
    cost.costVisible = true;
    cost.hideOnly = true;
    ShownWhen editable;
    editable.editable = true;
    HeaderEditor account = PickerEditor(Role::PayAccount, "edfkzh", QStringLiteral("付款账户"), "sfkKm_id", "sfkKm_Name",
                                        "fkkm", 0, 0, true, false);
    s.header = Join({PartnerRow(QStringLiteral("加工单位"), QStringLiteral("wldw")),
                     {WarehouseEditor(Role::Warehouse, QStringLiteral("edhcck"), QStringLiteral("入货仓库"), 1, 0)}, TextRow(),
                     {account, MoneyEditor(Role::PayAmount, "edfkje", QStringLiteral("付款金额"), "sfkTotal", 0, 1, true),
                      MultiAccountButton("btnfkje", 1),
                      MoneyEditor(Role::None, "edyhje", QStringLiteral("加工费用合计"), "yfTotal", 0, 3, true)},
                     ShownOnlyWhen({ButtonEditor("btnzdfp", QStringLiteral("自动分配"), 0, 4,
                                                 [](TfrmBillAbstract& f) { static_cast<TfrmBillWWJGWGD&>(f).btnzdfpClick(); })},
                                   editable),
                     // the totals under the header's editors
                     {TotalLabelEditor(kLabels[0], 3, 0, false), TotalLabelEditor(kLabels[2], 3, 2, false),
                      TotalLabelEditor(kLabels[4], 3, 4, false)},
                     ShownOnlyWhen({TotalLabelEditor(kLabels[1], 3, 1, false), TotalLabelEditor(kLabels[3], 3, 3, false)}, cost)});
    LineSetDecl materials;
    materials.columns = MaterialColumns;
    materials.queryType = QStringLiteral("WWJGWGD_ChuKu");
    materials.negated = true;
    materials.layoutKey = QStringLiteral("Up");
    materials.calcFamily = CalcFamily::AtCustodyCost;
    materials.pickerWarehouse = kAtProcessor;
    materials.pricesOnPost = false;
    LineSetDecl finished;
    finished.columns = FinishedColumns;
    finished.queryType = QStringLiteral("WWJGWGD_RuKu");
    finished.layoutKey = QStringLiteral("Down");
    finished.calcFamily = CalcFamily::ProcessedGoods;
    finished.pricesOnPost = false;  // a zero price is asked for below
    s.lineSets = {materials, finished};
    PullDecl issue;
    issue.tool = tool::Pull;
    issue.sourceType = kMaterialIssue;
    issue.takes = {TakePartner(), TakeHandler(), TakeDepartment()};
    s.pulls = {issue};
    s.toolCaptions = {{QStringLiteral("btnAdd"), QStringLiteral("调用模板")}};
    s.toolClicks = {{QStringLiteral("btnAdd"), LoadTemplateLines}};
    return s;
  }();
  return decl;
}

void TfrmBillWWJGWGD::CheckBill(bool posting) {
  // the header, then the materials used; the fee's allocation before the finished goods
  LineCheckRules materials = Decl().lineRules;
  materials.pricesOnPost = false;
  CheckOutgoingGrid(*this, posting, materials);
  ThjLabeledCurrencyEdit* fee = FeeTotal(*this);
  // by any amount, in four decimals
  const Money feeTotal = Money::fromDouble(fee ? fee->Value() : 0);
  if (feeTotal != GridSum(*this, 1, line::Freight))
    throw CheckFailure(QStringLiteral("加工费用合计没有分配完成！"), kFeeTotal);
  SelectGrid(1);
  bool any = false;
  for (int r : Lines().GoodsRows()) {
    any = true;
    const QString n = QString::number(r + 1);
    if (Lines().Number(line::Qty, r) <= 0)
      throw CheckFailure(QStringLiteral("第 ") + n + QStringLiteral(" 行输入错误:数量必须大于零！"), QString(), r, line::Qty);
    if (!posting) continue;
    const double price = Lines().Number(line::Price, r);
    if (price < 0)
      throw CheckFailure(QStringLiteral("第 ") + n + QStringLiteral(" 行输入错误:单价不能小于零！"), QString(), r, line::Price);
    if (price == 0 && AskChoice(QStringLiteral("提示"), QStringLiteral("第 ") + n + QStringLiteral(" 行 您确定要 0 单价入库吗？"),
                                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
      throw CheckFailure(QStringLiteral("请输入第 ") + n + QStringLiteral("  行入库单价"), QString(), r, line::Price);
    if (Lines().Number(line::Total, r) < 0)
      throw CheckFailure(QStringLiteral("第 ") + n + QStringLiteral(" 行输入错误:金额不能小于零！"), QString(), r, line::Total);
  }
  // a draft may keep its finished goods for later
  if (posting && !any) throw CheckFailure(Decl().lineRules.noLinesText);
  SelectGrid(0);
  if (!posting) return;
  if (GridSum(*this, 0, line::Total) != GridSum(*this, 1, line::Total))
    throw CheckFailure(QStringLiteral("金额不等，请重新输入入库商品的金额！"));
  if (feeTotal < Money::fromDouble(RoundMoney(Roles().payAmount ? Roles().payAmount->Value() : 0)))
    throw CheckFailure(QStringLiteral("加工付款金额不能大于加工费合计！"), QStringLiteral("edfkje"));
}

void TfrmBillWWJGWGD::ShowPartnerBalance() {
  // the receipt amount is what the finished lines carry, fee included
  TwoGridTotals t = SumTwoGrids(*this, line::Total);
  const Money finished = t.inTotal;
  t.inTotal = GridSum(*this, 1, QStringLiteral("costTotal"));
  t.difference = Money::fromDouble(RoundMoney((t.outTotal - finished).toDouble()));
  ShowTwoGridTotals(*this, t, kLabels);
  if (ThjLabeledCurrencyEdit* fee = FeeTotal(*this)) fee->SetValue(GridSum(*this, 1, line::Freight).toDouble());
  TfrmBillAbstract::ShowPartnerBalance();
}

void TfrmBillWWJGWGD::NewBill() {
  TfrmBillAbstract::NewBill();
  if (ThjLabeledCurrencyEdit* fee = FeeTotal(*this)) fee->SetValue(0);
  for (const TotalLabel& l : kLabels)
    if (auto* label = findChild<ThjCaptionLabel*>(QLatin1String(l.name))) label->ClearValue();
}

double TfrmBillWWJGWGD::DocumentTotal() {
  ThjLabeledCurrencyEdit* fee = FeeTotal(*this);
  return RoundMoney(fee ? fee->Value() : 0);
}

double TfrmBillWWJGWGD::BalanceTotal() {
  return RoundMoney((GridSum(*this, 1, QStringLiteral("costTotal")) - GridSum(*this, 0, line::Total)).toDouble());
}

void TfrmBillWWJGWGD::BuildPrintDetail(DataSet& detail) {
  const QStringList captions = {QStringLiteral("批号"),     QStringLiteral("生产日期"), QStringLiteral("单位"),
                                QStringLiteral("辅助数量"), QStringLiteral("辅助数量1"), QStringLiteral("辅助数量2"),
                                QStringLiteral("数量"),     QStringLiteral("单价"),     QStringLiteral("金额"),
                                QStringLiteral("加工费用"), QStringLiteral("入库单价"), QStringLiteral("入库金额")};
  QStringList finished = captions;
  finished[6] = QStringLiteral("完工数量");
  // the materials carry no fee and no receipt figures: they print 0
  BuildTwoGridDetail(*this, detail, captions,
                     {"ph", "outdate", "unitName", "fzqty", "fzqty1", "fzqty2", "qty", "Price", "Total", "yfTotal", "costPrice",
                      "costTotal"},
                     QStringLiteral("入库"), true, finished, QStringLiteral("0"));
}

void TfrmBillWWJGWGD::btnzdfpClick() {
  if (IsReadOnly()) return;
  ThjLabeledCurrencyEdit* fee = FeeTotal(*this);
  if (!fee) return;
  SelectGrid(1);
  const double total = fee->Value();  // taken once: each computed line shows the running sum
  if (SpreadByQuantity(total, line::Freight, true)) fee->SetValue(total);
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(55, TfrmBillWWJGWGD);

}  // namespace tovrin
