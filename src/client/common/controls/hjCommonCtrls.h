#pragma once
// The labeled editors: each is a label (its caption) beside one editor, with
// the field names by which a page fills it from a record and collects it
// back (EditorBinding.h), a Tag and a read-only state.
//
// Field names: a button editor keeps the picked record's key (id text) under
// FieldName and its display text under FieldDisplayName. The other editors
// keep one value, written under FieldName and under FieldDisplayName (each
// when not blank) and read back from FieldDisplayName when the record has it,
// else from FieldName.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "client/common/dialogs/SelectInfo.h"
#include "platform/grid/CaptionTags.h"
#include "platform/grid/DateEditor.h"

#include <QDateEdit>
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace tovrin {

class NumberEdit;
class ParamList;

// ---------------------------------------------------------------- base
class ThjLabeledControl : public QWidget {
  Q_OBJECT
  // for forms built from a declarative description (setProperty by name)
  Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
  Q_PROPERTY(QString FieldDisplayName READ FieldDisplayName WRITE SetFieldDisplayName)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Tag READ Tag WRITE SetTag)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
 public:
  explicit ThjLabeledControl(QWidget* parent = nullptr);

  QString FieldName() const { return fieldName_; }
  void SetFieldName(const QString& name) { fieldName_ = name; }
  QString FieldDisplayName() const { return fieldDisplayName_; }
  void SetFieldDisplayName(const QString& name) { fieldDisplayName_ = name; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  virtual QString Caption() const;
  virtual void SetCaption(const QString& caption);
  QLabel* label() const { return label_; }
  void SetLabelWidth(int width);

  virtual bool ReadOnly() const { return readOnly_; }
  virtual void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  virtual QWidget* editor() const { return editor_; }

  // Binding (EditorBinding.h). Bound() is false for display-only controls.
  virtual bool Bound() const { return true; }
  // The value under FieldName and the one under FieldDisplayName.
  virtual QString KeyValue() const { return QString(); }
  virtual QString DisplayValue() const { return KeyValue(); }
  // The text the user sees (print variables "caption=text"): the display
  // text, the combo or radio item's caption, the label's value text.
  virtual QString ShownText() const { return DisplayValue(); }
  // Fills the editor; a null pointer means the record has no such field.
  virtual void LoadValues(const QString* key, const QString* display);
  // Styles the editor before use (number formats of the currency editor).
  virtual void Prepare() {}

 protected:
  void setEditor(QWidget* editor, int stretch = 1);
  QHBoxLayout* row() const { return row_; }
  // Read-only editors show the window colour instead of the input colour.
  static void showReadOnly(QWidget* editor, bool readOnly);

 private:
  QString fieldName_;
  QString fieldDisplayName_;
  int tag_ = 0;
  bool readOnly_ = false;
  QLabel* label_ = nullptr;
  QWidget* editor_ = nullptr;
  QHBoxLayout* row_ = nullptr;
};

// ---------------------------------------------------------------- button edit
// The base-data picker every button editor without a handler of its own opens
// (installed by the layer that owns the picker; none: the button does nothing).
using BasePickerFn = std::function<bool(const QString& kind, TSelectInfo& info, const QString& filter,
                                        const SelectBaseFlags& flags, QWidget* parent)>;

class ThjLabeledButtonEdit : public ThjLabeledControl {
  Q_OBJECT
  Q_PROPERTY(QString UProperties READ UProperties WRITE SetUProperties)
  Q_PROPERTY(bool UbtnOne READ UbtnOne WRITE SetUbtnOne)
  Q_PROPERTY(bool UbtnClass READ UbtnClass WRITE SetUbtnClass)
  Q_PROPERTY(bool UbtnAll READ UbtnAll WRITE SetUbtnAll)
  Q_PROPERTY(bool UbtnAdd READ UbtnAdd WRITE SetUbtnAdd)
  Q_PROPERTY(bool UbtnUpdate READ UbtnUpdate WRITE SetUbtnUpdate)
  Q_PROPERTY(bool UbtnDel READ UbtnDel WRITE SetUbtnDel)
  Q_PROPERTY(QString KeyText READ KeyText WRITE SetKeyText)
  Q_PROPERTY(QString DisplayText READ DisplayText WRITE SetDisplayText)
 public:
  explicit ThjLabeledButtonEdit(QWidget* parent = nullptr);

  static void SetBasePicker(BasePickerFn picker);  // an empty function removes it
  static bool HasBasePicker();

  // base-data kind of the picker ("wldw", "gys", "zhiyuan", "bumen", "cangku", "zhaiyao", "sp", ...)
  QString UProperties() const { return kind_; }
  void SetUProperties(const QString& kind) { kind_ = kind; }
  // picker switches
  SelectBaseFlags& Flags() { return flags_; }
  const SelectBaseFlags& Flags() const { return flags_; }
  bool UbtnOne() const { return flags_.one; }
  void SetUbtnOne(bool on) { flags_.one = on; }
  bool UbtnClass() const { return flags_.cls; }
  void SetUbtnClass(bool on) { flags_.cls = on; }
  bool UbtnAll() const { return flags_.all; }
  void SetUbtnAll(bool on) { flags_.all = on; }
  bool UbtnAdd() const { return flags_.add; }
  void SetUbtnAdd(bool on) { flags_.add = on; }
  bool UbtnUpdate() const { return flags_.update; }
  void SetUbtnUpdate(bool on) { flags_.update = on; }
  bool UbtnDel() const { return flags_.del; }
  void SetUbtnDel(bool on) { flags_.del = on; }
  bool URightsLimited() const { return flags_.rightsLimited; }
  void SetURightsLimited(bool on) { flags_.rightsLimited = on; }

  // the picked record
  QString KeyText() const { return key_; }  // "0" when empty
  void SetKeyText(const QString& key) { key_ = key.isEmpty() ? QStringLiteral("0") : key; }
  QString DisplayText() const { return display_; }
  void SetDisplayText(const QString& text);  // also the visible text
  QString Code() const { return code_; }
  void SetCode(const QString& code);         // also the hint
  QString Hint() const;
  // key, code and name at once ("0", "", "" clears the editor)
  void SetRecord(const QString& key, const QString& code, const QString& name);
  void Clear() { SetRecord(QStringLiteral("0"), QString(), QString()); }
  const TSelectInfo& LastPick() const { return lastPick_; }  // the record of the last pick
  // A free-text editor with a picker of texts (the note): typed text is no
  // search, neither Tab nor Enter looks it up, and leaving the editor keeps
  // it as the display text.
  bool KeepsTypedText() const { return keepsTyped_; }
  void SetKeepsTypedText(bool on) { keepsTyped_ = on; }

  QString Text() const;  // what the editor shows (typed text included)
  void SetText(const QString& text);
  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* button() const { return button_; }

  // A form's own button handler replaces the default picker.
  void SetButtonHandler(std::function<void(int buttonIndex)> handler) { handler_ = std::move(handler); }
  void ClickButton(int buttonIndex = 0);
  // The default button action: nothing while read-only; otherwise the picker
  // of the kind with the typed text as filter (unless it equals the display
  // text); on a pick key := id, code and hint := code (the hint shows the
  // contact line when the record has one), display text := name. True on a pick.
  bool PickFromBase();

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override { return key_; }
  QString DisplayValue() const override { return display_; }
  void LoadValues(const QString* key, const QString* display) override;

 signals:
  void buttonClicked(int buttonIndex);
  void picked(const TSelectInfo& info);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void textEdited(const QString& text);
  void leaveEditor();
  QLineEdit* edit_;
  QToolButton* button_;
  QString kind_;
  SelectBaseFlags flags_;
  bool keepsTyped_ = false;
  QString key_ = QStringLiteral("0");
  QString display_;
  QString code_;
  TSelectInfo lastPick_;
  std::function<void(int)> handler_;
};

// ---------------------------------------------------------------- combo box
class ThjReadOnlyComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }
  void showPopup() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  bool readOnly_ = false;
};

class ThjLabeledComboBox : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjLabeledComboBox(QWidget* parent = nullptr);
  // Items with an object (an integer kept beside each item).
  void AddItem(const QString& text, int object = 0);
  void SetItems(const QStringList& items);
  void ClearItems();
  int ItemIndex() const;
  void SetItemIndex(int index);
  int ItemObject() const;  // the selected item's object; 0 when none
  QString Text() const;
  ThjReadOnlyComboBox* comboBox() const { return combo_; }

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override;  // the item index
  QString ShownText() const override { return Text(); }
  void LoadValues(const QString* key, const QString* display) override;

 private:
  ThjReadOnlyComboBox* combo_;
};

// ---------------------------------------------------------------- currency edit
// The number kind a caption names: 数 quantity, 价 price, 折 discount, 税 tax,
// else money (tested in that order). Decimals and masks of the kinds are
// those of the grid columns (DecimalsOf, MaskOf in platform/grid/NumberFormat.h).
NumberKind NumberKindOfCaption(const QString& caption);

// The largest figure a number editor takes when typed (eleven digits).
inline constexpr double kMaxTypedNumber = 99999999999.0;

class ThjLabeledCurrencyEdit : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjLabeledCurrencyEdit(QWidget* parent = nullptr);
  double Value() const;
  void SetValue(double value);
  double MaxValue() const { return maxValue_; }
  void SetMaxValue(double max);  // 0: no limit
  NumberKind Kind() const { return NumberKindOfCaption(Caption()); }
  NumberEdit* numberEdit() const { return edit_; }

  void SetCaption(const QString& caption) override;  // the decimals follow the kind
  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override;  // the value with the mask of the kind
  void LoadValues(const QString* key, const QString* display) override;
  void Prepare() override;
  // Shows "*" for a value the operator may not see, read-only; the value is kept.
  void SetMasked(bool masked);
  bool Masked() const;

 signals:
  void valueChanged(double value);

 private:
  NumberEdit* edit_;
  double maxValue_ = 0;
};

// ---------------------------------------------------------------- text edit
class ThjLabeledTextEdit : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjLabeledTextEdit(QWidget* parent = nullptr);
  QString Text() const;
  void SetText(const QString& text);
  QLineEdit* lineEdit() const { return edit_; }

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override;  // trimmed
  void LoadValues(const QString* key, const QString* display) override;

 private:
  QLineEdit* edit_;
};

// ---------------------------------------------------------------- date edit
class ThjLabeledDateEdit : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjLabeledDateEdit(QWidget* parent = nullptr);
  QDate Date() const;
  void SetDate(const QDate& date);
  QString DateText() const;  // "yyyy-MM-dd"
  QDateEdit* dateEdit() const { return edit_; }

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override { return DateText(); }
  void LoadValues(const QString* key, const QString* display) override;  // a text that is no date leaves the date

 private:
  QDateEdit* edit_;
};

// ---------------------------------------------------------------- memo
class ThjLabeledMemo : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjLabeledMemo(QWidget* parent = nullptr);
  QString Text() const;
  void SetText(const QString& text);
  QPlainTextEdit* memo() const { return edit_; }

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override;  // trimmed
  void LoadValues(const QString* key, const QString* display) override;

 private:
  QPlainTextEdit* edit_;
};

// ---------------------------------------------------------------- spin edit
class ThjLabeledSpinEdit : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjLabeledSpinEdit(QWidget* parent = nullptr);
  int Value() const;
  void SetValue(int value);  // kept within the bounds
  void SetRange(int min, int max);
  QSpinBox* spinBox() const { return edit_; }

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override;
  void LoadValues(const QString* key, const QString* display) override;

 private:
  QSpinBox* edit_;
};

// ---------------------------------------------------------------- check box
class ThjReadOnlyCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;
  bool readOnly() const { return readOnly_; }
  void setReadOnly(bool on) { readOnly_ = on; }

 protected:
  void nextCheckState() override;

 private:
  bool readOnly_ = false;
};

class ThjCheckBox : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjCheckBox(QWidget* parent = nullptr);
  bool Checked() const;
  void SetChecked(bool on);
  QString Caption() const override;
  void SetCaption(const QString& caption) override;  // the check box's own text
  ThjReadOnlyCheckBox* checkBox() const { return box_; }

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override;  // "1" / "0"
  void LoadValues(const QString* key, const QString* display) override;

 private:
  ThjReadOnlyCheckBox* box_;
};

// ---------------------------------------------------------------- radio group
class ThjReadOnlyRadioButton : public QRadioButton {
  Q_OBJECT
 public:
  using QRadioButton::QRadioButton;
  bool readOnly = false;

 protected:
  void nextCheckState() override;
};

class ThjRadioGroup : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjRadioGroup(QWidget* parent = nullptr);
  void SetItems(const QStringList& items);
  int ItemIndex() const;  // -1 when none
  void SetItemIndex(int index);
  QString Caption() const override;
  void SetCaption(const QString& caption) override;  // the group's title

  void SetReadOnly(bool readOnly) override;
  QString KeyValue() const override;
  QString ShownText() const override;
  void LoadValues(const QString* key, const QString* display) override;

 private:
  QGroupBox* group_;
  QList<ThjReadOnlyRadioButton*> buttons_;
};

// ---------------------------------------------------------------- label
// A caption and a value text; shown only, never bound.
class ThjLabeledLabel : public ThjLabeledControl {
  Q_OBJECT
 public:
  explicit ThjLabeledLabel(QWidget* parent = nullptr);
  QString Text() const;
  void SetText(const QString& text);
  QLabel* valueLabel() const { return value_; }
  bool Bound() const override { return false; }
  QString ShownText() const override { return Text(); }

 private:
  QLabel* value_;
};

// ---------------------------------------------------------------- caption label
// A plain label of a form: its caption, then the value it shows after it
// ("优惠后金额：" + amount). Made showing its caption alone; the header
// layout file may move it and rename the caption, which the values shown
// later then follow.
class ThjCaptionLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ThjCaptionLabel(const QString& caption, QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);  // the value shown stays
  void ShowValue(const QString& value);     // caption + value
  QString Value() const { return value_; }  // "" while none is shown
  void ClearValue();                         // nothing shown, not even the caption
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

 private:
  QString caption_;
  QString value_;
  int tag_ = 0;
};

}  // namespace tovrin
