#include "client/bills/purchase/fuBillJHHHD.h"

#include <QAction>
#include <QLabel>

#include "client/bills/purchase/fuBillJHTHD.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Money.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin {

using namespace bills;

// ================================================================ rules

Value FixedPointLines::Cell(const QString& f, int row) const {
  const Value v = inner_.Cell(f, row);
  if (v.isNull()) return v;
  bool ok = false;
  const double d = v.toString().toDouble(&ok);
  if (!ok || v.toString().trimmed().isEmpty()) return v;
  return Value(Money::fromDouble(d).toDouble());
}

void FixedPointLines::SetCell(const QString& f, int row, const Value& v) {
  bool ok = false;
  const QString text = v.isNull() ? QString() : v.toString();
  const double d = text.toDouble(&ok);
  inner_.SetCell(f, row, ok && !text.trimmed().isEmpty() ? Value(Money::fromDouble(d).toDouble()) : v);
}

const QStringList& bills::NegatedFields() {
  static const QStringList f = {QStringLiteral("qty"), QStringLiteral("Total"), QStringLiteral("discounttotal"),
                                QStringLiteral("Taxtotal"), QStringLiteral("taxTotalSum")};
  return f;
}

void bills::NegateLines(ILineTable& t) {
  for (int r : t.GoodsRows())
    for (const QString& f : NegatedFields())
      if (t.HasField(f)) t.SetCell(f, r, Value((Money() - Money::fromDouble(t.Number(f, r))).toDouble()));
}

// ================================================================ the form

TfrmBillJHHHD::TfrmBillJHHHD(QWidget* parent) : TfrmBillPurchase(parent) {
  setObjectName(QStringLiteral("frmBillJHHHD"));
  Create();
}

const BillFormSpec& TfrmBillJHHHD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = 7;
    s.fallbackTitle = QStringLiteral("进货换货单");
    s.features = {3, 11, 15, 16, 54};
    s.calcFamily = CalcFamily::NoFreight;
    s.moneySide = MoneySide::Pays;
    s.checkBeforeDraft = true;
    s.lineRules.refreshCost = false;
    s.batchOnAdd = true;
    return s;
  }();
  return spec;
}

std::vector<LineColumnSpec> TfrmBillJHHHD::ExchangeColumns(bool out) const {
  Cols c = GoodsColumns(out ? QStringLiteral("换出") : QStringLiteral("换入"));
  Append(c, LineWarehouseColumns());
  Append(c, BatchColumns(!out, !out, out));
  Append(c, UnitQtyColumns(true));
  Append(c, PriceTaxColumns(QStringLiteral("税金")));
  if (!out)
    Append(c, {Col(QStringLiteral("[%NUM%P%]入库单价"), "costPrice", 1, false, 0),
               Col(QStringLiteral("[%NUM%SUM%M%]入库金额"), "costTotal", 1, false, 0)});
  Append(c, RetailGiftColumns(60));
  Append(c, LineTextColumns());
  Append(c, SourceKeyColumns());
  c.push_back(PartnerCodeColumn());
  return c;
}

void TfrmBillJHHHD::BuildHeader() {
  BillHeaderRoles& r = Roles();
  BuildPartnerRow("往来单位");
  edhcck_ = AddButton("edhcck", "换出仓库", "OutStock_id", "OutStock_Name", "cangku", 1, 0, true);
  edhrck_ = AddButton("edhrck", "换入仓库", "IntoStock_id", "IntoStock_Name", "cangku", 1, 1, true);
  r.warehouse = edhrck_;
  cbhhlx_ = AddEditor<ThjLabeledComboBox>(QStringLiteral("cbhhlx"), QStringLiteral("换货类型"), QStringLiteral("hhlx"),
                                          QStringLiteral("hhlx"), 1, 2);
  cbhhlx_->SetItems({QStringLiteral("正常换货"), QStringLiteral("损坏换货")});
  cbhhlx_->SetItemIndex(0);
  cbhhlx_->setFocusPolicy(Qt::NoFocus);
  BuildTextRow();
  BuildPaymentPanel("付款账户", "fkkm", false);
  auto label = [this](const char* name, int x, int y) {
    auto* l = new QLabel(lowerPanel());
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, 220, 20);
    return l;
  };
  lbhcQty_ = label("lbhcQty", 8, 30);
  lbhcTotal_ = label("lbhcTotal", 238, 30);
  lbhrqty_ = label("lbhrqty", 468, 30);
  lbhrTotal_ = label("lbhrTotal", 698, 30);
  lbhhce_ = label("lbhhce", 928, 30);
  lowerPanel()->setMinimumHeight(56);
}

void TfrmBillJHHHD::FormShow() {
  TfrmBillAbstract::FormShow();
  ShowPaymentEditors(HasRight(ModuleCode(), QStringLiteral("04"), QStringLiteral("付款权限")));
  if (!Sys().CostRight())
    for (QWidget* w : std::initializer_list<QWidget*>{Roles().discountAmount, Roles().remainingLabel, lbhhce_, lbhcTotal_, lbhrTotal_})
      w->hide();
  ShowPartnerBalance();
}

void TfrmBillJHHHD::NewBill() {
  TfrmBillAbstract::NewBill();
  SelectGrid(1);
  SetRowCount(0);
  SetRowCount(Sys().DefaultBillRows);
  SelectGrid(0);
  if (edhcck_) edhcck_->Clear();
  ShowPartnerBalance();
}

void TfrmBillJHHHD::btnfkjeClick() {
  if (Roles().payAmount->Value() < 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("收(付)款金额为负时,不能使用多账户"), this);
    return;
  }
  MultiAccountClick(1);
}

void TfrmBillJHHHD::BuildPrintDetail(DataSet& d) {
  if (RowCount() == 0) throw Error(QStringLiteral("无数据"));
  const QString code = GoodsCodeCaption();
  const QString name = Sys().BaseFieldCaption(FieldKind::Goods + QStringLiteral("21"));
  const QStringList captions = {QStringLiteral("行号"), code, name, QStringLiteral("批号"), QStringLiteral("生产日期"),
                                QStringLiteral("单位"), QStringLiteral("辅助数量"), QStringLiteral("辅助数量1"),
                                QStringLiteral("辅助数量2"), QStringLiteral("数量"), QStringLiteral("单价"),
                                QStringLiteral("金额"), QStringLiteral("折扣"), QStringLiteral("折后单价"),
                                QStringLiteral("折后金额"), QStringLiteral("税率"), QStringLiteral("税金"),
                                QStringLiteral("含税单价"), QStringLiteral("含税金额")};
  static const char* const kFields[] = {"code", "fullname", "ph", "outdate", "unitName", "fzqty", "fzqty1", "fzqty2",
                                        "qty", "Price", "Total", "discount", "discountprice", "discounttotal", "tax",
                                        "Taxtotal", "TaxPrice", "taxTotalSum"};
  d.clear();
  for (const QString& c : captions) d.addFieldDef(c, FieldType::String, 100);
  d.createDataSet();
  const int previous = CurrentGrid() == dbX2() ? 1 : 0;
  for (int g : {0, 1}) {
    SelectGrid(g);
    if (g == 1) {
      d.appendRecord(std::vector<Value>(size_t(captions.size()), Value(QString())));
      std::vector<Value> heading(size_t(captions.size()), Value(QString()));
      heading[1] = Value(QStringLiteral("换入") + code);
      heading[2] = Value(QStringLiteral("换入") + name);
      d.appendRecord(heading);
    }
    for (int r = 0; r < RowCount(); ++r) {
      if (!Lines().HasGoods(r) && Lines().Id(QStringLiteral("orderid"), r) <= 0) continue;
      std::vector<Value> rec{Value(QString::number(r + 1))};
      for (const char* f : kFields) rec.push_back(Value(Lines().Text(QLatin1String(f), r)));
      d.appendRecord(rec);
    }
  }
  SelectGrid(previous);
}

template <class F>
auto TfrmBillJHHHD::WithGridWarehouse(int grid, F&& f) {
  SelectGrid(grid);
  Roles().warehouse = grid == 0 ? edhcck_ : edhrck_;
  struct Restore {
    TfrmBillJHHHD* self;
    ~Restore() { self->Roles().warehouse = self->edhrck_; }
  } restore{this};
  return f();
}

TfrmBillJHHHD::Totals TfrmBillJHHHD::ExchangeTotals() {
  const int previous = CurrentGrid() == dbX2() ? 1 : 0;
  Totals t;
  for (int g : {0, 1}) {
    SelectGrid(g);
    Money q, s;
    for (int r : Lines().GoodsRows()) {
      q += Money::fromDouble(Lines().Number(QStringLiteral("qty"), r));
      s += Money::fromDouble(Lines().Number(QStringLiteral("taxTotalSum"), r));
    }
    (g == 0 ? t.outQty : t.inQty) = q;
    (g == 0 ? t.outTotal : t.inTotal) = s;
  }
  t.difference = Money::fromDouble(RoundMoney((t.inTotal - t.outTotal).toDouble()));
  SelectGrid(previous);
  return t;
}

void TfrmBillJHHHD::ShowPartnerBalance() {
  if (!lbhhce_) return;
  const Totals t = ExchangeTotals();
  const double discount = Roles().discountAmount->Value();
  const double paid = Roles().payAmount->Value();
  lbhcQty_->setText(QStringLiteral("换出数量：") + FloatToStr(t.outQty.toDouble()));
  lbhcTotal_->setText(QStringLiteral("换出金额：") + FloatToStr(t.outTotal.toDouble()));
  lbhrqty_->setText(QStringLiteral("换入数量：") + FloatToStr(t.inQty.toDouble()));
  lbhrTotal_->setText(QStringLiteral("换入金额：") + FloatToStr(t.inTotal.toDouble()));
  lbhhce_->setText(QStringLiteral("换货差额：") + FloatToStr(t.difference.toDouble()));
  ShowRemaining(t.difference.toDouble() - discount);
  // a positive difference adds to what is owed to the supplier
  const double now = RoundMoney(t.difference.toDouble() - discount - paid);
  StatusPanel(3)->setText(FloatToStr(now));
  StatusPanel(5)->setText(FloatToStr(RoundMoney(StrToFloatDef(StatusPanel(1)->text(), 0) + now)));
}

void TfrmBillJHHHD::CheckBill(bool posting) {
  const auto ask = [this](const QString& t, const QString& m, const QStringList& b, int d) { return AskChoice(t, m, b, d, this); };
  // the header once with the incoming warehouse, then each grid's lines
  WithGridWarehouse(0, [&] {
    BillCheckInput in = CheckInput(posting);
    in.option2016 = Sys().SysOption(2016);
    BillCheckInput incoming = in;
    incoming.warehouse.label = edhrck_->Caption();
    incoming.warehouse.key = StrToIntDef(edhrck_->KeyText(), 0);
    incoming.warehouse.name = edhrck_->objectName();
    if (incoming.warehouse.key <= 0) throw CheckFailure(QStringLiteral("[") + incoming.warehouse.label + QStringLiteral("]不能为空，请重新输入"), incoming.warehouse.name);
    // a payment of either sign needs its account
    if (in.payAmount.amount != 0 && in.payAccount.key <= 0 && in.payAccount.enabled && in.payAccount.present && in.payAccount.visible)
      throw CheckFailure(QStringLiteral("请输入") + in.payAccount.label, in.payAccount.name);
    bills::CheckBill(in, Lines(), Spec().lineRules, ask);
    return 0;
  });
  WithGridWarehouse(1, [&] {
    BillCheckInput in = CheckInput(posting);
    in.option2023 = false;  // asked once
    bills::CheckBill(in, Lines(), Spec().lineRules, ask);
    return 0;
  });
}

bool TfrmBillJHHHD::CheckBeforePost(bool posting) {
  if (!WithGridWarehouse(0, [&] { return CheckOutgoingStockOf(*this, posting); })) return false;
  // the incoming prices against the latest purchase prices: by their own option
  return WithGridWarehouse(1, [&] {
    if (!Sys().SysOption(2036)) return true;
    const QString sql = PriceDeviationQuery(Lines());
    if (sql.isEmpty()) return true;
    DataSet ds;
    dmMain().ExecQuery(sql, ds);
    const QString list = PriceDeviationList(Lines(), ds);
    return list.isEmpty() || ConfirmPriceWarning(4, list);
  });
}

ParamList TfrmBillJHHHD::SaveHeader() {
  ParamList p = TfrmBillAbstract::SaveHeader();
  p.setValue(QStringLiteral("total"), ExchangeTotals().difference.toDouble());
  return p;
}

QByteArray TfrmBillJHHHD::SaveLines() {
  SelectGrid(0);
  // the outgoing lines travel negated; the grid gets its values back whatever happens
  NegateLines(Lines());
  struct Restore {
    TfrmBillJHHHD* self;
    ~Restore() {
      self->SelectGrid(0);
      NegateLines(self->Lines());
    }
  } restore{this};
  return GetUpperGridData();
}

QByteArray TfrmBillJHHHD::SaveLowerLines() {
  SelectGrid(1);
  ResetHiddenLineWarehouses(Lines());
  const QByteArray data = GetLowerGridData();
  SelectGrid(0);
  return data;
}

void TfrmBillJHHHD::LoadLines() {
  for (int g : {0, 1}) {
    Params().clear();
    Params().setValue(QStringLiteral("id"), BillId);
    Params().setValue(QStringLiteral("QueryType"), g == 0 ? QStringLiteral("JHHHD_ChuKu") : QStringLiteral("JHHHD_RuKu"));
    dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJList"), Params(), cdsDown());
    SelectGrid(g);
    SetRowCount(0);
    LoadDatasetToGrid(cdsDown(), true);
    if (RowCount() < Sys().DefaultBillRows) SetRowCount(Sys().DefaultBillRows);
    // the outgoing lines are stored negated and shown as they were entered
    if (g == 0) NegateLines(Lines());
  }
  SelectGrid(0);
}

bool TfrmBillJHHHD::LoadGridLayout() {
  const QString key = PageTitle() + (CurrentGrid() == dbX2() ? QStringLiteral("Down") : QStringLiteral("Up"));
  return LoadAutoColWidth(CurrentGrid(), key);
}

void TfrmBillJHHHD::SaveGridLayout() {
  const int previous = CurrentGrid() == dbX2() ? 1 : 0;
  for (int g : {0, 1}) {
    SelectGrid(g);
    if (CurrentGrid()->columnCount() > 0)
      SaveAutoColWidth(CurrentGrid(), PageTitle() + (g == 1 ? QStringLiteral("Down") : QStringLiteral("Up")));
  }
  SelectGrid(previous);
}

TOVRIN_REGISTER_BILL_FORM(7, [] { return (new TfrmBillJHHHD)->AsBillForm(); });
TOVRIN_REGISTER_BILL_MODULE(2006, "进货换货单", 7);

}  // namespace tovrin
