// The approval bar of a form: the maker and the approvers of levels 2..5.
#include "client/bills/fuBillAbstract.h"

#include <QToolButton>

#include "client/bills/form/FormEditors.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"

namespace tovrin {

using namespace bills;

void TfrmBillAbstract::buildApprovalBar() {
  audit_ = new QWidget(this);
  audit_->setObjectName(QStringLiteral("panAudit"));
  for (int i = 0; i < 5; ++i) {
    auto* e = new ThjLabeledButtonEdit(audit_);
    e->setObjectName(QStringLiteral("edInput%1").arg(i + 1));
    e->SetTag(9999);
    e->SetReadOnly(true);
    e->resize(190, 20);
    e->button()->setText(QStringLiteral("审核"));
    e->hide();
    const int level = i + 1;
    if (level >= 2) e->SetButtonHandler([this, level](int) { SetAuditLevel(level); });
    else e->SetButtonHandler([](int) {});
    edInput_[size_t(i)] = e;
  }
}

void TfrmBillAbstract::prepareAuditEditors() {
  const TBillTypeInfo* t = TypeInfo();
  const int levels = t ? t->AuditLevels : 1;
  if (levels <= 1) return;
  audit_->setMinimumHeight(44);
  static const QPoint kPos[5] = {{72, 2}, {72, 20}, {268, 2}, {268, 20}, {464, 20}};
  for (int i = 0; i < 5; ++i) {
    ThjLabeledButtonEdit* e = edInput_[size_t(i)];
    e->setVisible(i == 0 ? levels >= 2 : levels >= i + 1);
    e->SetCaption(t->AuditorCaptions[size_t(i)]);
    e->SetFieldName(i == 0 ? QStringLiteral("rec_id") : QStringLiteral("inputid%1").arg(i + 1));
    e->SetFieldDisplayName(i == 0 ? QStringLiteral("rec_Name") : QStringLiteral("inputid%1Name").arg(i + 1));
    e->move(kPos[i]);
  }
  if (edInput_[3]->isHidden() && !edInput_[2]->isHidden()) edInput_[2]->move(edInput_[2]->x(), 20);
}

void TfrmBillAbstract::resetAuditEditors() {
  for (ThjLabeledButtonEdit* e : edInput_) {
    e->SetRecord(QStringLiteral("0"), QString(), QString());
    e->SetFieldName(QString());
    e->SetFieldDisplayName(QString());
    e->hide();
  }
}

std::array<qint64, 4> TfrmBillAbstract::Approvers() const {
  return {KeyOf(edInput_[1]), KeyOf(edInput_[2]), KeyOf(edInput_[3]), KeyOf(edInput_[4])};
}

void TfrmBillAbstract::SetAuditLevel(int level) {
  if (PageMode() == 2 || BillId <= 0 || level < 2 || level > 5) return;
  ThjLabeledButtonEdit* e = edInput_[size_t(level - 1)];
  const TBillTypeInfo* t = TypeInfo();
  try {
    const AuditStep step = DecideAuditStep(KeyOf(e), e->DisplayText(), t ? t->AuditorIds[size_t(level - 2)] : QString(),
                                           GetOperatorId());
    ParamList p;
    p.setValue(QStringLiteral("id"), BillId);
    p.setValue(QStringLiteral("level"), level);
    p.setValue(QStringLiteral("approve"), step.approve ? 1 : 0);
    dmMain().ExecProc(kAuditProc, p, true);
    if (step.approve) e->SetRecord(GetOperatorId(), QString(), GetOperatorName());
    else e->SetRecord(QStringLiteral("0"), QString(), QString());
    // an approved draft can no longer be edited; all levels revoked, it is
    // editable again for its maker (or with right 6004)
    bool approved = false;
    for (qint64 a : Approvers()) approved = approved || a > 0;
    const bool otherMaker =
        edInput_[0]->KeyText() != GetOperatorId() && !Sys().RightFlag(right::EditOthersDrafts) && !IsAdmin();
    SetReadOnly(approved || otherMaker);
  } catch (const Error& err) {
    ShowInfo(QStringLiteral("提示"), err.message(), this);
  }
}

}  // namespace tovrin
