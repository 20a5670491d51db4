#include "client/common/dialogs/TfrmGetValue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTimer>

#include "client/common/controls/NumberEdit.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Numbers.h"

namespace tovrin {

int GetValuePlaces(int kind) {
  if (kind == 0) return Decimals().PriceDot;
  if (kind == 4 || kind == 5) return Decimals().QtyDot;
  return -1;
}

QString GetValueRefusal(int kind, const QString& text, const QString& label) {
  switch (kind) {
    case 1:
    case 2:
      if (text.isEmpty()) return QStringLiteral("请输入") + label;
      return {};
    case 4:
    case 5: {
      const double v = RoundTo(StrToFloatDef(text, 0), GetValuePlaces(kind));
      if (kind == 4 ? !(v > 0) : v < 0) return label + QStringLiteral("必须大于0");
      return {};
    }
    default:
      return {};
  }
}

QString GetValueResult(int kind, const QString& text) {
  if (!IsNumberKind(kind)) return text;
  return FloatToStr(RoundTo(StrToFloatDef(text, 0), GetValuePlaces(kind)));
}

TfrmGetValue::TfrmGetValue(int kind, const QString& caption, const QString& label, QWidget* parent)
    : TfrmBaseDialog(parent), kind_(kind), label_(label) {
  setObjectName("frmGetValue");
  SetTitle(caption);
  auto* row = new QHBoxLayout;
  lblValue_ = new QLabel(label, clientArea());
  lblValue_->setObjectName("lblValue");
  row->addWidget(lblValue_);
  if (IsNumberKind(kind)) {
    edNumber_ = new NumberEdit(clientArea());
    edNumber_->setObjectName("edNumber");
    edNumber_->setPlaces(GetValuePlaces(kind));
    edNumber_->setMinimumWidth(180);
    row->addWidget(edNumber_, 1);
    lblValue_->setBuddy(edNumber_);
  } else {
    edText_ = new QLineEdit(clientArea());
    edText_->setObjectName("edValue");
    edText_->setMinimumWidth(180);
    if (kind == 2) edText_->setEchoMode(QLineEdit::Password);
    row->addWidget(edText_, 1);
    lblValue_->setBuddy(edText_);
  }
  clientLayout()->addLayout(row);
  btnOK()->setDefault(true);
  setFocusProxy(edNumber_ ? static_cast<QWidget*>(edNumber_) : edText_);
}

void TfrmGetValue::SetValue(const QString& value) {
  if (edNumber_) edNumber_->setNumber(StrToFloatDef(value, 0));
  else edText_->setText(value);
}

QString TfrmGetValue::EnteredText() const {
  if (edNumber_) return FloatToStr(edNumber_->value());
  return edText_->text();
}

QString TfrmGetValue::Value() const { return GetValueResult(kind_, EnteredText()); }

void TfrmGetValue::btnOKClick() {
  if (edNumber_) edNumber_->interpretText();
  const QString refusal = GetValueRefusal(kind_, EnteredText(), label_);
  if (!refusal.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), refusal, this);
    if (edNumber_) edNumber_->setFocus();
    else edText_->setFocus();
    return;
  }
  TfrmBaseDialog::btnOKClick();
}

bool InputValue(QString& value, int kind, const QString& caption, const QString& label, QWidget* parent) {
  if (HasDialogAnswerer()) {
    // Each answer is one press of OK; a refused one is shown and the next answer taken.
    for (int tries = 0; tries < 100; ++tries) {
      const DialogAnswer a = AnswerDialog(
          AskedDialog{"input", caption, label, {}, 0, {value, QString::number(kind)}});
      if (a.button != 1) return false;
      const QString typed = a.texts.value(0);
      const QString refusal = GetValueRefusal(kind, typed, label);
      if (refusal.isEmpty()) {
        value = GetValueResult(kind, typed);
        return true;
      }
      ShowInfo(QStringLiteral("提示"), refusal, parent);
    }
    return false;
  }
  TfrmGetValue dlg(kind, caption, label, parent);
  dlg.SetValue(value);
  QTimer::singleShot(0, &dlg, [&dlg] {
    dlg.focusProxy()->setFocus();
    if (dlg.edValue()) dlg.edValue()->selectAll();
    if (dlg.edNumber()) dlg.edNumber()->selectAll();
  });
  dlg.exec();
  if (!dlg.Confirmed()) return false;
  value = dlg.Value();
  return true;
}

}  // namespace tovrin
