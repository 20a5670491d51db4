#include "client/bills/form/BillSms.h"

#include "client/common/core/BillTypes.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "common/ParamList.h"

namespace tovrin::bills {

namespace {
const QString kNoMobile = QStringLiteral("手机号码为空，不能发送短信");
bool HasRule(const TBillTypeInfo* type) { return type && !type->SmsRule.trimmed().isEmpty(); }
}  // namespace

bool SendsSmsAfterPost(const TBillTypeInfo* type) { return HasRule(type) && type->SmsType == 1; }

bool OffersSms(const TBillTypeInfo* type) { return HasRule(type) && (type->SmsType == 1 || type->SmsType == 2); }

void SendBillSms(qint64 billId, QWidget* parent) {
  if (billId <= 0) return;
  ParamList p;
  p.setValue(QStringLiteral("id"), billId);
  try {
    if (TdmMain::instance().ExecProc(QStringLiteral("p_sys_SendBillSms"), p) == 1)
      ShowNotice(QString(), QStringLiteral("短信发送成功"), parent);
  } catch (const Error& e) {
    if (e.message() == kNoMobile) ShowInfo(QStringLiteral("提示"), kNoMobile, parent);
    else ShowNotice(QString(), QStringLiteral("短信发送失败：") + e.message(), parent);
  }
}

}  // namespace tovrin::bills
