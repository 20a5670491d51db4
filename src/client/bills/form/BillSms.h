#pragma once
// A posted document's own text message, by its type's rule (SmsType 1:
// sent right after posting and offered in the popup; 2: popup only; the
// template SmsRule). The server fills the template from the stored document
// and sends it to the partner's mobile (p_sys_SendBillSms).
#include <QtGlobal>

class QWidget;

namespace tovrin {
struct TBillTypeInfo;
}

namespace tovrin::bills {

// Whether the type sends after posting / offers "发送短信" on a posted document.
bool SendsSmsAfterPost(const TBillTypeInfo* type);
bool OffersSms(const TBillTypeInfo* type);

// Sends the document's message and tells how it went ("短信发送成功",
// "短信发送失败：" + the reason, "手机号码为空，不能发送短信"); a type or
// document without a message shows nothing. Never raises: a failed message
// leaves the saved document as it is.
void SendBillSms(qint64 billId, QWidget* parent);

}  // namespace tovrin::bills
