#include "client/bills/purchase/fuBillPurchase.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/SelectInfo.h"
#include "client/common/picker/SelectBase.h"
#include "common/Numbers.h"
#include "common/SqlText.h"

namespace tovrin {

QDate bills::PaymentDueDate(const QDate& billDate, int day) {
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
  for (int d = day; d >= day - 3; --d)
    if (QDate::isValid(y, m, d)) return QDate(y, m, d);
  return QDate();
}

TfrmBillPurchase::TfrmBillPurchase(QWidget* parent) : TfrmBillAbstract(parent) {}

// ================================================================ header

ThjLabeledButtonEdit* TfrmBillPurchase::AddButton(const char* name, const char* caption, const char* field,
                                                  const char* display, const char* kind, int row, int col, bool add,
                                                  bool lower) {
  auto* e = AddEditor<ThjLabeledButtonEdit>(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(field),
                                            QLatin1String(display), row, col, lower);
  e->SetUProperties(QString::fromUtf8(kind));
  e->SetUbtnAdd(add);
  return e;
}

ThjLabeledCurrencyEdit* TfrmBillPurchase::AddMoney(const char* name, const char* caption, const char* field, int row,
                                                   int col, bool lower) {
  return AddEditor<ThjLabeledCurrencyEdit>(QLatin1String(name), QString::fromUtf8(caption), QLatin1String(field),
                                           QString(), row, col, lower);
}

void TfrmBillPurchase::BuildCommonHeader(const char* warehouseCaption, bool withDiscount) {
  BuildPartnerRow("供货单位");
  Roles().warehouse = AddButton("edshck", warehouseCaption, "IntoStock_id", "IntoStock_Name", "cangku", 1, 0, true);
  BuildTextRow();
  if (withDiscount) {
    BillHeaderRoles& r = Roles();
    r.billDiscount = AddEditor<ThjLabeledCurrencyEdit>(QStringLiteral("edzdzk"), QStringLiteral("整单折扣"),
                                                       QStringLiteral("billDiscount"), QStringLiteral("billDiscount"), 1, 2);
    connect(r.billDiscount, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { edzdzkPropertiesEditValueChanged(); });
  }
}

void TfrmBillPurchase::BuildPartnerRow(const char* partnerCaption) {
  BillHeaderRoles& r = Roles();
  r.partner = AddButton("eddw", partnerCaption, "wldw_id", "wldw_Name", "gys", 0, 0, true);
  r.partner->SetButtonHandler([this](int) { eddwPropertiesButtonClick(); });
  r.handler = AddButton("edjsr", "经手人", "jsr_id", "jsr_Name", "zhiyuan", 0, 1, true);
  r.handler->SetButtonHandler([this](int) { edjsrPropertiesButtonClick(); });
  r.department = AddButton("edbm", "部门", "dep_id", "bm_Name", "bumen", 0, 2, true);
}

void TfrmBillPurchase::BuildTextRow() {
  BillHeaderRoles& r = Roles();
  AddEditor<ThjLabeledTextEdit>(QStringLiteral("edzhaiyao"), QStringLiteral("摘要"), QStringLiteral("summery"),
                                QStringLiteral("summery"), 2, 0);
  r.note = AddButton("edfjsm", "附加说明", "", "comment", "zhaiyao", 2, 1, true);
  r.note->setFocusPolicy(Qt::NoFocus);
  static const char* const kNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (int i = 1; i <= 10; ++i) {
    auto* t = AddEditor<ThjLabeledTextEdit>(QStringLiteral("edzidingyi%1").arg(i),
                                            QStringLiteral("自定义") + QString::fromUtf8(kNumbers[i - 1]),
                                            QStringLiteral("zidingyi%1").arg(i), QString(), 2, 2);
    t->SetTag(111);
    t->hide();
  }
}

void TfrmBillPurchase::AddDueDateEditor(const char* caption) {
  dueDate_ = AddEditor<ThjLabeledDateEdit>(QStringLiteral("edjhrq"), QString::fromUtf8(caption), QStringLiteral("sfkDate"),
                                           QStringLiteral("sfkDate"), 1, 1);
  dueDate_->SetDate(Sys().LoginDate);
  dueDate_->setFocusPolicy(Qt::NoFocus);
}

void TfrmBillPurchase::SetPaymentDueDate() {
  if (!dueDate_) return;
  const QDate d = bills::PaymentDueDate(edBillDate()->Date(), settlementDay_);
  if (d.isValid()) dueDate_->SetDate(d);
}

void TfrmBillPurchase::edBillDatePropertiesChange() {
  TfrmBillAbstract::edBillDatePropertiesChange();
  if (Activated()) SetPaymentDueDate();
}

QPushButton* TfrmBillPurchase::AddMultiAccountButton(const char* name, ThjLabeledCurrencyEdit* amount,
                                                     std::function<void()> click) {
  amount->resize(amount->width() - 28, amount->height());
  auto* b = new QPushButton(QStringLiteral("…"), lowerPanel());
  b->setObjectName(QLatin1String(name));
  b->setToolTip(QStringLiteral("多账户"));
  b->setGeometry(amount->x() + amount->width() + 2, amount->y(), 24, amount->height());
  connect(b, &QPushButton::clicked, this, std::move(click));
  return b;
}

void TfrmBillPurchase::BuildPaymentPanel(const char* accountCaption, const char* accountKind, bool withRate) {
  BillHeaderRoles& r = Roles();
  r.payAccount = AddButton("edfkzh", accountCaption, "sfkKm_id", "sfkKm_Name", accountKind, 0, 0, false, true);
  const QByteArray amountCaption = QString::fromUtf8(accountCaption).replace(QStringLiteral("账户"), QStringLiteral("金额")).toUtf8();
  r.payAmount = AddMoney("edfkje", amountCaption.constData(), "sfkTotal", 0, 1, true);
  connect(r.payAmount, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { ShowPartnerBalance(); });
  btnfkje_ = AddMultiAccountButton("btnfkje", r.payAmount, [this] { btnfkjeClick(); });
  int col = 2;
  if (withRate) {
    r.discountRate = AddMoney("edyouhuibilv", "优惠比率(%)", "YouHuiBiLv", 0, col++, true);
    connect(r.discountRate, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { edyouhuibilvPropertiesEditValueChanged(); });
  }
  r.discountAmount = AddMoney("edyhje", "优惠金额", "youhuiTotal", 0, col++, true);
  connect(r.discountAmount, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { ShowPartnerBalance(); });
  r.remainingLabel = new QLabel(lowerPanel());
  r.remainingLabel->setObjectName(QStringLiteral("lbyhhje"));
  r.remainingLabel->setGeometry(8 + col * 230, 4, 200, 22);
}

void TfrmBillPurchase::ShowPaymentEditors(bool shown) {
  if (Roles().payAccount) Roles().payAccount->setVisible(shown);
  if (Roles().payAmount) Roles().payAmount->setVisible(shown);
  if (btnfkje_) btnfkje_->setVisible(shown);
}

void TfrmBillPurchase::ConnectPullItems() {
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) connect(a, &QAction::triggered, this, [this] { btnjhddClick(); });
  if (QAction* a = Tool(QStringLiteral("btnpcxq"))) connect(a, &QAction::triggered, this, [this] { btnpcxqClick(); });
}

bool TfrmBillPurchase::PullReceipt() {
  bills::PullRequest p;
  p.sourceType = 5;
  p.takeOver = {{Roles().partner, QStringLiteral("wldw_id"), QStringLiteral("wldw_name")},
                {Roles().handler, QStringLiteral("jsr_id"), QStringLiteral("jsr_name")},
                {Roles().department, QStringLiteral("dep_id"), QStringLiteral("bm_Name")},
                {Roles().warehouse, QStringLiteral("IntoStock_id"), QStringLiteral("IntoStock_Name")}};
  p.takeDiscount = true;
  return Pull(p);
}

// ================================================================ picks

bool TfrmBillPurchase::eddwPropertiesButtonClick() {
  ThjLabeledButtonEdit* e = Roles().partner;
  if (!e || IsReadOnly() || e->ReadOnly()) return false;
  QString search = e->Text();
  if (search.compare(e->DisplayText(), Qt::CaseInsensitive) == 0) search.clear();
  TSelectInfo info;
  SelectBaseFlags flags;
  flags.add = true;
  if (!SelectBase(QStringLiteral("gys"), info, search, flags, this)) return false;
  if (dueDate_) {
    if (info.isyuejie == 1) {
      settlementDay_ = info.yuejieDate;
      SetPaymentDueDate();
    } else {
      dueDate_->SetDate(edBillDate()->Date().addDays(info.JieSuanTianShu));
    }
  }
  const bool changed = info.id != e->KeyText();
  e->SetRecord(info.id, info.code, info.name);
  ApplyPickedSupplier(info);
  SupplierPicked(info, changed);
  Modified = true;
  return true;
}

void TfrmBillPurchase::edjsrPropertiesButtonClick() {
  ThjLabeledButtonEdit* e = Roles().handler;
  if (!e || IsReadOnly() || e->ReadOnly()) return;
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

void TfrmBillPurchase::LookUpDiscountRate(qint64 supplier, int sourceType) {
  ThjLabeledCurrencyEdit* rate = Roles().discountRate;
  if (!rate || !Sys().SysOption(2019) || !rate->isVisible()) return;
  try {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT TOP 1 a.YouHuiBiLv   FROM djIndex AS a  WHERE a.dj_state <> 0 AND a.isred = 0 "
                                      "AND a.wldw_id = ") +
                           SqlNum(supplier) + QStringLiteral(" AND a.djType = ") + SqlNum(sourceType) +
                           QStringLiteral(" ORDER BY a.id desc"),
                       ds);
    if (ds.recordCount() == 1) rate->SetValue(ds.fieldByName(QStringLiteral("YouHuiBiLv")).asFloat());
  } catch (const Error& err) {
    ShowInfo(QStringLiteral("提示"), err.message(), this);
  }
}

// ================================================================ discounts

void TfrmBillPurchase::edzdzkPropertiesEditValueChanged() {
  ThjLabeledCurrencyEdit* d = Roles().billDiscount;
  if (!d || IsReadOnly()) return;
  const double v = d->Value();
  if (v < 0 || v > 1) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("默认折扣率必须在 0...1 之间，如9折可输入 0.9"), this);
    d->SetValue(0);
    d->editor()->setFocus();
    return;
  }
  for (int r : Lines().GoodsRows()) {
    Lines().SetCell(QStringLiteral("discount"), r, Value(v));
    CalcRow(QStringLiteral("discount"), r);
  }
}

void TfrmBillPurchase::edyouhuibilvPropertiesEditValueChanged() {
  ThjLabeledCurrencyEdit* rate = Roles().discountRate;
  if (!rate || !Activated() || IsReadOnly()) return;
  double v = rate->Value();
  if (v < 0 || v > 100) {
    rate->SetValue(0);
    v = 0;
  }
  const double sum = RoundTo(SumColumn(QStringLiteral("taxTotalSum")), 4);
  Roles().discountAmount->SetValue(v == 0 ? 0 : RoundMoney(v * sum / 100));
  ShowRemaining(sum - Roles().discountAmount->Value());
}

// ================================================================ columns

LineColumnSpec TfrmBillPurchase::Col(const QString& caption, const char* field, int band, bool editable, int width,
                                     LineColumnSpec::Kind kind) {
  return LineColumnSpec{caption, QLatin1String(field), band, editable, width, kind};
}

QString TfrmBillPurchase::GoodsCodeCaption() { return Sys().BaseFieldCaption(FieldKind::Goods + QStringLiteral("22")); }

TfrmBillPurchase::Cols TfrmBillPurchase::GoodsColumns(const QString& side) {
  using K = LineColumnSpec::Kind;
  const QString code = side + GoodsCodeCaption();
  const QString name = side + Sys().BaseFieldCaption(FieldKind::Goods + QStringLiteral("21"));
  const QString stored = side.isEmpty() ? QString() : QStringLiteral("[]");
  return {Col(QStringLiteral("[%NUM%Q%]商品ID"), "goodsid", 0, false, 0),
          Col(QStringLiteral("[%NUM%Q%]orderid"), "orderid", 0, false, 0),
          Col(stored + code, "code", 0, false, 0),
          Col(stored + name, "fullname", 0, false, 0),
          Col(QStringLiteral("[%SET%CNT%F%]") + code, "goodsCode", 0, true, 90, K::GoodsButton),
          Col(QStringLiteral("[%SET%]") + name, "goodsname", 0, true, 200, K::GoodsButton),
          Col(QString(), "", 1, false, 0, K::GoodsExtras)};
}

TfrmBillPurchase::Cols TfrmBillPurchase::BatchColumns(bool batchEditable, bool datesEditable, bool costPrice) {
  Cols c{Col(QStringLiteral("成本算法"), "costmode", 1, false, 0)};
  if (costPrice) c.push_back(Col(QStringLiteral("[%NUM%Q%]成本价"), "costprice", 1, false, 0));
  Append(c, {Col(QStringLiteral("[%F%]批号"), "ph", 1, batchEditable, 60),
             Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 1, datesEditable, 80),
             Col(QStringLiteral("[%DATA%F%]有效期至"), "yxqdate", 1, datesEditable, 80),
             Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)});
  return c;
}

TfrmBillPurchase::Cols TfrmBillPurchase::RetailGiftColumns(int giftWidth) {
  return {Col(QStringLiteral("[%NUM%P%F%]零售价"), "lsPrice", 1, false, 100),
          Col(QStringLiteral("[%NUM%SUM%M%F%]零售金额"), "lsTotal", 1, false, 100),
          Col(QStringLiteral("[]是否赠品"), "RowTypeName", 1, false, giftWidth),
          Col(QStringLiteral("[%NUM%]是否赠品"), "RowType", 1, false, 0)};
}

LineColumnSpec TfrmBillPurchase::PartnerCodeColumn() {
  return Col(QStringLiteral("[]对方") + GoodsCodeCaption(), "duifangbianhao", 1, false, Sys().SysOption(2061) ? 80 : 0);
}

TfrmBillPurchase::Cols TfrmBillPurchase::OrderWeightColumns() {
  const TSysSettings& sys = Sys();
  return {Col(QStringLiteral("[]原订单号"), "YuanDingDanHao", 1, false, sys.SysOption(2030) ? 150 : 0),
          Col(QStringLiteral("[%NUM%SUM%Q%]") + sys.BaseFieldCaption(FieldKind::Goods + QStringLiteral("28")) +
                  QStringLiteral("合计"),
              "zhongliangAll", 1, false, sys.SysOption(2060) ? 80 : 0),
          PartnerCodeColumn()};
}

TfrmBillPurchase::Cols TfrmBillPurchase::SourceKeyColumns() {
  return {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
          Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 100),
          Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
          Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0)};
}

TfrmBillPurchase::Cols TfrmBillPurchase::LineWarehouseColumns() {
  using K = LineColumnSpec::Kind;
  const int w = Sys().SysOption(2005) ? 90 : 0;
  return {Col(QStringLiteral("[%NUM%Q%]仓库iD"), "IntoStock_id", 1, false, 0),
          Col(QStringLiteral("[]仓库编号"), "IntoStock_code", 1, false, 0),
          Col(QStringLiteral("[]仓库全名"), "IntoStock_name", 1, false, 0),
          Col(QStringLiteral("[%SET%F%]") + Sys().BaseFieldCaption(FieldKind::Warehouse + QStringLiteral("22")),
              "IntoStockCode", 1, true, w, K::StockButton),
          Col(QStringLiteral("[%SET%]") + Sys().BaseFieldCaption(FieldKind::Warehouse + QStringLiteral("21")),
              "IntoStockname", 1, true, w, K::StockButton)};
}

TfrmBillPurchase::Cols TfrmBillPurchase::UnitQtyColumns(bool rateShown) {
  // the order keeps its unit id and rate hidden in the first band
  return {Col(QStringLiteral("[%NUM%Q%]单位id"), "unitid", rateShown ? 1 : 0, false, 0),
          Col(QStringLiteral("[%SEL%]单位"), "unitName", 1, false, 60),
          rateShown ? Col(QStringLiteral("[%NUM%T%F%]单位关系"), "rate", 1, false, 10)
                    : Col(QStringLiteral("[%NUM%T%]单位关系"), "rate", 0, false, 0),
          Col(QStringLiteral("[%F%]辅助数量"), "fzqty", 1, false, 100),
          Col(QStringLiteral("[%F%]辅助数量1"), "fzqty1", 1, false, 60),
          Col(QStringLiteral("[%F%]辅助数量2"), "fzqty2", 1, false, 60),
          Col(QStringLiteral("[%F%]基本数量"), "jbdwqty", 1, false, 100),
          Col(QStringLiteral("[%NUM%SUM%Q%]数量"), "qty", 1, true, 120),
          Col(QStringLiteral("[%NUM%SUM%Q%]副单位数量"), "fdwqty", 1, true, Sys().SysOption(2029) ? 120 : 0)};
}

TfrmBillPurchase::Cols TfrmBillPurchase::PriceTaxColumns(const QString& taxCaption) {
  return {Col(QStringLiteral("[%NUM%P%Cost%]单价"), "Price", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%]金额"), "Total", 1, true, 100),
          Col(QStringLiteral("[%D%F%]折扣"), "discount", 1, true, 100),
          Col(QStringLiteral("[%NUM%P%Cost%F%]折后单价"), "discountprice", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%F%]折后金额"), "discounttotal", 1, true, 100),
          Col(QStringLiteral("[%NUM%T%F%]税率"), "tax", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%F%]") + taxCaption, "Taxtotal", 1, false, 100),
          Col(QStringLiteral("[%NUM%P%Cost%F%]含税单价"), "TaxPrice", 1, true, 100),
          Col(QStringLiteral("[%NUM%SUM%M%Cost%F%]含税金额"), "taxTotalSum", 1, true, 100)};
}

TfrmBillPurchase::Cols TfrmBillPurchase::ReturnLineColumns(bool batchEditable, int giftWidth) {
  Cols c = GoodsColumns();
  Append(c, LineWarehouseColumns());
  Append(c, BatchColumns(batchEditable, true, true));
  Append(c, UnitQtyColumns(true));
  Append(c, PriceTaxColumns(QStringLiteral("税金")));
  Append(c, RetailGiftColumns(giftWidth));
  Append(c, LineTextColumns());
  Append(c, SourceKeyColumns());
  return c;
}

TfrmBillPurchase::Cols TfrmBillPurchase::LineTextColumns() {
  Cols c{Col(QStringLiteral("[]行摘要"), "comment", 1, true, 150)};
  static const char* const kNumbers[] = {"一", "二", "三", "四", "五"};
  static const char* const kFields[] = {"rowbeizhu1", "rowbeizhu2", "rowbeizhu3", "rowbeizhu4", "rowbeizhu5"};
  for (int i = 0; i < 5; ++i)
    c.push_back(Col(QStringLiteral("[%F%]附加信息") + QString::fromUtf8(kNumbers[i]), kFields[i], 1, true, 100));
  return c;
}

}  // namespace tovrin
