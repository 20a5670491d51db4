#include "client/queries/TfrmSelectItems_Other1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/common/controls/NumberEdit.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "common/Numbers.h"
#include "common/ParamList.h"

namespace tovrin::queries {

namespace {
constexpr int kOrderNumberOption = 2030;
QString Plain(double v) { return QString::number(RoundPrice(v), 'g', 15); }
}  // namespace

QString AdvancedConditionText(const AdvancedConditions& c) {
  FilterString f;
  auto text = [&f](const char* token, const QString& value) {
    if (!value.isEmpty()) f.add(QLatin1String(token), value);
  };
  text("code", c.code);
  text("comment", c.comment);
  text("summery", c.summery);
  text("rowcomment", c.rowComment);
  if (c.orderCodeShown) text("dd_code", c.orderCode);
  f.add(QStringLiteral("youhuitotal"), qint64(c.discount));
  f.add(QStringLiteral("spdj"), qint64(c.priceCompare)).addRaw(QStringLiteral("spdjvalue"), Plain(c.price));
  f.add(QStringLiteral("spzk"), qint64(c.rateCompare)).addRaw(QStringLiteral("spzkvalue"), Plain(c.rate));
  f.add(QStringLiteral("spsl"), qint64(c.taxCompare)).addRaw(QStringLiteral("spslvalue"), Plain(c.tax));
  return f.text();
}

TfrmSelectItems_Other1::TfrmSelectItems_Other1(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_Other1"));
  SetTitle(QStringLiteral("高级查询条件"));
  // the editors sit close, in two columns, so that the whole condition set
  // fits the dialog's 556 x 406
  auto grid = [](QWidget* w) {
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(3);
    return g;
  };
  auto* base = new QWidget(clientArea());
  QGridLayout* bl = grid(base);
  const TSysSettings& s = Sys();
  struct P {
    const char* name;
    const char* kind;
    QString caption;
  };
  const QString fullName = QStringLiteral("21"), partnerFullName = QStringLiteral("22");
  const P pickers[] = {{"eddw0", "wldw", s.BaseFieldCaption(FieldKind::Partner + partnerFullName)},
                       {"edzy0", "zhiyuan", s.BaseFieldCaption(FieldKind::Employee + fullName)},
                       {"edsp0", "sp", s.BaseFieldCaption(FieldKind::Goods + fullName)},
                       {"edck0", "cangku", s.BaseFieldCaption(FieldKind::Warehouse + fullName)},
                       {"edbm0", "bumen", s.BaseFieldCaption(FieldKind::Department + fullName)},
                       {"edzh0", "现金银行明细", QStringLiteral("账    户")}};
  int at = 0;
  for (const P& p : pickers) {
    auto* e = new ThjLabeledButtonEdit(base);
    e->setObjectName(QLatin1String(p.name));
    e->SetCaption(p.caption);
    e->SetUProperties(QString::fromUtf8(p.kind));
    e->SetUbtnOne(true);
    e->SetUbtnClass(true);
    e->SetUbtnAll(true);
    bl->addWidget(e, at / 2, at % 2);
    ++at;
    pickers_.push_back(e);
  }
  // the document type: a picker of the type table that may choose all types, not a class
  type_ = new ThjLabeledButtonEdit(base);
  type_->setObjectName(QStringLiteral("eddjlx0"));
  type_->SetCaption(QStringLiteral("单据类型"));
  type_->SetUProperties(QStringLiteral("djtype"));
  type_->SetUbtnOne(true);
  type_->SetUbtnAll(true);
  bl->addWidget(type_, 3, 0);

  auto* texts = new QWidget(clientArea());
  QGridLayout* tl = grid(texts);
  const std::pair<const char*, const char*> textEditors[] = {
      {"eddjbh0", "单据编号"}, {"edddcode", "订单编号"}, {"edzhaiyao0", "摘    要"}, {"edbz0", "行 摘 要"}, {"edfjsm0", "附加说明"}};
  at = 0;
  for (const auto& [name, caption] : textEditors) {
    auto* e = new ThjLabeledTextEdit(texts);
    e->setObjectName(QLatin1String(name));
    e->SetCaption(QString::fromUtf8(caption));
    tl->addWidget(e, at / 2, at % 2, 1, at == 4 ? 2 : 1);
    ++at;
    texts_.push_back(e);
  }
  discount_ = new ThjLabeledComboBox(texts);
  discount_->setObjectName(QStringLiteral("edyhqk0"));
  discount_->SetCaption(QStringLiteral("优惠情况"));
  discount_->SetItems({QStringLiteral("全部单据"), QStringLiteral("有优惠的单据"), QStringLiteral("没有优惠的单据")});
  discount_->SetItemIndex(0);
  tl->addWidget(discount_, 3, 0);
  const std::pair<const char*, const char*> compares[] = {{"edspdj0", "商品单价"}, {"edspzk0", "商品折扣"}, {"edspsl0", "商品税率"}};
  for (int i = 0; i < 3; ++i) {
    auto* combo = new ThjLabeledComboBox(texts);
    combo->setObjectName(QLatin1String(compares[i].first));
    combo->SetCaption(QString::fromUtf8(compares[i].second));
    combo->SetItems(kCompareItems);
    combo->SetItemIndex(0);
    auto* value = new ThjLabeledCurrencyEdit(texts);
    value->setObjectName(QLatin1String(compares[i].first) + QLatin1Char('0'));
    value->SetCaption(QStringLiteral("价"));
    value->SetMaxValue(99999999999.0);
    value->setEnabled(false);
    tl->addWidget(combo, 4 + i, 0);
    tl->addWidget(value, 4 + i, 1);
    compares_[i] = {combo, value};
    // a comparison takes its value: the editor opens for anything but "不关心"
    connect(combo->comboBox(), &QComboBox::currentIndexChanged, value, [value](int index) {
      value->setEnabled(index > 0);
      if (index > 0 && value->isVisible()) value->numberEdit()->setFocus();
    });
  }

  dates_ = AddDateBox(clientArea(), QStringLiteral("0"));
  cbSaveDate_ = new QCheckBox(QStringLiteral("保存时间条件"), clientArea());
  cbSaveDate_->setObjectName(QStringLiteral("cbSaveDate"));
  QVBoxLayout* l = clientLayout();
  l->setContentsMargins(12, 6, 12, 6);
  l->setSpacing(3);
  l->addWidget(base);
  l->addWidget(texts);
  l->addWidget(dates_.box);
  dates_.box->layout()->setContentsMargins(8, 2, 8, 2);
  static_cast<QHBoxLayout*>(dates_.box->layout())->addWidget(cbSaveDate_);
  resize(556, 406);
}

void TfrmSelectItems_Other1::FormShow() {
  TfrmBaseDialog::FormShow();
  dates_.LoadDefaults();
  cbSaveDate_->setChecked(CurrentQueryDateStore().keepDates());
  // the order number only where documents carry one
  Text(QStringLiteral("edddcode"))->setVisible(Sys().SysOption(kOrderNumberOption));
}

void TfrmSelectItems_Other1::SetBillType(int type, const QString& caption) {
  type_->SetKeyText(QString::number(type));
  type_->SetDisplayText(caption);
}
int TfrmSelectItems_Other1::BillType() const { return type_->KeyText().toInt(); }
QString TfrmSelectItems_Other1::BillTypeCaption() const { return type_->DisplayText(); }
QString TfrmSelectItems_Other1::BeginDate() const { return dates_.Begin(); }
QString TfrmSelectItems_Other1::EndDate() const { return dates_.End(); }

ThjLabeledButtonEdit* TfrmSelectItems_Other1::Picker(const QString& name) const {
  for (ThjLabeledButtonEdit* p : pickers_)
    if (p->objectName() == name) return p;
  return nullptr;
}

ThjLabeledTextEdit* TfrmSelectItems_Other1::Text(const QString& name) const {
  for (ThjLabeledTextEdit* t : texts_)
    if (t->objectName() == name) return t;
  return nullptr;
}

bool TfrmSelectItems_Other1::confirm() {
  auto fragment = [this](const char* name) { return PickerFragment(Picker(QLatin1String(name))->KeyText()); };
  fragments_.partner = fragment("eddw0");
  fragments_.employee = fragment("edzy0");
  fragments_.goods = fragment("edsp0");
  fragments_.warehouse = fragment("edck0");
  fragments_.department = fragment("edbm0");
  fragments_.account = fragment("edzh0");
  AdvancedConditions c;
  c.code = Text(QStringLiteral("eddjbh0"))->Text();
  c.comment = Text(QStringLiteral("edfjsm0"))->Text();
  c.summery = Text(QStringLiteral("edzhaiyao0"))->Text();
  c.rowComment = Text(QStringLiteral("edbz0"))->Text();
  c.orderCode = Text(QStringLiteral("edddcode"))->Text();
  c.orderCodeShown = Sys().SysOption(kOrderNumberOption);
  c.discount = discount_->ItemIndex();
  c.priceCompare = compares_[0].first->ItemIndex();
  c.price = compares_[0].second->Value();
  c.rateCompare = compares_[1].first->ItemIndex();
  c.rate = compares_[1].second->Value();
  c.taxCompare = compares_[2].first->ItemIndex();
  c.tax = compares_[2].second->Value();
  fragments_.conditions = AdvancedConditionText(c);
  const QueryDateStore& s = CurrentQueryDateStore();
  if (cbSaveDate_->isChecked()) s.storeDates(BeginDate(), EndDate());
  s.storeKeep(cbSaveDate_->isChecked());
  return true;
}

void TfrmSelectItems_Other1::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectItems_Other1::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] { return dates_.Asked(*this); },
      [this](const DialogAnswer& a) {
        dates_.Apply(a.texts);
        const char* names[] = {"eddjbh0", "edfjsm0", "edzhaiyao0", "edbz0", "edddcode"};
        for (int i = 0; i < 5; ++i)
          if (a.texts.size() > 2 + i) Text(QLatin1String(names[i]))->SetText(a.texts[2 + i]);
        if (a.texts.size() > 7) cbSaveDate_->setChecked(a.texts[7] == QLatin1String("1"));
      },
      [this] { return confirm(); });
}

}  // namespace tovrin::queries
