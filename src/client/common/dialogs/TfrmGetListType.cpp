#include "client/common/dialogs/TfrmGetListType.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/common/dialogs/DialogHook.h"

namespace tovrin {

namespace {
QString partCaption(const QString& name) { return QStringLiteral("部分列表(") + name + ")"; }
}  // namespace

TfrmGetListType::TfrmGetListType(int classId, const QString& className, QWidget* parent)
    : TfrmBaseDialog(parent), classId_(classId) {
  setObjectName("frmGetListType");
  SetTitle(QStringLiteral("列表选择"));
  rbAll_ = new QRadioButton(QStringLiteral("全部列表"), clientArea());
  rbAll_->setObjectName("rbAll");
  rbPart_ = new QRadioButton(partCaption(className), clientArea());
  rbPart_->setObjectName("rbPart");
  rbPart_->setChecked(true);
  clientLayout()->addWidget(rbAll_);
  clientLayout()->addWidget(rbPart_);
  btnOK()->setDefault(true);
}

int TfrmGetListType::Choice() const { return rbAll_->isChecked() ? 0 : classId_; }

int SelectListType(int classId, const QString& className, QWidget* parent) {
  if (HasDialogAnswerer()) {
    const DialogAnswer a = AnswerDialog(AskedDialog{"listtype", QStringLiteral("列表选择"), QStringLiteral("列表选择"),
                                                    {QStringLiteral("全部列表"), partCaption(className)}, 2, {}});
    if (a.button == 1) return 0;
    if (a.button == 2) return classId;
    return -1;
  }
  TfrmGetListType dlg(classId, className, parent);
  dlg.exec();
  return dlg.Confirmed() ? dlg.Choice() : -1;
}

}  // namespace tovrin
