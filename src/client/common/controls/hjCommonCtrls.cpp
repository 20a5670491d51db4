#include "client/common/controls/hjCommonCtrls.h"

#include <QApplication>
#include <QPushButton>
#include <QDialog>

#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "client/common/controls/NumberEdit.h"
#include "client/common/core/SysSettings.h"
#include "common/Numbers.h"
#include "platform/grid/NumberFormat.h"

namespace tovrin {

namespace {
const QString kDateFmt = QStringLiteral("yyyy-MM-dd");

const QString* pick(const QString* key, const QString* display) { return display ? display : key; }

bool isTrueText(const QString& v) {
  const QString t = v.trimmed();
  return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

BasePickerFn& pickerSlot() {
  static BasePickerFn fn;
  return fn;
}
}  // namespace

// ================================================================ base

ThjLabeledControl::ThjLabeledControl(QWidget* parent) : QWidget(parent) {
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(4);
  label_ = new QLabel(this);
  label_->setObjectName("lblCaption");
  row_->addWidget(label_);
}

QString ThjLabeledControl::Caption() const { return label_->text(); }

// a base-data field's compiled caption follows the field settings
void ThjLabeledControl::SetCaption(const QString& caption) { label_->setText(Sys().ConfiguredCaption(caption)); }

void ThjLabeledControl::SetLabelWidth(int width) {
  label_->setFixedWidth(width);
  label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ThjLabeledControl::LoadValues(const QString*, const QString*) {}

void ThjLabeledControl::showReadOnly(QWidget* editor, bool readOnly) {
  if (!readOnly) {
    editor->setPalette(QPalette());
    return;
  }
  QPalette p = editor->palette();
  p.setColor(QPalette::Base, p.color(QPalette::Window));
  editor->setPalette(p);
}

void ThjLabeledControl::setEditor(QWidget* editor, int stretch) {
  editor_ = editor;
  row_->addWidget(editor, stretch);
  label_->setBuddy(editor);
  setFocusProxy(editor);
}

// ================================================================ button edit

void ThjLabeledButtonEdit::SetBasePicker(BasePickerFn picker) { pickerSlot() = std::move(picker); }
bool ThjLabeledButtonEdit::HasBasePicker() { return bool(pickerSlot()); }

ThjLabeledButtonEdit::ThjLabeledButtonEdit(QWidget* parent) : ThjLabeledControl(parent) {
  auto* box = new QWidget(this);
  auto* l = new QHBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  edit_ = new QLineEdit(box);
  edit_->setObjectName("edText");
  button_ = new QToolButton(box);
  button_->setObjectName("btnPick");
  button_->setText(QStringLiteral("…"));
  button_->setFocusPolicy(Qt::NoFocus);
  l->addWidget(edit_, 1);
  l->addWidget(button_);
  setEditor(box);
  box->setFocusProxy(edit_);  // focusing the editor (a check naming it) puts the cursor into its text
  setFocusProxy(edit_);
  label()->setBuddy(edit_);
  connect(button_, &QToolButton::clicked, this, [this] { ClickButton(0); });
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) { textEdited(t); });
  edit_->installEventFilter(this);
}

void ThjLabeledButtonEdit::SetDisplayText(const QString& text) {
  display_ = text;
  edit_->setText(text);
}

void ThjLabeledButtonEdit::SetCode(const QString& code) {
  code_ = code;
  edit_->setToolTip(code);
}

QString ThjLabeledButtonEdit::Hint() const { return edit_->toolTip(); }

void ThjLabeledButtonEdit::SetRecord(const QString& key, const QString& code, const QString& name) {
  SetKeyText(key);
  SetCode(code);
  SetDisplayText(name);
}

QString ThjLabeledButtonEdit::Text() const { return edit_->text(); }
void ThjLabeledButtonEdit::SetText(const QString& text) { edit_->setText(text); }

void ThjLabeledButtonEdit::ClickButton(int buttonIndex) {
  emit buttonClicked(buttonIndex);
  if (handler_) handler_(buttonIndex);
  else PickFromBase();
}

bool ThjLabeledButtonEdit::PickFromBase() {
  if (ReadOnly()) return false;
  BasePickerFn fn = pickerSlot();
  if (!fn) return false;
  const QString typed = edit_->text();
  const QString filter = typed == display_ ? QString() : typed;
  TSelectInfo info;
  // a list opened on a filled editor starts on its record
  SelectBaseFlags flags = flags_;
  if (filter.isEmpty()) flags.startId = key_.toLongLong();
  if (!fn(kind_, info, filter, flags, this)) {
    leaveEditor();  // the typed text gives way to the current record
    return false;
  }
  lastPick_ = info;
  SetKeyText(info.id);
  code_ = info.code;
  edit_->setToolTip(info.contactLine.isEmpty() ? info.code : info.contactLine);
  SetDisplayText(info.name);
  emit picked(info);
  return true;
}

void ThjLabeledButtonEdit::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  edit_->setReadOnly(readOnly);  // the button still fires; the default picker refuses
  showReadOnly(edit_, readOnly);
}

void ThjLabeledButtonEdit::LoadValues(const QString* key, const QString* display) {
  if (key) SetKeyText(*key);
  if (display) SetDisplayText(*display);
}

void ThjLabeledButtonEdit::textEdited(const QString& text) {
  if (text.isEmpty()) {
    key_ = QStringLiteral("0");
    display_.clear();
  }
}

void ThjLabeledButtonEdit::leaveEditor() {
  if (keepsTyped_) {
    display_ = edit_->text();
    return;
  }
  if (key_ != QLatin1String("0") || flags_.all) edit_->setText(display_);
  else edit_->clear();
}

bool ThjLabeledButtonEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
          (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // in a dialog Enter with nothing typed is the dialog's own: its
        // default button confirms it
        const bool typed = edit_->text() != display_ && !edit_->text().trimmed().isEmpty();
        if (!typed)
          if (auto* dialog = qobject_cast<QDialog*>(window()))
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
              if (b->isDefault() && b->isVisible() && b->isEnabled()) return false;
        // Enter moves on; it looks up first unless the editor holds its
        // record with the text unchanged
        const bool holds = key_ != QLatin1String("0") && !key_.isEmpty() && edit_->text() == display_ &&
                           !display_.isEmpty();
        if (!holds && !keepsTyped_) ClickButton(0);
        // a look-up that moved the keys elsewhere (a page that queried) keeps
        // them there, also while its window waits to be active again after a
        // progress window
        QWidget* f = edit_->window()->focusWidget();
        if (!f || f == edit_) focusNextChild();
        return true;
      }
      if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !edit_->isReadOnly() && !keepsTyped_ &&
          !edit_->text().trimmed().isEmpty() && edit_->text() != display_) {
        // typed text is looked up before leaving, as with Enter, not thrown away
        ClickButton(0);
      }
    } else if (event->type() == QEvent::FocusOut) {
      // leaving for another control; a popup or another window is no exit
      const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
      if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason) leaveEditor();
    }
  }
  return ThjLabeledControl::eventFilter(watched, event);
}

// ================================================================ combo box

void ThjReadOnlyComboBox::showPopup() {
  if (!readOnly_) QComboBox::showPopup();
}

void ThjReadOnlyComboBox::keyPressEvent(QKeyEvent* e) {
  if (readOnly_ && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
    e->ignore();
    return;
  }
  QComboBox::keyPressEvent(e);
}

void ThjReadOnlyComboBox::wheelEvent(QWheelEvent* e) {
  if (readOnly_) {
    e->ignore();
    return;
  }
  QComboBox::wheelEvent(e);
}

ThjLabeledComboBox::ThjLabeledComboBox(QWidget* parent) : ThjLabeledControl(parent) {
  combo_ = new ThjReadOnlyComboBox(this);
  combo_->setObjectName("cbItems");
  setEditor(combo_);
}

void ThjLabeledComboBox::AddItem(const QString& text, int object) { combo_->addItem(text, object); }

void ThjLabeledComboBox::SetItems(const QStringList& items) {
  combo_->clear();
  for (int i = 0; i < items.size(); ++i) combo_->addItem(items[i], 0);
}

void ThjLabeledComboBox::ClearItems() { combo_->clear(); }
int ThjLabeledComboBox::ItemIndex() const { return combo_->currentIndex(); }

void ThjLabeledComboBox::SetItemIndex(int index) {
  combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

int ThjLabeledComboBox::ItemObject() const {
  const int i = combo_->currentIndex();
  return i < 0 ? 0 : combo_->itemData(i).toInt();
}

QString ThjLabeledComboBox::Text() const { return combo_->currentText(); }

void ThjLabeledComboBox::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  combo_->setReadOnly(readOnly);
  showReadOnly(combo_, readOnly);
}

QString ThjLabeledComboBox::KeyValue() const { return QString::number(ItemIndex()); }

void ThjLabeledComboBox::LoadValues(const QString* key, const QString* display) {
  if (const QString* v = pick(key, display)) SetItemIndex(int(StrToIntDef(*v, -1)));
}

// ================================================================ currency edit

NumberKind NumberKindOfCaption(const QString& caption) {
  if (caption.contains(QStringLiteral("数"))) return NumberKind::Quantity;
  if (caption.contains(QStringLiteral("价"))) return NumberKind::Price;
  if (caption.contains(QStringLiteral("折"))) return NumberKind::Discount;
  if (caption.contains(QStringLiteral("税"))) return NumberKind::Tax;
  return NumberKind::Money;
}

ThjLabeledCurrencyEdit::ThjLabeledCurrencyEdit(QWidget* parent) : ThjLabeledControl(parent) {
  edit_ = new NumberEdit(this);
  edit_->setObjectName("edValue");
  setEditor(edit_);
  Prepare();
  connect(edit_, &QDoubleSpinBox::valueChanged, this, &ThjLabeledCurrencyEdit::valueChanged);
}

double ThjLabeledCurrencyEdit::Value() const { return edit_->value(); }
void ThjLabeledCurrencyEdit::SetValue(double value) { edit_->setNumber(value); }

void ThjLabeledCurrencyEdit::SetMaxValue(double max) {
  maxValue_ = max;
  edit_->setMaximum(max > 0 ? max : 1e13);
}

void ThjLabeledCurrencyEdit::SetCaption(const QString& caption) {
  ThjLabeledControl::SetCaption(caption);
  Prepare();
}

void ThjLabeledCurrencyEdit::Prepare() { edit_->setPlaces(DecimalsOf(Kind())); }

void ThjLabeledCurrencyEdit::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  edit_->setReadOnly(readOnly || edit_->masked());
  showReadOnly(edit_, readOnly || edit_->masked());
}

void ThjLabeledCurrencyEdit::SetMasked(bool masked) {
  edit_->setMasked(masked);
  SetReadOnly(ReadOnly());
}

bool ThjLabeledCurrencyEdit::Masked() const { return edit_->masked(); }

QString ThjLabeledCurrencyEdit::KeyValue() const { return FormatNumber(Value(), Kind()); }

void ThjLabeledCurrencyEdit::LoadValues(const QString* key, const QString* display) {
  if (const QString* v = pick(key, display)) SetValue(StrToFloatDef(*v, 0));
}

// ================================================================ text edit

ThjLabeledTextEdit::ThjLabeledTextEdit(QWidget* parent) : ThjLabeledControl(parent) {
  edit_ = new QLineEdit(this);
  edit_->setObjectName("edText");
  setEditor(edit_);
}

QString ThjLabeledTextEdit::Text() const { return edit_->text(); }
void ThjLabeledTextEdit::SetText(const QString& text) { edit_->setText(text); }

void ThjLabeledTextEdit::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  edit_->setReadOnly(readOnly);
  showReadOnly(edit_, readOnly);
}

QString ThjLabeledTextEdit::KeyValue() const { return edit_->text().trimmed(); }

void ThjLabeledTextEdit::LoadValues(const QString* key, const QString* display) {
  if (const QString* v = pick(key, display)) SetText(*v);
}

// ================================================================ date edit

ThjLabeledDateEdit::ThjLabeledDateEdit(QWidget* parent) : ThjLabeledControl(parent) {
  edit_ = new DateEditor(QDate::currentDate(), this);
  edit_->setObjectName("edDate");
  setEditor(edit_);
}

QDate ThjLabeledDateEdit::Date() const { return edit_->date(); }
void ThjLabeledDateEdit::SetDate(const QDate& date) { edit_->setDate(date); }
QString ThjLabeledDateEdit::DateText() const { return edit_->date().toString(kDateFmt); }

void ThjLabeledDateEdit::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  edit_->setReadOnly(readOnly);
  showReadOnly(edit_, readOnly);
}

void ThjLabeledDateEdit::LoadValues(const QString* key, const QString* display) {
  const QString* v = pick(key, display);
  if (!v) return;
  const QString t = v->trimmed();
  const QDate d = t.size() >= 10 ? QDate::fromString(t.left(10), kDateFmt) : QDate();
  if (d.isValid()) SetDate(d);
}

// ================================================================ memo

ThjLabeledMemo::ThjLabeledMemo(QWidget* parent) : ThjLabeledControl(parent) {
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName("edMemo");
  edit_->setTabChangesFocus(true);
  setEditor(edit_);
  row()->setAlignment(label(), Qt::AlignTop);
}

QString ThjLabeledMemo::Text() const { return edit_->toPlainText(); }
void ThjLabeledMemo::SetText(const QString& text) { edit_->setPlainText(text); }

void ThjLabeledMemo::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  edit_->setReadOnly(readOnly);
  showReadOnly(edit_, readOnly);
}

QString ThjLabeledMemo::KeyValue() const { return edit_->toPlainText().trimmed(); }

void ThjLabeledMemo::LoadValues(const QString* key, const QString* display) {
  if (const QString* v = pick(key, display)) SetText(*v);
}

// ================================================================ spin edit

ThjLabeledSpinEdit::ThjLabeledSpinEdit(QWidget* parent) : ThjLabeledControl(parent) {
  edit_ = new QSpinBox(this);
  edit_->setObjectName("edSpin");
  edit_->setRange(0, 999999999);
  setEditor(edit_);
}

int ThjLabeledSpinEdit::Value() const { return edit_->value(); }
void ThjLabeledSpinEdit::SetValue(int value) { edit_->setValue(value); }
void ThjLabeledSpinEdit::SetRange(int min, int max) { edit_->setRange(min, max); }

void ThjLabeledSpinEdit::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  edit_->setReadOnly(readOnly);
  showReadOnly(edit_, readOnly);
}

QString ThjLabeledSpinEdit::KeyValue() const { return QString::number(edit_->value()); }

void ThjLabeledSpinEdit::LoadValues(const QString* key, const QString* display) {
  const QString* v = pick(key, display);
  if (!v) return;
  const double d = StrToFloatDef(*v, 0);
  SetValue(int(std::clamp(std::trunc(d), double(edit_->minimum()), double(edit_->maximum()))));
}

// ================================================================ check box

void ThjReadOnlyCheckBox::nextCheckState() {
  if (!readOnly_) QCheckBox::nextCheckState();
}

ThjCheckBox::ThjCheckBox(QWidget* parent) : ThjLabeledControl(parent) {
  label()->hide();
  box_ = new ThjReadOnlyCheckBox(this);
  box_->setObjectName("cbCheck");
  setEditor(box_);
}

bool ThjCheckBox::Checked() const { return box_->isChecked(); }
void ThjCheckBox::SetChecked(bool on) { box_->setChecked(on); }
QString ThjCheckBox::Caption() const { return box_->text(); }
void ThjCheckBox::SetCaption(const QString& caption) { box_->setText(caption); }

void ThjCheckBox::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  box_->setReadOnly(readOnly);
}

QString ThjCheckBox::KeyValue() const { return box_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

void ThjCheckBox::LoadValues(const QString* key, const QString* display) {
  if (const QString* v = pick(key, display)) SetChecked(isTrueText(*v));
}

// ================================================================ radio group

void ThjReadOnlyRadioButton::nextCheckState() {
  if (!readOnly) QRadioButton::nextCheckState();
}

ThjRadioGroup::ThjRadioGroup(QWidget* parent) : ThjLabeledControl(parent) {
  label()->hide();
  group_ = new QGroupBox(this);
  group_->setObjectName("rgItems");
  new QVBoxLayout(group_);
  setEditor(group_);
}

void ThjRadioGroup::SetItems(const QStringList& items) {
  qDeleteAll(buttons_);
  buttons_.clear();
  for (const QString& t : items) {
    auto* b = new ThjReadOnlyRadioButton(t, group_);
    b->readOnly = ReadOnly();
    group_->layout()->addWidget(b);
    buttons_ << b;
  }
}

int ThjRadioGroup::ItemIndex() const {
  for (int i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return i;
  return -1;
}

void ThjRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < buttons_.size()) {
    buttons_[index]->setChecked(true);
    return;
  }
  for (auto* b : buttons_) {  // none: exclusivity would keep one checked
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
}

QString ThjRadioGroup::Caption() const { return group_->title(); }
void ThjRadioGroup::SetCaption(const QString& caption) { group_->setTitle(caption); }

void ThjRadioGroup::SetReadOnly(bool readOnly) {
  ThjLabeledControl::SetReadOnly(readOnly);
  for (auto* b : buttons_) b->readOnly = readOnly;
}

QString ThjRadioGroup::KeyValue() const { return QString::number(ItemIndex()); }

QString ThjRadioGroup::ShownText() const {
  const int i = ItemIndex();
  return i < 0 ? QString() : buttons_[i]->text();
}

void ThjRadioGroup::LoadValues(const QString* key, const QString* display) {
  if (const QString* v = pick(key, display)) SetItemIndex(int(StrToIntDef(*v, -1)));
}

// ================================================================ label

ThjLabeledLabel::ThjLabeledLabel(QWidget* parent) : ThjLabeledControl(parent) {
  value_ = new QLabel(this);
  value_->setObjectName("lblValue");
  setEditor(value_);
}

QString ThjLabeledLabel::Text() const { return value_->text(); }
void ThjLabeledLabel::SetText(const QString& text) { value_->setText(text); }

// ================================================================ caption label

ThjCaptionLabel::ThjCaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent), caption_(caption) {}

void ThjCaptionLabel::SetCaption(const QString& caption) {
  const bool shown = !text().isEmpty();
  caption_ = caption;
  if (shown) setText(caption_ + value_);
}

void ThjCaptionLabel::ShowValue(const QString& value) {
  value_ = value;
  setText(caption_ + value);
}

void ThjCaptionLabel::ClearValue() {
  value_.clear();
  clear();
}

}  // namespace tovrin
