#include "client/bills/quotes/QuoteForms.h"

#include <QCheckBox>
#include <QFrame>
#include <algorithm>

#include "client/bills/form/LineColumns.h"
#include "client/common/shell/ModuleRegistry.h"
#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

namespace {

// What the inquiry and the quotation differ in.
struct QuoteSide {
  int type;
  const char* title;
  const char* handler;
  const char* partnerKind;
  bool purchase;  // the inquiry: payables, prices under the cost right, every goods priced, a new unit re-prices
};

Cols QuoteColumns(bool purchase) {
  Cols units = UnitQtyColumns(false);
  // no second-unit quantity here; the quotation shows its unit with the goods
  units.erase(std::remove_if(units.begin(), units.end(), [](const LineColumnDecl& c) { return c.field == QLatin1String("fdwqty"); }),
              units.end());
  if (!purchase)
    for (LineColumnDecl& c : units)
      if (c.field == line::UnitName) c.band = 0;
  Cols prices = PriceTaxColumns(QStringLiteral("税额"));
  // the tax-inclusive price before the tax amount
  const auto at = [&prices](const char* f) {
    return std::find_if(prices.begin(), prices.end(), [f](const LineColumnDecl& c) { return c.field == QLatin1String(f); });
  };
  std::iter_swap(at("Taxtotal"), at("TaxPrice"));
  if (!purchase)
    for (LineColumnDecl& c : prices) c.caption.remove(QStringLiteral("Cost%"));
  Cols tail = GiftColumns(60);
  if (!purchase) tail.push_back(Col(QStringLiteral("[%NUM%SUM%Q%F%]到货数量"), "toQty", 1, false, 60));
  return Join({GoodsColumns(),
               {Col(QStringLiteral("成本算法"), "costmode", 0, false, 0), Col(QStringLiteral("[%F%]批号"), "ph", 0, false, 0),
                Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 0, false, 0), Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)},
               units, prices, LineTextColumns(), tail,
               {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150), Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 150)}});
}

BillFormDecl QuoteDecl(const QuoteSide& d) {
  BillFormDecl s;
  s.billType = d.type;
  s.fallbackTitle = QString::fromUtf8(d.title);
  s.features = {ColConfigure, Print, BillSave};
  s.toolCaptions = {{tool::Post, QStringLiteral("保存")}, {tool::SavePrint, QStringLiteral("保存打印")}};
  s.payableSide = d.purchase;
  s.priceKey = true;
  s.handlerPickSkipsDepartment = d.purchase;  // the inquiry's
  s.departmentKeptOnNew = true;
  if (!d.purchase)
    s.statusCaptions = {QStringLiteral("上次应收"), QStringLiteral("本次应收"), QStringLiteral("累计应收"),
                        QStringLiteral("上次预收"), QStringLiteral("本次预收"), QStringLiteral("累计预收")};
  HeaderTable partner = PartnerRow(QStringLiteral("往来单位"), QLatin1String(d.partnerKind));
  partner[1].caption = QString::fromUtf8(d.handler);
  s.header = Join({partner, TextRow(), {BillDiscountEditor()}});
  LineSetDecl lines;
  const bool purchase = d.purchase;
  lines.columns = [purchase] { return QuoteColumns(purchase); };
  lines.calcFamily = CalcFamily::NoFreight;  // the discount-and-tax row calculation
  // the price page from inside the price editor (the inquiry's) or F6, not from the cell
  lines.priceCellDoubleClick = false;
  // inside the quantity and price editors the quotation does nothing
  lines.editorDoubleClicks = d.purchase;
  s.lineSets = {lines};
  s.lineRules.refreshCost = false;
  s.lineRules.expiredBatches = false;
  s.lineRules.everyGoodsTypePriced = d.purchase;
  s.unitReprices = d.purchase;
  s.hiddenStatusPanels = {0, 1, 2, 3, 6, 7, 8, 9};
  s.balance = BalanceMode::None;
  s.prePost = PrePostCheck::None;
  s.checkBeforeDraft = false;
  return s;
}

constexpr QuoteSide kInquiry{64, "询价单", "询价人", "gys", true};
constexpr QuoteSide kQuotation{65, "报价单", "报价人", "client", false};

}  // namespace

void TfrmQuoteBill::FormCreate() {
  TfrmBillAbstract::FormCreate();
  cbOver_ = new QCheckBox(QStringLiteral("订单完成"), panTitle());
  cbOver_->setObjectName(QStringLiteral("cbOver"));
  cbOver_->hide();
}

void TfrmQuoteBill::LoadBill() {
  TfrmBillAbstract::LoadBill();
  if (BillId <= 0 || !cdsx().active() || cdsx().isEmpty()) return;
  Field* over = cdsx().findField(QStringLiteral("isOver"));
  cbOver_->setChecked(over && over->asInteger() != 0);
}

TfrmBillXJD::TfrmBillXJD(QWidget* parent) : TfrmQuoteBill(parent) {
  setObjectName(QStringLiteral("frmBillXJD"));
  Create();
}

const BillFormDecl& TfrmBillXJD::Decl() const {
  static const BillFormDecl decl = QuoteDecl(kInquiry);
  return decl;
}

TfrmBillBJD::TfrmBillBJD(QWidget* parent) : TfrmQuoteBill(parent) {
  setObjectName(QStringLiteral("frmBillBJD"));
  Create();
}

const BillFormDecl& TfrmBillBJD::Decl() const {
  static const BillFormDecl decl = QuoteDecl(kQuotation);
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(64, TfrmBillXJD);
TOVRIN_REGISTER_BILL_FORM_OF_TYPE(65, TfrmBillBJD);

namespace {
// A new inquiry or quotation under a module of its own, opened by number
// only (the menus offer 2026 and 2027); the document factory checks the
// right of the type's module.
const bool kNewQuoteModules = [] {
  for (const QuoteSide* side : {&kInquiry, &kQuotation}) {
    ModuleInfo m;
    m.number = side->type == kInquiry.type ? 401701 : 401901;
    m.caption = QString::fromUtf8(side->title);
    m.kind = ModuleKind::Bill;
    m.billType = side->type;
    m.noRightCheck = true;
    m.listed = false;
    RegisterModule(m);
  }
  return true;
}();
}  // namespace

}  // namespace tovrin
