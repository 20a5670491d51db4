#include "client/queries/finance/TfrmSelectFinance.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"

namespace tovrin::queries {

namespace {
std::vector<PickerDecl> StatusPickers(const QString& s) {
  return {{QStringLiteral("edsp") + s, QStringLiteral("商品全名"), Dim::Goods},
          {QStringLiteral("edbm") + s, QStringLiteral("部门全名"), Dim::Department},
          {QStringLiteral("edzy") + s, QStringLiteral("职员全名"), Dim::Employee},
          {QStringLiteral("eddw") + s, QStringLiteral("单位全名"), Dim::Partner}};
}
}  // namespace

const FinanceDialogDecl& StatusDialog(StatusKind kind) {
  static const FinanceDialogDecl sheets[] = {
      {QStringLiteral("frmSelectItems_Other4"), {341, 278}, StatusPickers("0"), true, false, false, false, true, true, false, "0"},
      {QStringLiteral("frmSelectItems_Other4"), {341, 278}, StatusPickers("1"), true, true, false, false, true, true, false, "1"},
      {QStringLiteral("frmSelectItems_Other4"), {341, 284}, StatusPickers("2"), false, false, true, false, true, false, false, "2"},
  };
  return sheets[int(kind)];
}

const FinanceDialogDecl& AnnualExpenseDialog() {
  static const FinanceDialogDecl d{QStringLiteral("frmSelectItems_NDFYBB"), {340, 185}, {}, true, false, false, true, true,
                                   false, false, "0"};
  return d;
}

const FinanceDialogDecl& OperatingResultDialog() {
  static const FinanceDialogDecl d{QStringLiteral("frmSelectItems_CW2"),
                                   {365, 300},
                                   {{QStringLiteral("eddw0"), QStringLiteral("单位全名"), Dim::Partner},
                                    {QStringLiteral("edzy0"), QStringLiteral("职员全名"), Dim::Employee},
                                    {QStringLiteral("edbm0"), QStringLiteral("部门全名"), Dim::Department}},
                                   true, false, false, true, false, false, true, "0", true};
  return d;
}

TfrmSelectFinance::TfrmSelectFinance(const FinanceDialogDecl& decl, QWidget* parent) : TfrmBaseDialog(parent), decl_(decl) {
  setObjectName(decl.objectName);
  SetTitle(QStringLiteral("查询条件"));
  if (!decl.pickers.empty()) {
    auto* base = new QGroupBox(QStringLiteral("选择基本信息"), clientArea());
    auto* bl = new QVBoxLayout(base);
    for (const PickerDecl& p : decl.pickers) {
      auto* e = new ThjLabeledButtonEdit(base);
      e->setObjectName(p.name);
      e->SetCaption(p.caption);
      e->SetUProperties(Info(p.dim).pickerKind);
      e->SetUbtnOne(true);
      e->SetUbtnClass(true);
      e->SetUbtnAll(true);
      bl->addWidget(e);
      pickers_.push_back({p.dim, e});
    }
    clientLayout()->addWidget(base);
  }
  auto* when = new QGroupBox(decl.monthKind ? QStringLiteral("查询类型") : QStringLiteral("选择时间"), clientArea());
  auto* wl = new QVBoxLayout(when);
  if (decl.monthKind) {
    calendar_ = new QRadioButton(QStringLiteral("按自然月份查询"), when);
    calendar_->setObjectName(QStringLiteral("rbzry") + decl.suffix);
    accounting_ = new QRadioButton(QStringLiteral("按会计月份查询"), when);
    accounting_->setObjectName(QStringLiteral("rbkjy") + decl.suffix);
    wl->addWidget(calendar_);
    wl->addWidget(accounting_);
    (decl.calendarFirst ? calendar_ : accounting_)->setChecked(true);
  }
  if (decl.year) {
    year_ = new ThjLabeledSpinEdit(when);
    year_->setObjectName(QStringLiteral("edyear") + decl.suffix);
    year_->SetCaption(QStringLiteral("查询年度"));
    year_->SetRange(2000, 3000);
    year_->SetValue(QDate::currentDate().year());
    wl->addWidget(year_);
  }
  if (decl.month) {
    month_ = new ThjLabeledComboBox(when);
    month_->setObjectName(QStringLiteral("edmonth") + decl.suffix);
    month_->SetCaption(QStringLiteral("月份"));
    for (int m = 1; m <= 12; ++m) month_->AddItem(QStringLiteral("%1 月").arg(m), m);
    month_->SetItemIndex(QDate::currentDate().month() - 1);
    wl->addWidget(month_);
  }
  if (decl.day) {
    day_ = new ThjLabeledDateEdit(when);
    day_->setObjectName(QStringLiteral("eddate") + decl.suffix);
    day_->SetCaption(QStringLiteral("查询日期"));
    day_->SetDate(QDate::currentDate());
    wl->addWidget(day_);
  }
  if (decl.noEmptyBox) {
    noEmpty_ = new QCheckBox(QStringLiteral("无发生额不显示"), when);
    noEmpty_->setObjectName(QStringLiteral("cbisnull") + decl.suffix);
    wl->addWidget(noEmpty_);
  }
  if (decl.monthlyBox) {
    monthly_ = new QCheckBox(QStringLiteral("每月比较"), when);
    monthly_->setObjectName(QStringLiteral("cbmeiyuexianshi") + decl.suffix);
    wl->addWidget(monthly_);
  }
  clientLayout()->addWidget(when);
  if (calendar_ && year_) {
    auto follow = [this] {
      year_->setEnabled(calendar_->isChecked());
      if (calendar_->isChecked() && isVisible()) year_->spinBox()->setFocus();
    };
    connect(calendar_, &QRadioButton::toggled, this, follow);
    follow();
  }
  resize(decl.size);
}

bool TfrmSelectFinance::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        QStringList values;
        if (year_) values << QString::number(Year());
        if (month_) values << QString::number(Month());
        if (day_) values << Day().toString(QStringLiteral("yyyy-MM-dd"));
        return AskedDialog{QStringLiteral("filter"), windowTitle(), lbltitle()->text(), {}, 0, values};
      },
      [this](const DialogAnswer& a) {
        int i = 0;
        if (year_ && i < a.texts.size()) SetYear(a.texts[i++].toInt());
        if (month_ && i < a.texts.size()) SetMonth(a.texts[i++].toInt());
        if (day_ && i < a.texts.size()) SetDay(QDate::fromString(a.texts[i++], QStringLiteral("yyyy-MM-dd")));
      },
      [this] {
        BuildFragments();
        return true;
      });
}

void TfrmSelectFinance::BuildFragments() {
  fragments_ = BuildFinanceFragments(Keys(), decl_.chosenFragments, Picker(Dim::Goods) != nullptr);
}

ThjLabeledButtonEdit* TfrmSelectFinance::Picker(Dim d) const {
  for (const auto& [dim, e] : pickers_)
    if (dim == d) return e;
  return nullptr;
}

FinanceKeys TfrmSelectFinance::Keys() const {
  FinanceKeys k;
  auto key = [this](Dim d) {
    ThjLabeledButtonEdit* e = Picker(d);
    return e && !e->KeyText().trimmed().isEmpty() ? e->KeyText().trimmed() : QStringLiteral("0");
  };
  k.partner = key(Dim::Partner);
  k.employee = key(Dim::Employee);
  k.department = key(Dim::Department);
  k.goods = key(Dim::Goods);
  return k;
}

QString TfrmSelectFinance::Shown(Dim d, const QString& all) const {
  ThjLabeledButtonEdit* e = Picker(d);
  return e && KeyId(e->KeyText()) > 0 ? e->DisplayText() : all;
}

int TfrmSelectFinance::Year() const { return year_ ? year_->Value() : QDate::currentDate().year(); }
void TfrmSelectFinance::SetYear(int year) {
  if (year_) year_->SetValue(year);
}
int TfrmSelectFinance::Month() const { return month_ ? month_->ItemIndex() + 1 : 1; }
void TfrmSelectFinance::SetMonth(int month) {
  if (month_ && month >= 1 && month <= 12) month_->SetItemIndex(month - 1);
}
QDate TfrmSelectFinance::Day() const { return day_ ? day_->Date() : QDate::currentDate(); }
void TfrmSelectFinance::SetDay(const QDate& day) {
  if (day_ && day.isValid()) day_->SetDate(day);
}
bool TfrmSelectFinance::Calendar() const { return !calendar_ || calendar_->isChecked(); }
void TfrmSelectFinance::SetCalendar(bool calendar) {
  if (calendar_) (calendar ? calendar_ : accounting_)->setChecked(true);
}
bool TfrmSelectFinance::NoEmpty() const { return noEmpty_ && noEmpty_->isChecked(); }
void TfrmSelectFinance::SetNoEmpty(bool on) {
  if (noEmpty_) noEmpty_->setChecked(on);
}
bool TfrmSelectFinance::Monthly() const { return monthly_ && monthly_->isChecked(); }
void TfrmSelectFinance::SetMonthly(bool on) {
  if (monthly_) monthly_->setChecked(on);
}

void TfrmSelectFinance::CopyPickers(const TfrmSelectFinance& from) {
  for (const auto& [dim, e] : pickers_) {
    if (ThjLabeledButtonEdit* o = from.Picker(dim)) {
      e->SetKeyText(o->KeyText());
      e->SetDisplayText(o->DisplayText());
    }
  }
}

}  // namespace tovrin::queries
