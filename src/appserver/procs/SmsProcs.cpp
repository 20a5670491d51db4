// The SMS account and sending on the server: p_sys_Up_SmsAccount (the
// account dialog's right 401101) and p_sys_SendSms (the sending dialog's
// right 401103, or the sales document's 2009 for its messages).
#include "appserver/ProcRegistry.h"
#include "appserver/Sms.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/Helpers.h"

namespace tovrin::server::procs {

namespace {



// UserName, Gateway and (only when it changes) Password, all escaped.
void UpSmsAccount(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("401101"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  SetSysDataValue(c.db(), sms::kUserRow, c.input().escaped(QStringLiteral("UserName")).trimmed());
  SetSysDataValue(c.db(), sms::kGatewayRow, c.input().escaped(QStringLiteral("Gateway")).trimmed());
  if (c.input().contains(QStringLiteral("Password"))) {
    Statement st(c.db(), QStringLiteral("INSERT INTO sysSecret(name, value) VALUES(?1, ?2) "
                                        "ON CONFLICT(name) DO UPDATE SET value = excluded.value"));
    st.bind(1, sms::kPasswordSecret).bind(2, c.input().escaped(QStringLiteral("Password")));
    st.step();
  }
}

// mobile, message (escaped): sent through the gateway; a refusal is raised
// with the gateway's errordescription.
void SendSms(ProcContext& c) {
  sqlite3* db = c.db();
  if (!bills::HasRight(db, c.operatorId(), QStringLiteral("401103")) && !bills::HasRight(db, c.operatorId(), QStringLiteral("2009")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const QString mobile = c.input().escaped(QStringLiteral("mobile")).trimmed();
  if (mobile.isEmpty()) throw Error(QStringLiteral("请添加短信接收手机号"));
  QString password;
  {
    Statement st(db, QStringLiteral("SELECT value FROM sysSecret WHERE name = ?1"));
    st.bind(1, sms::kPasswordSecret);
    if (st.step()) password = st.text(0);
  }
  QString reply;
  const bool sent = sms::Send(SysDataValue(db, sms::kGatewayRow), SysDataValue(db, sms::kUserRow), password, mobile,
                              c.input().escaped(QStringLiteral("message")), reply);
  if (!sent) {
    const QString why = XmlChildText(reply, QStringLiteral("errordescription")).trimmed();
    throw Error(why.isEmpty() ? QStringLiteral("短信网关拒绝了这条短信") : why);
  }
}

}  // namespace

TOVRIN_REGISTER_PROC("p_sys_Up_SmsAccount", UpSmsAccount);
TOVRIN_REGISTER_PROC("p_sys_SendSms", SendSms);

}  // namespace tovrin::server::procs
