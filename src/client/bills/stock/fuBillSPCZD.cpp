#include "client/bills/stock/fuBillSPCZD.h"

#include <QAction>

#include "client/bills/form/TwoGrids.h"
#include "client/bills/stock/AssemblyTemplates.h"
#include "client/bills/stock/StockFamily.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"

namespace tovrin {

using namespace bills;

namespace {
Cols AssemblyColumns(bool out) {
  StockLineDecl l;
  l.batch = out ? BatchEntry::Picked : BatchEntry::Typed;
  l.datesEditable = !out;
  l.priceEditable = true;
  l.costPrice = out;
  l.costTags = out;  // what comes in is priced by the user and shown to everyone
  l.gifts = true;
  return StockLineColumns(l, out ? QStringLiteral("出库") : QStringLiteral("入库"));
}

const std::array<TotalLabel, 5> kLabels = {{{"lbhcQty", QStringLiteral("换出数量：")},
                                            {"lbhcTotal", QStringLiteral("换出金额：")},
                                            {"lbhrqty", QStringLiteral("换入数量：")},
                                            {"lbhrTotal", QStringLiteral("换入金额：")},
                                            {"", QString()}}};
}  // namespace

TfrmBillSPCZD::TfrmBillSPCZD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillSPCZD"));
  Create();
}

const BillFormDecl& TfrmBillSPCZD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s = StockDecl(kAssembly, QStringLiteral("商品拆装单"), StockLineDecl{}, CalcFamily::AtCost);
    StockHeaderDecl h;
    h.warehouseCaption = QStringLiteral("入货仓库");
    h.outCaption = QStringLiteral("出货仓库");
    h.warehouseName = QStringLiteral("edhrck");
    h.outName = QStringLiteral("edhcck");
    ShownWhen cost;
    cost.costVisible = true;
    cost.hideOnly = true;
    s.header = Join({StockHeader(h), {TotalLabelEditor(kLabels[0], 1, 2), TotalLabelEditor(kLabels[2], 1, 4)},
                     ShownOnlyWhen({TotalLabelEditor(kLabels[1], 1, 3), TotalLabelEditor(kLabels[3], 1, 5)}, cost)});
    LineSetDecl out = s.lineSets[0];
    out.columns = [] { return AssemblyColumns(true); };
    out.queryType = QStringLiteral("SPCZD_ChuKu");
    out.warehouse = Role::OutWarehouse;
    out.negated = true;
    out.layoutKey = QStringLiteral("Up");
    out.pricesOnPost = false;
    // stock goods leave at their cost; goods of other types at the price typed
    out.calcFamily = CalcFamily::StockGoodsAtCost;
    out.giftInPopup = false;
    out.blankedWarehouseTakesHeader = true;
    out.choosePrice = false;  // only what comes in has its price chosen
    out.auxQtyOnDoubleClick = false;
    LineSetDecl in;
    in.columns = [] { return AssemblyColumns(false); };
    in.queryType = QStringLiteral("SPCZD_RuKu");
    in.layoutKey = QStringLiteral("Down");
    in.calcFamily = CalcFamily::Priced;
    in.pricesOnPost = true;  // what comes in needs its price (gift lines aside)
    in.priceCellDoubleClick = false;  // the price choice opens from inside the price's editor
    in.auxQtyOnDoubleClick = false;
    in.blankedWarehouseTakesHeader = true;
    s.lineSets = {out, in};
    s.prePost = PrePostCheck::StockThenCostsIfNegative;
    s.editingNeedsPriceRight = true;
    s.singleWarehouseBothSides = true;  // the only warehouse gives and takes
    return s;
  }();
  return decl;
}

bool TfrmBillSPCZD::CustomerLayout() {
  return ConfigIni().readString(QStringLiteral("DINGZHI"), QStringLiteral("KEHUMING")) == kCustomerLayout;
}

void TfrmBillSPCZD::AddPrintVariables(QStringList& lines) {
  TfrmBillAbstract::AddPrintVariables(lines);
  if (!CustomerLayout()) return;
  // the product: the first incoming line
  SelectGrid(1);
  auto first = [this](const char* field) { return RowCount() > 0 ? Lines().Text(QLatin1String(field), 0) : QString(); };
  lines << QStringLiteral("产品编号=") + first("code") << QStringLiteral("产品名称=") + first("fullname")
        << QStringLiteral("产品批号=") + first("ph") << QStringLiteral("数量=") + first("qty");
}

void TfrmBillSPCZD::BuildPrintDetail(DataSet& detail) {
  BuildTwoGridDetail(*this, detail,
                     {QStringLiteral("批号"), QStringLiteral("生产日期"), QStringLiteral("单位"), QStringLiteral("辅助数量"),
                      QStringLiteral("辅助数量1"), QStringLiteral("辅助数量2"), QStringLiteral("数量"), QStringLiteral("单价"),
                      QStringLiteral("金额")},
                     {"ph", "outdate", "unitName", "fzqty", "fzqty1", "fzqty2", "qty", "Price", "Total"},
                     QStringLiteral("入库"), !CustomerLayout());
}

void TfrmBillSPCZD::ShowPartnerBalance() { ShowTwoGridTotals(*this, SumTwoGrids(*this, line::Total), kLabels); }

double TfrmBillSPCZD::DocumentTotal() { return SumTwoGrids(*this, line::Total).difference.toDouble(); }

void TfrmBillSPCZD::NewBill() {
  TfrmBillAbstract::NewBill();
  // the totals of the document left start again from nothing
  for (const TotalLabel& l : kLabels)
    if (auto* label = findChild<ThjCaptionLabel*>(QLatin1String(l.name)); label && *l.name) label->ShowValue(QString());
}

void TfrmBillSPCZD::FormShow() {
  TfrmBillAbstract::FormShow();
  QAction* balance = Tool(QStringLiteral("btnQuery"));
  QAction* templates = Tool(QStringLiteral("btnAdd"));
  balance->setText(QStringLiteral("自动找平"));
  // a posted document is not balanced again; who sees no costs has no balance
  balance->setVisible(PageMode() != 2 && Sys().RightFlag(right::CostVisible));
  templates->setText(QStringLiteral("调用模板"));
  templates->setVisible(true);
  if (!toolsBound_) {
    toolsBound_ = true;
    connect(templates, &QAction::triggered, this, [this] { btnjhddClick(); });
    connect(balance, &QAction::triggered, this, [this] { btnQueryClick(); });
  }
  ArrangeToolButtons();
}

void TfrmBillSPCZD::btnjhddClick() { LoadTemplateLines(*this); }

void TfrmBillSPCZD::btnQueryClick() {
  if (IsReadOnly()) return;
  SelectGrid(0);
  const double outgoing = SumColumn(line::Total);
  SelectGrid(1);
  const int row = SingleGoodsRow(Lines());
  if (row < 0) return;
  Lines().SetCell(line::Total, row, Value(outgoing));
  CalcRow(line::Total.toLower(), row);
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(9, TfrmBillSPCZD);

}  // namespace tovrin
