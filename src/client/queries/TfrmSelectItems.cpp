#include "client/queries/TfrmSelectItems.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"

namespace tovrin::queries {

namespace {
const QString kFmt = QStringLiteral("yyyy-MM-dd");
const QString kTip = QStringLiteral("提示");

QDate DefaultOr(const QString& text, const QDate& fallback) {
  const QDate d = ParseDateText(text);
  return d.isValid() ? d : fallback;
}
}  // namespace

TfrmSelectItems::TfrmSelectItems(const FilterDecl& decl, std::optional<Dim> pageDim, QWidget* parent)
    : TfrmBaseDialog(parent), decl_(decl), pageDim_(pageDim), result_(InitialFilter()) {
  setObjectName(QStringLiteral("frmSelectItems"));
  SetTitle(QStringLiteral("查询条件"));
  if (!decl_.pickers.empty() || !decl_.texts.empty()) {
    auto* group = new QGroupBox(QStringLiteral("选择基本信息"), clientArea());
    auto* lay = new QGridLayout(group);
    int i = 0;
    for (const PickerDecl& p : decl_.pickers) {
      auto* e = new ThjLabeledButtonEdit(group);
      e->setObjectName(p.name);
      e->SetCaption(p.caption);
      e->SetUProperties(p.kind.isEmpty() ? Info(p.dim).pickerKind : p.kind);
      e->SetUbtnOne(true);
      e->SetUbtnClass(true);
      e->SetUbtnAll(true);
      lay->addWidget(e, i / 2, i % 2);
      pickers_.push_back(e);
      ++i;
    }
    for (const TextDecl& t : decl_.texts) {
      auto* e = new ThjLabeledTextEdit(group);
      e->setObjectName(t.name);
      e->SetCaption(t.caption);
      e->SetText(t.start);
      lay->addWidget(e, i / 2, i % 2);
      texts_.push_back(e);
      ++i;
    }
    clientLayout()->addWidget(group);
  }
  auto* dates = new QGroupBox(decl_.datesCaption.isEmpty() ? QStringLiteral("选择时间") : decl_.datesCaption, clientArea());
  auto* dl = new QGridLayout(dates);
  edBegin_ = new ThjLabeledDateEdit(dates);
  edBegin_->setObjectName(QStringLiteral("edBeginDate0"));
  edBegin_->SetCaption(QStringLiteral("开始时间"));
  edEnd_ = new ThjLabeledDateEdit(dates);
  edEnd_->setObjectName(QStringLiteral("edEndDate0"));
  edEnd_->SetCaption(QStringLiteral("结束时间"));
  cbSaveDate_ = new QCheckBox(QStringLiteral("保存时间条件"), dates);
  cbSaveDate_->setObjectName(QStringLiteral("cbSaveDate0"));
  dl->addWidget(edBegin_, 0, 0);
  dl->addWidget(edEnd_, 0, 1);
  if (decl_.keepDatesInButtonBar) {
    cbSaveDate_->setParent(btnOK()->parentWidget());
    static_cast<QBoxLayout*>(btnOK()->parentWidget()->layout())->insertWidget(0, cbSaveDate_);
  } else {
    dl->addWidget(cbSaveDate_, 1, 0);
  }
  cbSaveDate_->setVisible(decl_.keepDates == KeepDatesBox::Shown);
  if (decl_.endDateOnly) {
    edEnd_->SetCaption(QStringLiteral("截至时间"));
    edBegin_->setVisible(false);
  }
  clientLayout()->addWidget(dates);
  if (decl_.noDates) dates->hide();
  if (decl_.comparison) {
    dates->setTitle(QStringLiteral("选择时间段"));
    auto* other = new QGroupBox(QStringLiteral("对比时间段"), clientArea());
    auto* ol = new QGridLayout(other);
    edBegin2_ = new ThjLabeledDateEdit(other);
    edBegin2_->setObjectName(QStringLiteral("edBeginDate0_"));
    edBegin2_->SetCaption(QStringLiteral("开始时间"));
    edEnd2_ = new ThjLabeledDateEdit(other);
    edEnd2_->setObjectName(QStringLiteral("edEndDate0_"));
    edEnd2_->SetCaption(QStringLiteral("结束时间"));
    ol->addWidget(edBegin2_, 0, 0);
    ol->addWidget(edEnd2_, 0, 1);
    clientLayout()->addWidget(other);
  }
  if (decl_.yearOnly) {
    // the year replaces the dates; it starts at this year and keeps the choice
    edYear_ = new ThjLabeledSpinEdit(clientArea());
    edYear_->setObjectName(QStringLiteral("edYear0"));
    edYear_->SetCaption(QStringLiteral("查询年度"));
    edYear_->SetRange(2000, 3000);
    edYear_->SetValue(QDate::currentDate().year());
    clientLayout()->insertWidget(clientLayout()->indexOf(dates), edYear_);
    dates->hide();
  }
  if (!decl_.states.items.isEmpty()) {
    cbState_ = new ThjLabeledComboBox(clientArea());
    cbState_->setObjectName(QStringLiteral("cbddzt0"));
    cbState_->SetCaption(decl_.states.caption);
    if (decl_.states.redCaption) {
      QPalette red = cbState_->label()->palette();
      red.setColor(QPalette::WindowText, Qt::red);
      cbState_->label()->setPalette(red);
    }
    cbState_->SetItems(decl_.states.items);
    cbState_->SetItemIndex(decl_.states.start);
    clientLayout()->insertWidget(clientLayout()->indexOf(dates), cbState_);
  }
  if (!decl_.docTypes.empty()) {
    auto* docs = new QGroupBox(QStringLiteral("选择单据"), clientArea());
    auto* gl = new QGridLayout(docs);
    int i = 0;
    for (int type : decl_.docTypes) {
      auto* box = new QCheckBox(BillTypes().caption(type), docs);
      box->setChecked(true);
      gl->addWidget(box, i / 3, i % 3);
      boxes_.emplace_back(type, box);
      ++i;
    }
    clientLayout()->addWidget(docs);
  }
  if (decl_.size.isValid()) resize(decl_.size);
  btnOK()->setDefault(true);
  if (!decl_.newButton.caption.isEmpty()) {
    btnNew_ = new QPushButton(decl_.newButton.caption, btnOK()->parentWidget());
    btnNew_->setObjectName(QStringLiteral("btnNew"));
    btnNew_->setAutoDefault(false);
    if (auto* bl = qobject_cast<QBoxLayout*>(btnOK()->parentWidget()->layout())) bl->insertWidget(bl->indexOf(btnOK()), btnNew_);
    connect(btnNew_, &QPushButton::clicked, this, [this] {
      if (decl_.newButton.open) decl_.newButton.open();
      btnExitClick();  // closes as cancelled: the page's query gives false
    });
  }
}

ThjLabeledButtonEdit* TfrmSelectItems::Picker(Dim d) const {
  for (size_t i = 0; i < decl_.pickers.size(); ++i)
    if (decl_.pickers[i].dim == d) return pickers_[i];
  return nullptr;
}

ThjLabeledButtonEdit* TfrmSelectItems::PickerNamed(const QString& name) const {
  for (size_t i = 0; i < decl_.pickers.size(); ++i)
    if (decl_.pickers[i].name == name) return pickers_[i];
  return nullptr;
}

ThjLabeledTextEdit* TfrmSelectItems::TextNamed(const QString& name) const {
  for (size_t i = 0; i < decl_.texts.size(); ++i)
    if (decl_.texts[i].name == name) return texts_[i];
  return nullptr;
}

QCheckBox* TfrmSelectItems::DocBox(int billType) const {
  for (const auto& [type, box] : boxes_)
    if (type == billType) return box;
  return nullptr;
}

std::vector<int> TfrmSelectItems::ticked() const {
  std::vector<int> out;
  for (const auto& [type, box] : boxes_)
    if (box->isChecked()) out.push_back(type);
  return out;
}

void TfrmSelectItems::FormShow() {
  TfrmBaseDialog::FormShow();
  const QueryDateStore& s = CurrentQueryDateStore();
  const QDate login = s.loginDate();
  if (!decl_.datesOnce || !datesSet_) {
    edBegin_->SetDate(decl_.endDateOnly ? ParseDateText(kEarliestDate) : DefaultOr(s.defaultBegin(), login));
    edEnd_->SetDate(DefaultOr(s.defaultEnd(), login));
    cbSaveDate_->setChecked(decl_.keepDates != KeepDatesBox::HiddenUnticked && s.keepDates());
    datesSet_ = true;
  }
  if (btnNew_) {
    const FilterDecl::NewButton& b = decl_.newButton;
    btnNew_->setVisible(b.sub.isEmpty() ? CheckModuleRight(b.right, false)
                                        : HasRight(b.right, b.sub, QStringLiteral("添加"), false));
  }
  // a dialog of texts alone starts in its first text
  if (pickers_.empty() && !texts_.empty() && texts_.front()->isEnabled()) texts_.front()->setFocus();
  if (ThjLabeledButtonEdit* p = PickerNamed(decl_.focusPicker); p && p->isEnabled()) p->setFocus();
  if (edBegin2_) {
    edBegin2_->SetDate(DefaultOr(s.defaultBegin(), login));
    edEnd2_->SetDate(DefaultOr(s.defaultEnd(), login));
  }
}

bool TfrmSelectItems::confirm() {
  const QDate b = edBegin_->Date(), e = edEnd_->Date();
  const std::vector<int> boxes = ticked();
  QStringList keys, names, texts;
  for (ThjLabeledButtonEdit* p : pickers_) {
    keys << p->KeyText();
    names << p->DisplayText();
  }
  for (size_t i = 0; i < texts_.size(); ++i)
    texts << (decl_.texts[i].asTyped ? texts_[i]->Text() : texts_[i]->Text().trimmed());
  if (const QString required = RequiredPickerRefusal(decl_, keys); !required.isEmpty()) {
    ShowInfo(kTip, required, this);
    if (ThjLabeledButtonEdit* p = PickerNamed(decl_.requiredPicker); p && p->isEnabled()) p->setFocus();
    return false;
  }
  QString refusal = DatesRefusal(decl_, b, e);
  if (refusal.isEmpty()) refusal = ConditionRefusal(decl_, keys, texts);
  for (size_t i = 0; refusal.isEmpty() && i < decl_.texts.size(); ++i) {
    bool number = false;
    texts[int(i)].toDouble(&number);
    if (decl_.texts[i].number && !number) refusal = QStringLiteral("请输入") + decl_.texts[i].caption.simplified().remove(u' ');
  }
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return false;
  }
  // checked first, stored afterwards: a refused range never becomes the default
  const QueryDateStore& s = CurrentQueryDateStore();
  const bool keep = cbSaveDate_->isChecked() && decl_.keepDates != KeepDatesBox::HiddenUnticked;
  if (decl_.sendsDates()) {
    // a dialog of the end date alone keeps the shared begin date
    if (keep) s.storeDates(decl_.endDateOnly ? s.defaultBegin() : b.toString(kFmt), e.toString(kFmt));
    if (!decl_.datesUnchecked) s.storeKeep(keep);
  }
  // the document boxes after the dates are stored: a refusal here keeps them stored
  if (const QString none = DocBoxRefusal(decl_, boxes); !none.isEmpty()) {
    ShowInfo(kTip, none, this);
    return false;
  }
  FilterResult r = ConfirmFilter(decl_, pageDim_, keys, names, boxes, b.toString(kFmt), e.toString(kFmt));
  r.texts = texts;
  if (cbState_) r.state = cbState_->ItemIndex();
  if (decl_.refusal) {
    if (const QString own = decl_.refusal(r); !own.isEmpty()) {
      ShowInfo(kTip, own, this);
      return false;
    }
  }
  result_ = r;
  if (decl_.keepDates == KeepDatesBox::AfterFirstOk) cbSaveDate_->setVisible(true);
  if (edYear_) result_.year = edYear_->Value();
  if (edBegin2_) {
    // the comparison period goes out as it was typed
    result_.begin_ = edBegin2_->Date().toString(kFmt);
    result_.end_ = edEnd2_->Date().toString(kFmt);
  }
  if (cbState_) result_.state = cbState_->ItemIndex();
  return true;
}

void TfrmSelectItems::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectItems::Execute(QWidget* parent, ThjLabeledComboBox* mirror) {
  if (cbState_ && mirror) cbState_->SetItemIndex(mirror->ItemIndex());
  if (!Execute(parent)) return false;
  if (cbState_ && mirror) {
    const QSignalBlocker quiet(mirror->comboBox());
    mirror->SetItemIndex(result_.state);
  }
  return true;
}

bool TfrmSelectItems::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] {
        return AskedDialog{QStringLiteral("filter"), windowTitle(), decl_.pageCaption, {}, 0,
                           {edBegin_->DateText(), edEnd_->DateText()}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) edBegin_->SetDate(ParseDateText(a.texts[0]));
        if (a.texts.size() > 1) edEnd_->SetDate(ParseDateText(a.texts[1]));
        if (a.texts.size() > 2) cbSaveDate_->setChecked(a.texts[2] == QLatin1String("1"));
        if (a.texts.size() > 3 && cbState_) cbState_->SetItemIndex(a.texts[3].toInt());
        for (int i = 4; i < a.texts.size() && size_t(i - 4) < texts_.size(); ++i) texts_[size_t(i - 4)]->SetText(a.texts[i]);
        if (a.texts.size() > 5 && edBegin2_) {
          edBegin2_->SetDate(ParseDateText(a.texts[4]));
          edEnd2_->SetDate(ParseDateText(a.texts[5]));
        }
      },
      [this] { return confirm(); });
}

}  // namespace tovrin::queries
