#include "client/common/dialogs/TfrmSelectSalesType.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QListWidget>

#include "client/common/dialogs/DialogHook.h"

namespace tovrin {

namespace {
QStringList& typesSlot() {
  static QStringList t{QStringLiteral("正常销售"), QStringLiteral("促销"), QStringLiteral("赠送")};
  return t;
}
}  // namespace

const QStringList& SalesTypes() { return typesSlot(); }
void SetSalesTypes(const QStringList& types) { typesSlot() = types; }

TfrmSelectSalesType::TfrmSelectSalesType(const QStringList& types, const QString& current, QWidget* parent)
    : TfrmBaseDialog(parent) {
  setObjectName("frmSelectSalesType");
  SetTitle(QStringLiteral("销售类型"));
  list_ = new QListWidget(clientArea());
  list_->setObjectName("lbTypes");
  list_->addItems(types);
  const int at = types.indexOf(current);
  list_->setCurrentRow(at >= 0 ? at : 0);
  clientLayout()->addWidget(list_);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
  btnOK()->setDefault(true);
}

QString TfrmSelectSalesType::Choice() const {
  const QListWidgetItem* it = list_->currentItem();
  return it ? it->text() : QString();
}

void TfrmSelectSalesType::btnOKClick() {
  if (Choice().isEmpty()) return;
  TfrmBaseDialog::btnOKClick();
}

bool SelectSalesType(QString& value, QWidget* parent) {
  const QStringList& types = SalesTypes();
  if (HasDialogAnswerer()) {
    const int at = types.indexOf(value);
    const DialogAnswer a = AnswerDialog(
        AskedDialog{"salestype", QStringLiteral("销售类型"), QStringLiteral("销售类型"), types, at + 1, {value}});
    if (a.button <= 0) return false;
    if (!a.texts.isEmpty()) {
      if (!types.contains(a.texts[0])) return false;
      value = a.texts[0];
      return true;
    }
    if (a.button > types.size()) return false;
    value = types[a.button - 1];
    return true;
  }
  TfrmSelectSalesType dlg(types, value, parent);
  dlg.exec();
  if (!dlg.Confirmed()) return false;
  value = dlg.Choice();
  return true;
}

}  // namespace tovrin
