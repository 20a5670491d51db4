#include "client/bills/invoice/InvoiceForms.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "client/bills/AccountLines.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/form/LineColumns.h"
#include "client/bills/invoice/InvoiceRules.h"
#include "client/bills/invoice/TfrmSelectBill2.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

namespace {

const QString kTip = QStringLiteral("提示");
const QString kAdd = QStringLiteral("btnAdd");

// What the four forms differ in.
struct InvoiceSide {
  int type;
  const char* title;
  const char* partnerKind;
  int pickerMode;
};

QString GoodsCaption(const char* code, const char* def) {
  const QString c = Sys().BaseFieldCaption(FieldKind::Goods + QLatin1String(code));
  return c.isEmpty() ? QString::fromUtf8(def) : c;
}

Cols InvoiceLineTexts() {
  Cols c = LineTextColumns();
  c.front().caption = QStringLiteral("[%SEL%]行摘要");
  c.front().width = 100;
  return c;
}

// The source document's columns, the goods line's between them by goods.
Cols InvoiceColumns(bool byGoods) {
  Cols c{Col(QStringLiteral("[%NUM%Q%]s_id"), "s_id", 0, false, 0)};
  if (byGoods) c.push_back(Col(QStringLiteral("[%NUM%Q%]s_orderid"), "s_orderid", 0, false, 0));
  c.insert(c.end(), {Col(QStringLiteral("[%NUM%Q%]单据djType"), "djType", 0, false, 0), Col(QStringLiteral("[%NUM%Q%]orderid"), "orderid", 0, false, 0),
                     Col(QStringLiteral("单据编号"), "Code", 0, false, 100), Col(QStringLiteral("单据类型"), "dj_Caption", 1, false, 100),
                     Col(QStringLiteral("日期"), "date", 1, false, 100), Col(QStringLiteral("摘要"), "summery", 1, false, 100)});
  if (byGoods) {
    c.insert(c.end(), {Col(GoodsCaption("22", "商品编号"), "goodsCode", 1, false, 100), Col(GoodsCaption("21", "商品全名"), "goodsName", 1, false, 100),
                       Col(QStringLiteral("计量单位"), "unitname", 1, false, 100), Col(QStringLiteral("[%NUM%SUM%Q%]数量"), "s_Qty", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]价税合计"), "taxtotalSum", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%Q%]已开票数量"), "ykpQty", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%Q%]未开票数量"), "wkpQty", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]已开票金额"), "ykptotal", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]未开票金额"), "wkpTotal", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%Q%]本次开票数量"), "kpqty", 1, true, 100),
                       Col(QStringLiteral("[%NUM%SUM%P%]本次开票单价"), "kpPrice", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]本次开票金额"), "kpTotal", 1, true, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]余额"), "ye", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%Q%]余数"), "ye_QTy", 1, false, 100)});
  } else {
    c.insert(c.end(), {Col(QStringLiteral("[%NUM%SUM%M%]单据金额"), "taxtotalSum", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]已开票金额"), "ykptotal", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]未开票金额"), "wkpTotal", 1, false, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]本次开票金额"), "kpTotal", 1, true, 100),
                       Col(QStringLiteral("[%NUM%SUM%M%]余额"), "ye", 1, false, 100)});
  }
  return Join({c, InvoiceLineTexts()});
}

BillFormDecl InvoiceDecl(const InvoiceSide& d) {
  const bool byGoods = InvoicesByGoods(d.pickerMode);
  BillFormDecl s;
  s.billType = d.type;
  s.fallbackTitle = QString::fromUtf8(d.title);
  s.features = {ColConfigure, Add, Del, Print, BillSave, Bill};
  s.totalColumn.clear();
  s.toolCaptions = {{kAdd, QStringLiteral("选单")}, {tool::Post, QStringLiteral("保存")}, {tool::SavePrint, QStringLiteral("保存打印")}};
  HeaderTable partner = PartnerRow(QStringLiteral("开票单位"), QLatin1String(d.partnerKind));
  partner[1].caption = QStringLiteral("开票人");
  HeaderEditor amount = MoneyEditor(Role::None, "edkpje", QStringLiteral("开票金额"), "kptotal", 1, 2);
  s.header = Join({partner,
                   {TextEditor(Role::Summary, "edzhaiyao", QStringLiteral("摘要"), "summery", 1, 0),
                    TextEditor(Role::None, "edfjsm", QStringLiteral("发票号"), "comment", 1, 1), amount,
                    ButtonEditor("btnzdfp", QStringLiteral("自动分配"), 0, 0,
                                 [](TfrmBillAbstract& f) { static_cast<TfrmInvoiceBill&>(f).btnzdfpClick(); })},
                   {TextRow().back()}});
  LineSetDecl lines;
  lines.kind = LineKind::Documents;
  lines.queryType = byGoods ? QStringLiteral("DKASPKPDJ") : QStringLiteral("DKADKPDJ");
  lines.columns = [byGoods] { return InvoiceColumns(byGoods); };
  s.lineSets = {lines};
  s.balance = BalanceMode::None;
  s.hiddenStatusPanels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  s.prePost = PrePostCheck::None;
  s.checkBeforeDraft = false;
  s.missingText = QStringLiteral("你要打开的单据无效,有可能此张单据已被删除或修改！");
  return s;
}

constexpr InvoiceSide kPurchaseByDocument{67, "进货开票[按单据]", "gys", 0};
constexpr InvoiceSide kPurchaseByGoods{68, "进货开票[按商品]", "gys", 1};
constexpr InvoiceSide kSalesByDocument{69, "销售开票[按单据]", "client", 2};
constexpr InvoiceSide kSalesByGoods{70, "销售开票[按商品]", "client", 3};

}  // namespace

// ================================================================ the family

bool TfrmInvoiceBill::ByGoods() const { return Decl().billType == 68 || Decl().billType == 70; }
int TfrmInvoiceBill::PickerMode() const { return (Decl().billType >= 69 ? 2 : 0) + (ByGoods() ? 1 : 0); }
ThjLabeledCurrencyEdit* TfrmInvoiceBill::edkpje() const { return findChild<ThjLabeledCurrencyEdit*>(QStringLiteral("edkpje")); }
ThjLabeledTextEdit* TfrmInvoiceBill::edfjsm() const { return findChild<ThjLabeledTextEdit*>(QStringLiteral("edfjsm")); }

void TfrmInvoiceBill::FormCreate() {
  TfrmBillAbstract::FormCreate();
  BandedGrid* g = dbX();
  g->model()->setCanEdit([this](int record, const QString& f) { return GridEditing(record, f); });
  connect(g, &BandedGrid::cellEdited, this, [this](int row, const QString& f) { GridEditValueChanged(row, f); });
  connect(Tool(kAdd), &QAction::triggered, this, [this] { btnjhddClick(); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  if (ThjLabeledCurrencyEdit* e = edkpje()) e->SetMaxValue(99999999999.0);
  for (QWidget* w : std::initializer_list<QWidget*>{edfjsm(), edkpje()})
    if (w) w->setFocusPolicy(Qt::ClickFocus);
}

void TfrmInvoiceBill::FormShow() {
  TfrmBillAbstract::FormShow();
  if (Tool(kAdd)) Tool(kAdd)->setText(QStringLiteral("选单"));
}

void TfrmInvoiceBill::LoadLines() {
  Params().clear();
  Params().setValue(QStringLiteral("QueryType"), LineSet().queryType);
  Params().setValue(QStringLiteral("Filter"), QStringLiteral(";id=") + QString::number(BillId));
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_Get_KP"), Params(), cdsDown());
  SelectGrid(0);
  SetRowCount(0);
  LoadDatasetToGrid(cdsDown(), true);
  if (RowCount() < Sys().DefaultBillRows) SetRowCount(Sys().DefaultBillRows);
}

void TfrmInvoiceBill::NewBill() {
  TfrmBillAbstract::NewBill();
  if (ThjLabeledCurrencyEdit* e = edkpje()) e->SetValue(0);
  if (ThjLabeledTextEdit* e = edfjsm()) e->SetText(QString());
  Modified = false;
}

ParamList TfrmInvoiceBill::SaveHeader() {
  ParamList p = TfrmBillAbstract::SaveHeader();
  p.setEscaped(QStringLiteral("comment"), edfjsm() ? edfjsm()->Text().trimmed() : QString());
  return p;
}

QByteArray TfrmInvoiceBill::SaveLines() {
  SelectGrid(0);
  // credit lines travel with positive figures; the grid keeps its signs
  return KeyedLinesPacket(InvoiceRequestLines(Lines()), FieldList(), invoice::SourceId);
}

void TfrmInvoiceBill::CheckBill(bool posting) {
  BillCheckInput in = CheckInput(posting);
  auto ask = [this](const QString& t, const QString& m, const QStringList& b, int d) { return AskChoice(t, m, b, d, this); };
  CheckBillHeader(in, 0, ask);
  if (edfjsm()->Text().trimmed().isEmpty())
    throw CheckFailure(QStringLiteral("[发票号]不能为空，请重新输入"), QStringLiteral("edfjsm"));
  if (AmountOf(edkpje()) <= 0) throw CheckFailure(QStringLiteral("开票金额必须大于零"), QStringLiteral("edkpje"));
  SelectGrid(0);
  if (Money::fromDouble(AmountOf(edkpje())) != Money::fromDouble(SumColumn(invoice::Amount))) {
    if (ask(kTip, QStringLiteral("发票的开票金额与本次的开票金额不等，是否自动分配？"), {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1) != 1)
      throw CheckFailure(QStringLiteral("不提示"));
    btnzdfpClick();
  }
  const InvoiceRefusal r = CheckInvoiceLines(Lines(), ByGoods());
  if (!r.message.isEmpty()) throw CheckFailure(r.message, QString(), r.row, r.field);
}

void TfrmInvoiceBill::sumIntoHeader() {
  SelectGrid(0);
  if (ThjLabeledCurrencyEdit* e = edkpje()) e->SetValue(SumColumn(invoice::Amount));
}

void TfrmInvoiceBill::CalcRow(const QString& field, int row) {
  if (IsReadOnly()) return;
  Modified = true;
  SelectGrid(0);
  if (CalcInvoiceRow(Lines(), field, row, ByGoods())) sumIntoHeader();
}

void TfrmInvoiceBill::GridEditValueChanged(int row, const QString& field) {
  if (IsReadOnly()) return;
  CalcRow(field.isEmpty() ? (ByGoods() ? invoice::Qty : line::Qty) : field.toLower(), row);
}

bool TfrmInvoiceBill::GridEditing(int row, const QString& field) const {
  (void)field;
  return !IsReadOnly() && const_cast<TfrmInvoiceBill*>(this)->Lines().Id(invoice::SourceId, row) > 0;
}

void TfrmInvoiceBill::SetReadOnly(bool readOnly) {
  TfrmBillAbstract::SetReadOnly(readOnly);
  for (const QString& t : {kAdd, QStringLiteral("btnDel")})
    if (QAction* a = Tool(t)) a->setEnabled(!readOnly);
  if (auto* b = findChild<QPushButton*>(QStringLiteral("btnzdfp"))) b->setEnabled(!readOnly);
}

void TfrmInvoiceBill::btnzdfpClick() {
  if (IsReadOnly()) return;
  const Money amount = Money::fromDouble(RoundMoney(AmountOf(edkpje())));
  if (ThjLabeledCurrencyEdit* e = edkpje()) e->SetValue(amount.toDouble());
  SelectGrid(0);
  AllocateInvoice(Lines(), amount, ByGoods());
  Modified = true;
  sumIntoHeader();
}

void TfrmInvoiceBill::btnDelClick() {
  if (IsReadOnly() || RowCount() == 0) return;
  SelectGrid(0);
  const int row = GetFocusedRow();
  if (row >= 0 && Lines().Id(invoice::SourceId, row) > 0) Lines().DeleteRow(row);
}

void TfrmInvoiceBill::btnBillClick() {
  SelectGrid(0);
  if (RowCount() == 0) return;
  const int row = GetFocusedRow();
  const qint64 id = row >= 0 ? Lines().Id(invoice::SourceId, row) : 0;
  if (id <= 0) return;
  try {
    OpenBill(int(Lines().Id(invoice::SourceType, row)), id);
  } catch (const Error&) {
  }
}

void TfrmInvoiceBill::PartnerPicked(const TSelectInfo& info, bool changed) {
  (void)info;
  (void)changed;
  SelectGrid(0);
  SetRowCount(0);
  SetRowCount(Sys().DefaultBillRows);
  btnjhddClick();
}

bool TfrmInvoiceBill::btnjhddClick() {
  if (IsReadOnly()) return false;
  ThjLabeledButtonEdit* partner = Roles().partner;
  if (KeyOf(partner) <= 0) {
    ShowInfo(kTip, QStringLiteral("请先选择") + partner->Caption(), this);
    if (partner->isVisible() && partner->isEnabled()) partner->lineEdit()->setFocus();
    return false;
  }
  const QString code = edBillCode()->Text();
  const QDate date = edBillDate()->Date();
  bool pulled = false;
  try {
    TfrmSelectBill2 picker(this);
    TfrmSelectItems_Other6* filter = picker.FilterDialog();
    filter->SetMode(PickerMode());
    filter->page(PickerMode()).partner->SetRecord(partner->KeyText(), partner->Code(), partner->DisplayText());
    if (picker.LoadBills(true) && picker.Execute()) {
      DataSet& taken = ByGoods() ? picker.cdsDown() : picker.cdsx();
      SelectGrid(0);
      GridLineTable& l = Lines();
      LoadDatasetToGrid(taken, false);  // from the focused row on, past the lines that hold a source
      for (int r = 0; r < l.RowCount(); ++r) CalcRow(invoice::Amount.toLower(), r);
      Modified = true;
      pulled = true;
    }
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
  edBillCode()->SetText(code);
  edBillDate()->SetDate(date);
  return pulled;
}

// ================================================================ the members

#define TOVRIN_INVOICE_MEMBER(Form, side, type)                               \
  Form::Form(QWidget* parent) : TfrmInvoiceBill(parent) {                     \
    setObjectName(QStringLiteral(#Form).mid(1));                              \
    Create();                                                                 \
  }                                                                           \
  const BillFormDecl& Form::Decl() const {                                    \
    static const BillFormDecl decl = InvoiceDecl(side);                       \
    return decl;                                                              \
  }                                                                           \
  TOVRIN_REGISTER_BILL_FORM_OF_TYPE(type, Form);

TOVRIN_INVOICE_MEMBER(TfrmBillJHKPADJ, kPurchaseByDocument, 67)
TOVRIN_INVOICE_MEMBER(TfrmBillJHKPASP, kPurchaseByGoods, 68)
TOVRIN_INVOICE_MEMBER(TfrmBillXSKPADJ, kSalesByDocument, 69)
TOVRIN_INVOICE_MEMBER(TfrmBillXSKPASP, kSalesByGoods, 70)

}  // namespace tovrin
