#include "client/bills/fuBillJHD.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "client/bills/purchase/PurchasePull.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Numbers.h"
#include "common/SqlText.h"

namespace tovrin {

using namespace bills;

// ================================================================ rules of the receipt

namespace bills {

QDate PaymentDueDate(const QDate& billDate, int day) {
  if (day <= 0 || !billDate.isValid()) return QDate();
  int y = billDate.year(), m = billDate.month();
  if (billDate.day() > day) {
    if (m <= 11) {
      ++m;
    } else {
      m = 1;
      ++y;
    }
  }
  for (int d = day; d >= day - 3; --d) {
    const QDate t = QDate::fromString(QStringLiteral("%1-%2-%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("yyyy-MM-dd"));
    if (t.isValid()) return t;
  }
  return QDate();
}

std::vector<double> FreightShares(const std::vector<double>& qty, const std::vector<bool>& hasGoods, double freight) {
  double s = 0;
  for (double q : qty) s += q;
  s = RoundTo(s, 4);
  const double f = RoundTo(freight, 4);
  if (s <= 0) return {};
  const double u = RoundTo(freight / s, 10);
  std::vector<double> out(qty.size(), 0);
  double sum = 0;
  int last = -1;
  for (size_t i = 0; i < qty.size(); ++i) {
    if (!hasGoods[i]) continue;
    out[i] = RoundTo(RoundTax(qty[i] * u), 4);
    sum = RoundTo(sum + out[i], 4);
    last = int(i);
  }
  if (last >= 0 && sum != f) out[size_t(last)] = RoundTo(out[size_t(last)] + f - sum, 4);
  return out;
}

}  // namespace bills

// ================================================================ the form

TfrmBillJHD::TfrmBillJHD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillJHD"));
  Create();
  // the pulls of purchase orders and inquiries
  connect(Tool(QStringLiteral("btnjhdd")), &QAction::triggered, this, [this] { PullOrdersIntoReceipt(*this); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { PullInquiryIntoReceipt(*this); });
}

const BillFormSpec& TfrmBillJHD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = 5;
    s.fallbackTitle = QStringLiteral("进货单");
    s.features = {3, 11, 15, 16, 17, 54, 60, 62};
    s.calcFamily = CalcFamily::FreightAndCost;
    s.moneySide = MoneySide::Pays;
    s.payableSide = true;
    s.checkBeforeDraft = true;
    return s;
  }();
  return spec;
}

std::vector<LineColumnSpec> TfrmBillJHD::LineColumns() const {
  using K = LineColumnSpec::Kind;
  const TSysSettings& sys = Sys();
  const QString goodsCode = sys.BaseFieldCaption(FieldKind::Goods + QStringLiteral("22"));
  const QString goodsName = sys.BaseFieldCaption(FieldKind::Goods + QStringLiteral("21"));
  const QString stockCode = sys.BaseFieldCaption(FieldKind::Warehouse + QStringLiteral("22"));
  const QString stockName = sys.BaseFieldCaption(FieldKind::Warehouse + QStringLiteral("21"));
  const QString weight = sys.BaseFieldCaption(FieldKind::Goods + QStringLiteral("28"));
  const int lineStock = sys.SysOption(2005) ? 90 : 0;
  const int freight = sys.SysOption(2032) ? 100 : 0;
  auto c = [](const QString& cap, const char* f, int band, bool edit, int w, K k = K::Plain) {
    return LineColumnSpec{cap, QLatin1String(f), band, edit, w, k};
  };
  return {
      c(QStringLiteral("[%NUM%Q%]商品ID"), "goodsid", 0, false, 0),
      c(QStringLiteral("[%NUM%Q%]orderid"), "orderid", 0, false, 0),
      c(goodsCode, "code", 0, false, 0),
      c(goodsName, "fullname", 0, false, 0),
      c(QStringLiteral("[%SET%CNT%F%]") + goodsCode, "goodsCode", 0, true, 90, K::GoodsButton),
      c(QStringLiteral("[%SET%]") + goodsName, "goodsname", 0, true, 200, K::GoodsButton),
      c(QString(), "", 1, false, 0, K::GoodsExtras),
      c(QStringLiteral("[%NUM%Q%]仓库iD"), "IntoStock_id", 1, false, 0),
      c(QStringLiteral("[]仓库编号"), "IntoStock_code", 1, false, 0),
      c(QStringLiteral("[]仓库全名"), "IntoStock_name", 1, false, 0),
      c(QStringLiteral("[%SET%F%]") + stockCode, "IntoStockCode", 1, true, lineStock, K::StockButton),
      c(QStringLiteral("[%SET%]") + stockName, "IntoStockname", 1, true, lineStock, K::StockButton),
      c(QStringLiteral("成本算法"), "costmode", 1, false, 0),
      c(QStringLiteral("[%F%]批号"), "ph", 1, true, 60),
      c(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 1, true, 80),
      c(QStringLiteral("[%DATA%F%]有效期至"), "yxqdate", 1, true, 80),
      c(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0),
      c(QStringLiteral("[%NUM%Q%]单位id"), "unitid", 1, false, 0),
      c(QStringLiteral("[%SEL%]单位"), "unitName", 1, false, 60),
      c(QStringLiteral("[%NUM%T%F%]单位关系"), "rate", 1, false, 10),
      c(QStringLiteral("[%F%]辅助数量"), "fzqty", 1, false, 100),
      c(QStringLiteral("[%F%]辅助数量1"), "fzqty1", 1, false, 60),
      c(QStringLiteral("[%F%]辅助数量2"), "fzqty2", 1, false, 60),
      c(QStringLiteral("[%F%]基本数量"), "jbdwqty", 1, false, 100),
      c(QStringLiteral("[%NUM%SUM%Q%]数量"), "qty", 1, true, 120),
      c(QStringLiteral("[%NUM%SUM%Q%]副单位数量"), "fdwqty", 1, true, sys.SysOption(2029) ? 120 : 0),
      c(QStringLiteral("[%NUM%P%Cost%]单价"), "Price", 1, true, 100),
      c(QStringLiteral("[%NUM%SUM%M%Cost%]金额"), "Total", 1, true, 100),
      c(QStringLiteral("[%D%F%]折扣"), "discount", 1, true, 100),
      c(QStringLiteral("[%NUM%P%Cost%F%]折后单价"), "discountprice", 1, true, 100),
      c(QStringLiteral("[%NUM%SUM%M%Cost%F%]折后金额"), "discounttotal", 1, true, 100),
      c(QStringLiteral("[%NUM%T%F%]税率"), "tax", 1, true, 100),
      c(QStringLiteral("[%NUM%SUM%M%Cost%F%]税金"), "Taxtotal", 1, false, 100),
      c(QStringLiteral("[%NUM%P%Cost%F%]含税单价"), "TaxPrice", 1, true, 100),
      c(QStringLiteral("[%NUM%SUM%M%Cost%F%]含税金额"), "taxTotalSum", 1, true, 100),
      c(QStringLiteral("[%NUM%SUM%M%]运费"), "yfTotal", 1, true, freight),
      c(QStringLiteral("[%NUM%P%Cost%]入库单价"), "costPrice", 1, false, freight),
      c(QStringLiteral("[%NUM%SUM%M%Cost%]入库金额"), "costTotal", 1, false, freight),
      c(QStringLiteral("[%NUM%P%F%]零售价"), "lsPrice", 1, false, 100),
      c(QStringLiteral("[%NUM%SUM%M%F%]零售金额"), "lsTotal", 1, false, 100),
      c(QStringLiteral("[%NUM%SUM%M%]开票金额"), "kpTotal", 1, false, 0),
      c(QStringLiteral("[]是否赠品"), "RowTypeName", 1, false, 60),
      c(QStringLiteral("[%NUM%]是否赠品"), "RowType", 1, false, 0),
      c(QStringLiteral("[]行摘要"), "comment", 1, true, 150),
      c(QStringLiteral("[%F%]附加信息一"), "rowbeizhu1", 1, true, 100),
      c(QStringLiteral("[%F%]附加信息二"), "rowbeizhu2", 1, true, 100),
      c(QStringLiteral("[%F%]附加信息三"), "rowbeizhu3", 1, true, 100),
      c(QStringLiteral("[%F%]附加信息四"), "rowbeizhu4", 1, true, 100),
      c(QStringLiteral("[%F%]附加信息五"), "rowbeizhu5", 1, true, 100),
      c(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
      c(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 100),
      c(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
      c(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0),
      c(QStringLiteral("[]原订单号"), "YuanDingDanHao", 1, false, sys.SysOption(2030) ? 150 : 0),
      c(QStringLiteral("[%NUM%SUM%Q%]") + weight + QStringLiteral("合计"), "zhongliangAll", 1, false,
        sys.SysOption(2060) ? 80 : 0),
      c(QStringLiteral("[]对方") + goodsCode, "duifangbianhao", 1, false, sys.SysOption(2061) ? 80 : 0),
  };
}

void TfrmBillJHD::BuildHeader() {
  BillHeaderRoles& r = Roles();
  auto button = [this](const char* name, const char* cap, const char* field, const char* display, const char* kind,
                       int row, int col, bool add, bool lower = false) {
    auto* e = AddEditor<ThjLabeledButtonEdit>(QLatin1String(name), QString::fromUtf8(cap), QLatin1String(field),
                                              QLatin1String(display), row, col, lower);
    e->SetUProperties(QLatin1String(kind));
    e->SetUbtnAdd(add);
    return e;
  };
  auto money = [this](const char* name, const char* cap, const char* field, int row, int col) {
    return AddEditor<ThjLabeledCurrencyEdit>(QLatin1String(name), QString::fromUtf8(cap), QLatin1String(field), QString(),
                                             row, col, true);
  };
  r.partner = button("eddw", "供货单位", "wldw_id", "wldw_Name", "gys", 0, 0, true);
  r.partner->SetButtonHandler([this](int) { eddwPropertiesButtonClick(); });
  r.handler = button("edjsr", "经手人", "jsr_id", "jsr_Name", "zhiyuan", 0, 1, true);
  r.handler->SetButtonHandler([this](int) { edjsrPropertiesButtonClick(); });
  r.department = button("edbm", "部门", "dep_id", "bm_Name", "bumen", 0, 2, true);
  edjhrq_ = AddEditor<ThjLabeledDateEdit>(QStringLiteral("edjhrq"), QStringLiteral("付款日期"), QStringLiteral("sfkDate"),
                                          QStringLiteral("sfkDate"), 1, 1);
  edjhrq_->SetDate(Sys().LoginDate);
  edjhrq_->setFocusPolicy(Qt::NoFocus);
  r.warehouse = button("edshck", "收货仓库", "IntoStock_id", "IntoStock_Name", "cangku", 1, 0, true);
  AddEditor<ThjLabeledTextEdit>(QStringLiteral("edzhaiyao"), QStringLiteral("摘要"), QStringLiteral("summery"),
                                QStringLiteral("summery"), 2, 0);
  r.note = button("edfjsm", "附加说明", "", "comment", "zhaiyao", 2, 1, true);
  r.note->setFocusPolicy(Qt::NoFocus);
  r.billDiscount = AddEditor<ThjLabeledCurrencyEdit>(QStringLiteral("edzdzk"), QStringLiteral("整单折扣"),
                                                     QStringLiteral("billDiscount"), QStringLiteral("billDiscount"), 1, 2);
  connect(r.billDiscount, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { edzdzkPropertiesEditValueChanged(); });
  static const char* const kNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (int i = 1; i <= 10; ++i) {
    auto* t = AddEditor<ThjLabeledTextEdit>(QStringLiteral("edzidingyi%1").arg(i),
                                            QStringLiteral("自定义") + QString::fromUtf8(kNumbers[i - 1]),
                                            QStringLiteral("zidingyi%1").arg(i), QString(), 2, 2);
    t->SetTag(111);
    t->hide();
  }

  // the lower panel: payment, discount, freight
  r.payAccount = button("edfkzh", "付款账户", "sfkKm_id", "sfkKm_Name", "fkkm", 0, 0, false, true);
  r.payAmount = money("edfkje", "付款金额", "sfkTotal", 0, 1);
  auto multi = [this](const char* name, QWidget* amount, int type) {
    amount->resize(amount->width() - 28, amount->height());
    auto* b = new QPushButton(QStringLiteral("…"), lowerPanel());
    b->setObjectName(QLatin1String(name));
    b->setToolTip(QStringLiteral("多账户"));
    b->setGeometry(amount->x() + amount->width() + 2, amount->y(), 24, amount->height());
    connect(b, &QPushButton::clicked, this, [this, type] { MultiAccountClick(type); });
    return b;
  };
  btnfkje_ = multi("btnfkje", r.payAmount, 1);
  connect(r.payAmount, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { ShowPartnerBalance(); });
  r.discountRate = money("edyouhuibilv", "优惠比率(%)", "YouHuiBiLv", 0, 2);
  connect(r.discountRate, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { edyouhuibilvPropertiesEditValueChanged(); });
  r.discountAmount = money("edyhje", "优惠金额", "youhuiTotal", 0, 3);
  connect(r.discountAmount, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { ShowPartnerBalance(); });
  r.remainingLabel = new QLabel(lowerPanel());
  r.remainingLabel->setObjectName(QStringLiteral("lbyhhje"));
  r.remainingLabel->setGeometry(8 + 4 * 230, 4, 200, 22);
  r.freightPartner = button("edyfwldw", "运费往来单位", "yfwldw_id", "yfwldw_Name", "wldw", 1, 0, true, true);
  r.freightAccount = button("edyffkzh", "运费付款账户", "yfKm_id", "yfKm_Name", "fkkm", 1, 1, false, true);
  r.freightPayment = money("edyffkje", "运费付款金额", "yfTotal", 1, 2);
  r.freightTotal = money("edyfhj", "运费合计", "yfTotalSum", 1, 3);
  btnyffkje_ = multi("btnyffkje", r.freightPayment, 2);
  auto* zdfp = new QPushButton(QStringLiteral("自动分配"), lowerPanel());
  zdfp->setObjectName(QStringLiteral("btnzdfp"));
  zdfp->setGeometry(8 + 4 * 230, 30, 80, 22);
  connect(zdfp, &QPushButton::clicked, this, [this] { btnzdfpClick(); });
  btnzdfp_ = zdfp;
}

void TfrmBillJHD::FormShow() {
  TfrmBillAbstract::FormShow();
  const BillHeaderRoles& r = Roles();
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setText(BillTypes().caption(8));
  if (QAction* a = Tool(QStringLiteral("btnRefurbish"))) a->setText(BillTypes().caption(64));
  if (QAction* a = Tool(QStringLiteral("btnList"))) a->setText(BillTypes().caption(4));
  r.discountRate->setVisible(Sys().SysOption(2019));
  const bool freight = Sys().SysOption(2032);
  for (QWidget* w : std::initializer_list<QWidget*>{r.freightPartner, r.freightAccount, r.freightPayment, r.freightTotal,
                                                    btnzdfp_, btnyffkje_})
    w->setVisible(freight);
  lowerPanel()->setMinimumHeight(freight ? 58 : 38);
  lowerPanel()->setMaximumHeight(freight ? 58 : 38);
  if (!HasRight(ModuleCode(), QStringLiteral("04"), QStringLiteral("付款权限"))) {
    r.payAccount->hide();
    r.payAmount->hide();
    btnfkje_->hide();
  }
  if (!Sys().CostRight()) {
    r.discountAmount->hide();
    r.remainingLabel->hide();
  }
  r.billDiscount->setVisible(Sys().RightFlag(QStringLiteral("6009")) && IsColumnVisible(QStringLiteral("discount")));
}

void TfrmBillJHD::NewBill() {
  TfrmBillAbstract::NewBill();
  edjhrq_->SetDate(Sys().LoginDate);
}

void TfrmBillJHD::SetReadOnly(bool readOnly) {
  TfrmBillAbstract::SetReadOnly(readOnly);
  if (btnzdfp_) btnzdfp_->setVisible(!readOnly && Sys().SysOption(2032));
  if (Roles().discountRate) Roles().discountRate->setVisible(!readOnly && Sys().SysOption(2019));
}

void TfrmBillJHD::edBillDatePropertiesChange() {
  TfrmBillAbstract::edBillDatePropertiesChange();
  if (Activated()) SetPaymentDueDate();
}

void TfrmBillJHD::SetPaymentDueDate() {
  const QDate d = PaymentDueDate(edBillDate()->Date(), settlementDay_);
  if (d.isValid()) edjhrq_->SetDate(d);
}

void TfrmBillJHD::eddwPropertiesButtonClick() {
  ThjLabeledButtonEdit* e = Roles().partner;
  if (IsReadOnly() || e->ReadOnly()) return;
  QString search = e->Text();
  if (search.compare(e->DisplayText(), Qt::CaseInsensitive) == 0) search.clear();
  TSelectInfo info;
  SelectBaseFlags flags;
  flags.add = true;
  if (!SelectBase(QStringLiteral("gys"), info, search, flags, this)) return;
  if (info.isyuejie == 1) {
    settlementDay_ = info.yuejieDate;
    SetPaymentDueDate();
  } else {
    edjhrq_->SetDate(edBillDate()->Date().addDays(info.JieSuanTianShu));
  }
  if (info.id != e->KeyText())
    for (int r : Lines().GoodsRows()) {
      Lines().SetCell(QStringLiteral("s_id"), r, Value(0));
      Lines().SetCell(QStringLiteral("s_orderid"), r, Value(0));
    }
  e->SetRecord(info.id, info.code, info.name);
  ApplyPickedSupplier(info);
  if (Sys().SysOption(2019) && Roles().discountRate->isVisible()) {
    try {
      DataSet ds;
      dmMain().ExecQuery(QStringLiteral("SELECT TOP 1 a.YouHuiBiLv   FROM djIndex AS a  WHERE a.dj_state <> 0 AND a.isred = 0 "
                                        "AND a.wldw_id = ") +
                             SqlNum(StrToIntDef(info.id, 0)) + QStringLiteral(" AND a.djType = ") + SqlNum(5) +
                             QStringLiteral(" ORDER BY a.id desc"),
                         ds);
      if (ds.recordCount() == 1) Roles().discountRate->SetValue(ds.fieldByName(QStringLiteral("YouHuiBiLv")).asFloat());
    } catch (const Error& err) {
      ShowInfo(QStringLiteral("提示"), err.message(), this);
    }
  }
  Modified = true;
}

void TfrmBillJHD::edjsrPropertiesButtonClick() {
  ThjLabeledButtonEdit* e = Roles().handler;
  if (IsReadOnly() || e->ReadOnly()) return;
  QString search = e->Text();
  if (search.compare(e->DisplayText(), Qt::CaseInsensitive) == 0) search.clear();
  TSelectInfo info;
  SelectBaseFlags flags;
  flags.add = true;
  if (!SelectBase(QStringLiteral("zhiyuan"), info, search, flags, this)) return;
  e->SetRecord(info.id, info.code, info.name);
  if (Roles().department) Roles().department->SetRecord(info.bmid, info.bmcode, info.bmname);
  Modified = true;
}

void TfrmBillJHD::btnzdfpClick() {
  if (IsReadOnly()) return;
  std::vector<double> qty;
  std::vector<bool> goods;
  for (int r = 0; r < Lines().RowCount(); ++r) {
    qty.push_back(Lines().Number(QStringLiteral("qty"), r));
    goods.push_back(Lines().HasGoods(r));
  }
  const std::vector<double> shares = FreightShares(qty, goods, Roles().freightTotal->Value());
  const double total = Roles().freightTotal->Value();
  for (size_t r = 0; r < shares.size(); ++r) {
    if (!goods[r]) continue;
    Lines().SetCell(QStringLiteral("yfTotal"), int(r), Value(shares[r]));
    CalcRow(QStringLiteral("yftotal"), int(r));
  }
  Roles().freightTotal->SetValue(total);
}

void TfrmBillJHD::edzdzkPropertiesEditValueChanged() {
  if (IsReadOnly()) return;
  const double v = Roles().billDiscount->Value();
  if (v < 0 || v > 1) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("默认折扣率必须在 0...1 之间，如9折可输入 0.9"), this);
    Roles().billDiscount->SetValue(0);
    Roles().billDiscount->editor()->setFocus();
    return;
  }
  for (int r : Lines().GoodsRows()) {
    Lines().SetCell(QStringLiteral("discount"), r, Value(v));
    CalcRow(QStringLiteral("discount"), r);
  }
}

void TfrmBillJHD::edyouhuibilvPropertiesEditValueChanged() {
  if (!Activated() || IsReadOnly()) return;
  ThjLabeledCurrencyEdit* rate = Roles().discountRate;
  double v = rate->Value();
  if (v < 0 || v > 100) {
    rate->SetValue(0);
    v = 0;
  }
  const double sum = RoundTo(SumColumn(QStringLiteral("taxTotalSum")), 4);
  Roles().discountAmount->SetValue(v == 0 ? 0 : RoundMoney(v * sum / 100));
  Roles().remainingLabel->setText(FloatToStr(RoundMoney(sum - Roles().discountAmount->Value())));
}

TOVRIN_REGISTER_BILL_FORM(5, [] { return (new TfrmBillJHD)->AsBillForm(); });
TOVRIN_REGISTER_BILL_MODULE(2004, "进货单", 5);

}  // namespace tovrin
