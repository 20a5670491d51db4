#include "client/base/TfrmBaseSet.h"

#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "common/Numbers.h"

namespace tovrin {

namespace {

const char* const kTitles[TfrmBaseSet::kPageCount] = {
    "修改期初",         "期初库存商品录入", "期初应收应付款",   "新价格录入", "客户价格跟踪录入", "库存上下限报警设置",
    "期初借进借出商品", "期初委托受托商品", "期初批次录入",     "修改单据",   "摘要信息"};

constexpr double kMoneyBound = 99999999999.0;

QString goodsCaption(const char* code) { return Sys().BaseFieldCaption(FieldKind::Goods + QLatin1String(code)); }

bool zero(double v) { return std::abs(v) < 1e-12; }

// All above 0 or all 0.
bool allOrNothing(std::initializer_list<double> values) {
  bool allZero = true, allPositive = true;
  for (double v : values) {
    allZero = allZero && zero(v);
    allPositive = allPositive && v > 0 && !zero(v);
  }
  return allZero || allPositive;
}

}  // namespace

std::function<bool(qint64, const QString&, double*, QWidget*)>& TfrmBaseSet::AuxQuantityPicker() {
  static std::function<bool(qint64, const QString&, double*, QWidget*)> picker;
  return picker;
}

TfrmBaseSet::TfrmBaseSet(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseSet"));
  stack_ = new QStackedWidget(clientArea());
  clientLayout()->addWidget(stack_);

  // 0
  QWidget* p = addPage(QString::fromUtf8(kTitles[0]));
  edTotal00 = money(p, "edTotal00", QStringLiteral("期初金额"), kMoneyBound);
  // 1
  p = addPage(QString::fromUtf8(kTitles[1]));
  edQty1 = money(p, "edQty1", QStringLiteral("期初数量"));
  btnFZSL1 = new QPushButton(QStringLiteral("辅助数量"), p);
  btnFZSL1->setObjectName(QStringLiteral("btnFZSL1"));
  p->layout()->addWidget(btnFZSL1);
  edPrice1 = money(p, "edPrice1", QStringLiteral("成本均价"));
  edTotal1 = money(p, "edTotal1", QStringLiteral("库存金额"));
  connect(btnFZSL1, &QPushButton::clicked, this, &TfrmBaseSet::auxQuantity);
  // 2
  p = addPage(QString::fromUtf8(kTitles[2]));
  edqcysTotal00 = money(p, "edqcysTotal00", QStringLiteral("期初应收款"), kMoneyBound);
  edqcyfTotal00 = money(p, "edqcyfTotal00", QStringLiteral("期初应付款"), kMoneyBound);
  edqcyushouTotal00 = money(p, "edqcyushouTotal00", QStringLiteral("期初预收款"), kMoneyBound);
  edqcYufuTotal00 = money(p, "edqcYufuTotal00", QStringLiteral("期初预付款"), kMoneyBound);
  // 3
  p = addPage(QStringLiteral("新售价录入"));
  edprice1 = money(p, "edprice1", goodsCaption("37"));
  edprice2 = money(p, "edprice2", goodsCaption("38"));
  edprice3 = money(p, "edprice3", goodsCaption("39"));
  edPrice4 = money(p, "edPrice4", goodsCaption("57"));
  edprice5 = money(p, "edprice5", goodsCaption("58"));
  edprice = money(p, "edprice", goodsCaption("36"));
  edbuyprice = money(p, "edbuyprice", QStringLiteral("最近折后进价"));
  edlowestSalePrice = money(p, "edlowestSalePrice", QStringLiteral("最低售价"));
  // 4
  p = addPage(QStringLiteral("客户价格跟踪"));
  edbuyprice4 = money(p, "edbuyprice4", QStringLiteral("最近进价"));
  edsaleprice4 = money(p, "edsaleprice4", QStringLiteral("最近售价"));
  edbuydiscount4 = money(p, "edbuydiscount4", QStringLiteral("最近进货折扣"));
  edsalediscount4 = money(p, "edsalediscount4", QStringLiteral("最近销售折扣"));
  // 5
  p = addPage(QString::fromUtf8(kTitles[5]));
  edWarnUp5 = money(p, "edWarnUp5", QStringLiteral("上限报警量为"));
  edwarnDown5 = money(p, "edwarnDown5", QStringLiteral("下限报警量为"));
  // 6
  p = addPage(QString::fromUtf8(kTitles[6]));
  edQty6 = money(p, "edQty6", QStringLiteral("数量"));
  edPrice6 = money(p, "edPrice6", QStringLiteral("单价"));
  edTotal6 = money(p, "edTotal6", QStringLiteral("金额"));
  // 7
  p = addPage(QString::fromUtf8(kTitles[7]));
  edQty7 = money(p, "edQty7", QStringLiteral("库存数量"));
  edPrice7 = money(p, "edPrice7", QStringLiteral("单价"));
  edTotal7 = money(p, "edTotal7", QStringLiteral("金额"));
  edCostPrice7 = money(p, "edCostPrice7", QStringLiteral("成本单价"));
  edCostTotal7 = money(p, "edCostTotal7", QStringLiteral("成本金额"));
  // 8
  p = addPage(QString::fromUtf8(kTitles[8]));
  edQty8 = money(p, "edQty8", QStringLiteral("期初数量"));
  edPrice8 = money(p, "edPrice8", QStringLiteral("成本均价"));
  edTotal8 = money(p, "edTotal8", QStringLiteral("金额"));
  edPh8 = new ThjLabeledTextEdit(p);
  edPh8->setObjectName(QStringLiteral("edPh8"));
  edPh8->SetCaption(QStringLiteral("批号"));
  p->layout()->addWidget(edPh8);
  edOutDate8 = new ThjLabeledDateEdit(p);
  edOutDate8->setObjectName(QStringLiteral("edOutDate8"));
  edOutDate8->SetCaption(QStringLiteral("生产日期"));
  p->layout()->addWidget(edOutDate8);
  edYxqDate8 = new ThjLabeledDateEdit(p);
  edYxqDate8->setObjectName(QStringLiteral("edYxqDate8"));
  edYxqDate8->SetCaption(QStringLiteral("有效期至"));
  p->layout()->addWidget(edYxqDate8);
  for (ThjLabeledDateEdit* d : {edOutDate8, edYxqDate8}) {
    d->SetDate(QDate::currentDate());
    connect(d->dateEdit(), &QDateEdit::dateChanged, this, [this, d] {
      if (isVisible()) DateChanged(d);
    });
  }
  // 9
  p = addPage(QString::fromUtf8(kTitles[9]));
  edzy9 = new ThjLabeledButtonEdit(p);
  edzy9->setObjectName(QStringLiteral("edzy9"));
  edzy9->SetCaption(QStringLiteral("职员全名"));
  edzy9->SetUProperties(QStringLiteral("zhiyuan"));
  edbm9 = new ThjLabeledButtonEdit(p);
  edbm9->setObjectName(QStringLiteral("edbm9"));
  edbm9->SetCaption(QStringLiteral("部门全名"));
  edbm9->SetUProperties(QStringLiteral("bumen"));
  edCode9 = new ThjLabeledTextEdit(p);
  edCode9->setObjectName(QStringLiteral("edCode9"));
  edCode9->SetCaption(QStringLiteral("单据编号"));
  edzhaiyao9 = new ThjLabeledMemo(p);
  edzhaiyao9->setObjectName(QStringLiteral("edzhaiyao9"));
  edzhaiyao9->SetCaption(QStringLiteral("摘  要"));
  edzdrq9 = new ThjLabeledDateEdit(p);
  edzdrq9->setObjectName(QStringLiteral("edzdrq9"));
  edzdrq9->SetCaption(QStringLiteral("制单日期"));
  edzdrq9->setVisible(false);
  for (QWidget* w : std::initializer_list<QWidget*>{edzy9, edbm9, edCode9, edzhaiyao9, edzdrq9}) p->layout()->addWidget(w);
  // 10
  p = addPage(QString::fromUtf8(kTitles[10]));
  edZhaiYao10 = new ThjLabeledMemo(p);
  edZhaiYao10->setObjectName(QStringLiteral("edZhaiYao10"));
  edZhaiYao10->SetCaption(QStringLiteral("摘要"));
  p->layout()->addWidget(edZhaiYao10);

  for (ThjLabeledCurrencyEdit* e : {edQty1, edPrice1, edTotal1, edQty6, edPrice6, edTotal6, edQty7, edPrice7, edTotal7,
                                    edCostPrice7, edCostTotal7, edQty8, edPrice8, edTotal8})
    connect(e, &ThjLabeledCurrencyEdit::valueChanged, this, [this, e] {
      if (isVisible()) Recalc(e);
    });
  SetPage(0);
}

QWidget* TfrmBaseSet::addPage(const QString& caption) {
  auto* box = new QGroupBox(caption, stack_);
  box->setObjectName(QStringLiteral("tsPage%1").arg(pages_.size()));
  auto* l = new QVBoxLayout(box);
  l->setAlignment(Qt::AlignTop);
  stack_->addWidget(box);
  pages_.push_back(box);
  return box;
}

ThjLabeledCurrencyEdit* TfrmBaseSet::money(QWidget* page, const QString& name, const QString& caption, double max) {
  auto* e = new ThjLabeledCurrencyEdit(page);
  e->setObjectName(name);
  e->SetCaption(caption);
  e->SetLabelWidth(100);
  if (max > 0) e->SetMaxValue(max);
  e->Prepare();
  page->layout()->addWidget(e);
  return e;
}

void TfrmBaseSet::SetPage(int page) {
  if (page < 0 || page >= kPageCount) throw Error(QStringLiteral("没有第%1页").arg(page));
  page_ = page;
  stack_->setCurrentIndex(page);
  SetTitle(page == 9 ? QStringLiteral("请修改以下内容") : QString::fromUtf8(kTitles[page]));
  if (page == 9) {
    clientArea()->setFixedSize(370, 365);
  } else {
    clientArea()->setMinimumSize(0, 0);
    clientArea()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

void TfrmBaseSet::SetCostVisible(bool visible) {
  costVisible_ = visible;
  edCostPrice7->setVisible(visible);
  edCostTotal7->setVisible(visible);
}

void TfrmBaseSet::FormShow() {
  TfrmBaseDialog::FormShow();
  if (page_ == 10) edZhaiYao10->SetReadOnly(btnOK()->isHidden());
  btnFZSL1->setEnabled(bool(AuxQuantityPicker()));
  ThjLabeledControl* focus = page_ == 3 ? static_cast<ThjLabeledControl*>(edprice1)
                             : page_ == 4 ? static_cast<ThjLabeledControl*>(edbuyprice4)
                                          : nullptr;
  if (focus && focus->editor()) focus->editor()->setFocus();
}

void TfrmBaseSet::Recalc(ThjLabeledCurrencyEdit* e) {
  if (recalculating_) return;
  recalculating_ = true;
  struct Trio {
    ThjLabeledCurrencyEdit *qty, *price, *total;
  };
  std::vector<Trio> trios = {{edQty1, edPrice1, edTotal1}, {edQty6, edPrice6, edTotal6}, {edQty7, edPrice7, edTotal7},
                             {edQty8, edPrice8, edTotal8}};
  if (costVisible_) trios.push_back({edQty7, edCostPrice7, edCostTotal7});
  for (const Trio& t : trios) {
    if (e == t.qty || e == t.price) {
      t.total->SetValue(RoundMoney(t.qty->Value() * t.price->Value()));
    } else if (e == t.total && !zero(t.qty->Value())) {
      t.price->SetValue(RoundPrice(t.total->Value() / t.qty->Value()));
    }
  }
  recalculating_ = false;
}

void TfrmBaseSet::DateChanged(ThjLabeledDateEdit* d) {
  if (recalculating_ || ShelfDays <= 0) return;
  recalculating_ = true;
  if (d == edOutDate8) edYxqDate8->SetDate(edOutDate8->Date().addDays(ShelfDays));
  else if (d == edYxqDate8) edOutDate8->SetDate(edYxqDate8->Date().addDays(-ShelfDays));
  recalculating_ = false;
}

void TfrmBaseSet::auxQuantity() {
  auto& picker = AuxQuantityPicker();
  if (!picker) return;
  double qty = 0;
  if (picker(GoodsId, GoodsName, &qty, this)) {
    edQty1->SetValue(qty);
    Recalc(edQty1);
  }
}

QString TfrmBaseSet::CheckPage() {
  auto notNegative = [](ThjLabeledCurrencyEdit* e) {
    CheckInput(e->editor(), e->Value() >= 0, e->Caption() + QStringLiteral("不能小于 0"));
  };
  try {
    switch (page_) {
      case 1:
        notNegative(edPrice1);
        break;
      case 2:
        for (ThjLabeledCurrencyEdit* e : {edqcysTotal00, edqcyfTotal00, edqcyushouTotal00, edqcYufuTotal00}) notNegative(e);
        if (edqcyushouTotal00->Value() > 0 && edqcYufuTotal00->Value() > 0)
          throw Error(QStringLiteral("不能同时录入期初预收和期初预付！"));
        if (edqcysTotal00->Value() > 0 && edqcyfTotal00->Value() > 0)
          throw Error(QStringLiteral("不能同时录入期初应收和期初应付！"));
        break;
      case 3:
        for (ThjLabeledCurrencyEdit* e : {edprice1, edprice2, edprice3, edPrice4, edprice5, edprice, edbuyprice}) notNegative(e);
        break;
      case 4:
        for (ThjLabeledCurrencyEdit* e : {edbuyprice4, edsaleprice4, edbuydiscount4, edsalediscount4}) notNegative(e);
        break;
      case 6:
        if (!allOrNothing({edQty6->Value(), edPrice6->Value(), edTotal6->Value()}))
          throw Error(QStringLiteral("数量、单价和金额必须全部为0或全大于0"));
        break;
      case 7:
        if (costVisible_) {
          if (!allOrNothing({edQty7->Value(), edPrice7->Value(), edTotal7->Value(), edCostPrice7->Value(),
                             edCostTotal7->Value()}))
            throw Error(QStringLiteral("数量、单价、金额、成本单价、成本金额必须全部为0或全大于0"));
        } else if (!allOrNothing({edQty7->Value(), edPrice7->Value(), edTotal7->Value()})) {
          throw Error(QStringLiteral("数量、单价、金额必须全部为0或全大于0"));
        }
        break;
      case 8:
        notNegative(edPrice8);
        break;
      case 9:
        CheckInput(edzy9->editor(), edzy9->KeyText().toLongLong() > 0, QStringLiteral("请选择职员！"));
        CheckInput(edCode9->editor(), !edCode9->Text().trimmed().isEmpty(), edCode9->Caption() + QStringLiteral("不能为空"));
        break;
      default:
        break;
    }
  } catch (const Error& e) {
    return e.message();
  }
  return QString();
}

void TfrmBaseSet::btnOKClick() {
  const QString refusal = CheckPage();
  if (!refusal.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), refusal, this);
    return;
  }
  TfrmBaseDialog::btnOKClick();
}

}  // namespace tovrin
