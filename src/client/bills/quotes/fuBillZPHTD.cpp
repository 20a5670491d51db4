#include "client/bills/quotes/fuBillZPHTD.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "client/bills/form/FormEditors.h"
#include "client/bills/form/LineColumns.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/picker/SelectBase.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

namespace {

constexpr int kGiftContract = 71, kQuotation = 65, kReceipt = 21;
const QString kDepositAccount = QStringLiteral("edfkzh"), kDepositAmount = QStringLiteral("edfkje");

Cols ContractColumns() {
  Cols prices = PriceTaxColumns(QStringLiteral("税额"));
  for (LineColumnDecl& c : prices) {
    c.caption.remove(QStringLiteral("Cost%"));
    // only price and amount show; discount and tax are kept, not shown
    if (c.field != line::Price && c.field != line::Total) c.width = 0;
    if (c.field == line::Discount) c.caption = QStringLiteral("[%D%]折扣");
  }
  Cols texts = LineTextColumns();
  texts.front().caption = QStringLiteral("[%SEL%]行摘要");
  texts.front().width = 60;
  Cols units = UnitQtyColumns(false);
  for (LineColumnDecl& c : units)
    if (c.field == line::UnitName) c.band = 0;
  Cols c = Join({GoodsColumns(), LineWarehouseColumns(),
               {Col(QStringLiteral("成本算法"), "costmode", 0, false, 0), Col(QStringLiteral("[%F%]批号"), "ph", 0, false, 60),
                Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 0, false, 80), Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)},
               units, prices, texts, GiftColumns(0), {Col(QStringLiteral("[%NUM%SUM%Q%]发货数量"), "toQty", 1, false, 60)},
               SourceKeyColumns()});
  for (LineColumnDecl& col : c)
    if (col.field == QLatin1String("UnitRate")) col.width = 150;
  return c;
}

// The deposit editors: on a strip the form never shows; a deposit comes only with a saved contract.
void CheckDeposit(TfrmBillAbstract& f) {
  auto* amount = f.findChild<ThjLabeledCurrencyEdit*>(kDepositAmount);
  auto* account = f.findChild<ThjLabeledButtonEdit*>(kDepositAccount);
  if (AmountOf(amount) < 0)
    throw CheckFailure(QStringLiteral("[收款金额]不能为负数，请重新输入"), kDepositAmount);
  if (AmountOf(amount) > 0 && KeyOf(account) <= 0)
    throw CheckFailure(QStringLiteral("[收款账户]不能为空，请重新输入"), kDepositAccount);
}

}  // namespace

TfrmBillZPHTD::TfrmBillZPHTD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillZPHTD"));
  Create();
}

const BillFormDecl& TfrmBillZPHTD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.billType = kGiftContract;
    s.fallbackTitle = QStringLiteral("赠品合同单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Jhdd};
    s.toolCaptions = {{tool::Post, QStringLiteral("保存")}, {tool::SavePrint, QStringLiteral("保存打印")}};
    s.payableSide = false;
    HeaderEditor account = PickerEditor(Role::None, "edfkzh", QStringLiteral("收款账户"), "sfkKm_id", "sfkKm_Name",
                                        "现金银行明细", 1, 1);
    HeaderEditor amount = MoneyEditor(Role::None, "edfkje", QStringLiteral("收款金额"), "sfkTotal", 1, 2);
    s.header = PartnerHeader(QStringLiteral("购买单位"), QStringLiteral("client"), QStringLiteral("发货仓库"), false);
    s.header.insert(s.header.end(), {account, amount});
    LineSetDecl lines;
    lines.columns = [] { return ContractColumns(); };
    lines.calcFamily = CalcFamily::NoFreight;  // the discount-and-tax row calculation
    lines.priceCellDoubleClick = false;        // the price page from inside the price editor
    s.lineSets = {lines};
    s.lineRules.pricesOnPost = false;
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    PullDecl quotations;
    quotations.tool = tool::Pull;
    quotations.sourceType = kQuotation;
    quotations.takes = {TakePartner(), TakeHandler()};
    // a pulled line names its quotation line in s_orderid; its own line id is the contract's to give
    quotations.eachLine = [](TfrmBillAbstract& f, int row, DataSet&) { f.Lines().SetCell(line::LineId, row, Value()); };
    s.pulls = {quotations};
    s.beforeLineChecks = {CheckDeposit};
    s.balance = BalanceMode::None;
    s.hiddenStatusPanels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // the stock the gift goods leave, per goods and warehouse
    s.prePost = PrePostCheck::OutgoingStock;
    return s;
  }();
  return decl;
}

void TfrmBillZPHTD::FormCreate() {
  TfrmBillAbstract::FormCreate();
  hideDeposit();
  // the partner's balances at the right of the title panel
  lbys_ = new QLabel(QStringLiteral("应收款："), panTitle());
  lbys_->setObjectName(QStringLiteral("lbys"));
  lbyushou_ = new QLabel(QStringLiteral("预收款："), panTitle());
  lbyushou_->setObjectName(QStringLiteral("lbyushou"));
  panTitle()->installEventFilter(this);
  placeBalances();
}

void TfrmBillZPHTD::FormShow() {
  TfrmBillAbstract::FormShow();
  // the header layout shows what it holds; the deposit strip stays hidden
  hideDeposit();
  const bool balances = Sys().RightFlag(right::PartnerBalance);
  lbys_->setVisible(balances);
  lbyushou_->setVisible(balances);
  placeBalances();
}

void TfrmBillZPHTD::FormActivate() {
  TfrmBillAbstract::FormActivate();
  placeBalances();  // beside the title buttons placed at the first activation
}

bool TfrmBillZPHTD::eventFilter(QObject* watched, QEvent* e) {
  if (watched == panTitle() && e->type() == QEvent::Resize) placeBalances();
  return TfrmBillAbstract::eventFilter(watched, e);
}

void TfrmBillZPHTD::placeBalances() {
  if (!lbys_) return;
  // right-aligned, left of the title buttons where they show
  int right = panTitle()->width() - 10;
  for (QToolButton* b : panTitle()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (!b->isHidden()) right = std::min(right, b->x() - 10);
  const int width = 150, top = std::max(0, panTitle()->height() - 26);
  lbyushou_->setGeometry(std::max(0, right - width), top, width, 20);
  lbys_->setGeometry(std::max(0, right - 2 * width), top, width, 20);
}

void TfrmBillZPHTD::setBalances(const QString& receivable, const QString& advance) {
  lbys_->setText(QStringLiteral("应收款：") + receivable);
  lbyushou_->setText(QStringLiteral("预收款：") + advance);
}

void TfrmBillZPHTD::PartnerPicked(const TSelectInfo& info, bool changed) {
  TfrmBillAbstract::PartnerPicked(info, changed);
  setBalances(FloatToStr(RoundMoney(info.ysTotal.toDouble() - info.yfTotal.toDouble())),
              FloatToStr(RoundMoney(info.yushouTotal.toDouble() - info.yufuTotal.toDouble())));
}

void TfrmBillZPHTD::hideDeposit() {
  for (const QString& name : {kDepositAccount, kDepositAmount})
    if (QWidget* w = findChild<QWidget*>(name)) w->hide();
}

void TfrmBillZPHTD::LoadBill() {
  TfrmBillAbstract::LoadBill();
  if (BillId <= 0 || !cdsx().active() || cdsx().isEmpty()) return;
  if (Sys().RightFlag(right::PartnerBalance)) {
    DataSet ds;
    if (ReadPartnerBalance(ds))
      setBalances(ds.fieldByName(QStringLiteral("ystotal")).asString(), ds.fieldByName(QStringLiteral("yushoutotal")).asString());
  }
  // the contract's completion in the status flag
  auto number = [this](const char* f) {
    Field* fd = cdsx().findField(QLatin1String(f));
    return fd ? fd->asInteger() : 0;
  };
  const qint64 over = number("isOver"), state = number("dj_state");
  QString word;
  if (over == 0 && state == 2) word = QStringLiteral("未完成");
  if (over == 1) word = QStringLiteral("已完成");
  if (over == 2) word = QStringLiteral("强制完成");
  if (over == 0 && state == 2)
    for (int r : Lines().GoodsRows())
      if (Lines().Number(QStringLiteral("toQty"), r) > 0) {
        word = QStringLiteral("已发货");
        break;
      }
  if (word.isEmpty() || number("isred") == 1 || number("isredword") == 1) return;
  lblFlag()->setText(word);
  shpFlag()->show();
}

void TfrmBillZPHTD::NewBill() {
  TfrmBillAbstract::NewBill();
  setBalances(QStringLiteral("0"), QStringLiteral("0"));
  if (auto* a = findChild<ThjLabeledButtonEdit*>(kDepositAccount)) a->Clear();
  if (auto* m = findChild<ThjLabeledCurrencyEdit*>(kDepositAmount)) m->SetValue(0);
}

ParamList TfrmBillZPHTD::SaveHeader() {
  ParamList p = TfrmBillAbstract::SaveHeader();
  const double deposit = AmountOf(findChild<ThjLabeledCurrencyEdit*>(kDepositAmount));
  if (!On(Option::AdvanceOnOrder) || deposit <= 0) return p;
  // the receipt request: a receipt number drawn anew at each save
  const QString receiptNumber = GetNextBillCode(kReceipt, edBillDate()->DateText());
  auto* account = findChild<ThjLabeledButtonEdit*>(kDepositAccount);
  const QString summary = QStringLiteral("收到[") + Roles().partner->DisplayText() + QStringLiteral("]定金，") +
                          (account ? account->DisplayText() : QString()) + u':' + FloatToStr(deposit) +
                          QStringLiteral(",订单编号：") + edBillCode()->Text();
  p.setValue(QStringLiteral("filter"),
             FilterString().add(QStringLiteral("billCode"), receiptNumber).add(QStringLiteral("summery"), summary).text());
  return p;
}

void TfrmBillZPHTD::SaveBill(bool post) {
  TfrmBillAbstract::SaveBill(post);
  if (post) Sys().PostedGiftContractsExist = true;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(71, TfrmBillZPHTD);

}  // namespace tovrin
