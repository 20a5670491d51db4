// The SMS account and sending on the server: p_sys_Up_SmsAccount (the
// account dialog's right 401101), p_sys_SendSms (the sending dialog's
// right 401103, or the sales document's 2009 for its messages) and
// p_sys_SendBillSms (a posted document's own message by its type's rule in
// sysdjb, for a holder of the type's right or of 401103).
#include "link/AppServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/ServerCore.h"
#include "appserver/Sms.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/Numbers.h"

namespace tovrin::server::procs {

namespace {



// UserName, Gateway and (only when it changes) Password, all escaped. The
// password is kept as the gateway takes it (its digest) and never echoed.
void UpSmsAccount(ProcContext& c) {
  c.setEchoInput(false);
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("401101"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  SetSysDataValue(c.db(), sms::kUserRow, c.input().escaped(QStringLiteral("UserName")).trimmed());
  SetSysDataValue(c.db(), sms::kGatewayRow, c.input().escaped(QStringLiteral("Gateway")).trimmed());
  if (c.input().contains(QStringLiteral("Password"))) {
    Statement st(c.db(), QStringLiteral("INSERT INTO sysSecret(name, value) VALUES(?1, ?2) "
                                        "ON CONFLICT(name) DO UPDATE SET value = excluded.value"));
    st.bind(1, sms::kPasswordSecret).bind(2, sms::PasswordDigest(c.input().escaped(QStringLiteral("Password"))));
    st.step();
  }
}

const QString kNoRight = QStringLiteral("您没有执行该操作的权限!");

// Sends one message through the account set's gateway once the request's
// transaction is over (no connection is held while the gateway takes its
// time); a refusal or a time-out becomes the reply's error.
void Deliver(ProcContext& c, const QString& mobile, const QString& message, int resultWhenSent) {
  sms::Account account;
  account.gateway = SysDataValue(c.db(), sms::kGatewayRow);
  account.userName = SysDataValue(c.db(), sms::kUserRow);
  {
    Statement st(c.db(), QStringLiteral("SELECT value FROM sysSecret WHERE name = ?1"));
    st.bind(1, sms::kPasswordSecret);
    if (st.step()) account.passwordDigest = st.text(0);
  }
  const int limitMs = c.session().core().settings().smsTimeLimitMs;
  Session* session = &c.session();
  c.runAfterTransaction([account, mobile, message, limitMs, session, resultWhenSent](Reply& rep) {
    QString reply;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    if (!sms::Send(account, mobile, message, reply, deadline, [session] { return session->stopRequested(); })) {
      const QString why = XmlChildText(reply, QStringLiteral("errordescription")).trimmed();
      rep.result = -1;
      rep.error = why.isEmpty() ? QStringLiteral("短信网关拒绝了这条短信") : why;
      return;
    }
    rep.result = resultWhenSent;
  });
}

// mobile, message (escaped).
void SendSms(ProcContext& c) {
  sqlite3* db = c.db();
  if (!bills::HasRight(db, c.operatorId(), QStringLiteral("401103")) && !bills::HasRight(db, c.operatorId(), QStringLiteral("2009")))
    throw Error(kNoRight);
  const QString mobile = c.input().escaped(QStringLiteral("mobile")).trimmed();
  if (mobile.isEmpty()) throw Error(QStringLiteral("请添加短信接收手机号"));
  Deliver(c, mobile, c.input().escaped(QStringLiteral("message")), 0);
}

// The placeholders of a document's message and the stored figures they
// stand for: names of the header's records, the sums of the lines, the
// header's rebate, amount and receipt, and the partner's receivable and
// advance before, by and after the document (its rows of the partner
// ledger; without any, the ledger up to now).
const char* const kBillSmsSql =
    "SELECT ifnull(w.fullname, ''), ifnull(z.fullname, ''), ifnull(b.fullname, ''), ifnull(k.fullname, ''), "
    "substr(a.date, 1, 10), ifnull(a.code, ''), "
    "(SELECT round(ifnull(sum(l.Total), 0), 4) FROM djList AS l WHERE l.id = a.id), "
    "(SELECT round(ifnull(sum(l.discounttotal), 0), 4) FROM djList AS l WHERE l.id = a.id), "
    "(SELECT round(ifnull(sum(l.taxTotalSum - l.discounttotal), 0), 4) FROM djList AS l WHERE l.id = a.id), "
    "(SELECT round(ifnull(sum(l.taxTotalSum), 0), 4) FROM djList AS l WHERE l.id = a.id), "
    "(SELECT round(ifnull(sum(l.lsTotal), 0), 4) FROM djList AS l WHERE l.id = a.id), "
    "ifnull(a.youhuiTotal, 0), ifnull(a.total, 0), ifnull(m.fullname, ''), "
    "CASE WHEN ifnull(a.sfkTotal, 0) <> 0 THEN a.sfkTotal ELSE (SELECT round(ifnull(sum(d.dbTotal), 0), 4) FROM djKmDetail AS d "
    "WHERE d.id = a.id AND d.type = 1) END, "
    "(SELECT round(ifnull(sum(f.ystotal), 0), 4) FROM djArapFlow AS f WHERE f.billid = a.id AND f.wldw_id = a.wldw_id), "
    "(SELECT round(ifnull(sum(f.ystotal), 0), 4) FROM djArapFlow AS f WHERE f.wldw_id = a.wldw_id AND f.id <= ifnull((SELECT "
    "max(g.id) FROM djArapFlow AS g WHERE g.billid = a.id), (SELECT max(g.id) FROM djArapFlow AS g))), "
    "(SELECT round(ifnull(sum(f.yushoutotal), 0), 4) FROM djArapFlow AS f WHERE f.billid = a.id AND f.wldw_id = a.wldw_id), "
    "(SELECT round(ifnull(sum(f.yushoutotal), 0), 4) FROM djArapFlow AS f WHERE f.wldw_id = a.wldw_id AND f.id <= ifnull((SELECT "
    "max(g.id) FROM djArapFlow AS g WHERE g.billid = a.id), (SELECT max(g.id) FROM djArapFlow AS g))), "
    "ifnull(w.sjhm, ''), a.djType, a.dj_state, ifnull(t.DuanXinType, 0), ifnull(t.DuanXinFaSongGuiZe, '') "
    "FROM djindex AS a LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id "
    "LEFT JOIN baseBM AS b ON b.id = a.dep_id "
    "LEFT JOIN baseCK AS k ON k.id = CASE WHEN ifnull(a.OutStock_id, 0) > 0 THEN a.OutStock_id ELSE a.IntoStock_id END "
    "LEFT JOIN baseKM AS m ON m.id = a.sfkKm_id LEFT JOIN sysdjb AS t ON t.id = a.djType WHERE a.id = ?1";

// id: the posted document. Its type's rule (DuanXinType 1 or 2 with a
// template) filled in and sent to the partner's mobile; result 1 when a
// message went out, 0 when the type sends none or the document names no
// partner.
void SendBillSms(ProcContext& c) {
  sqlite3* db = c.db();
  Statement st(db, QString::fromLatin1(kBillSmsSql));
  st.bind(1, V(ToInt(c.required(QStringLiteral("id")))));
  if (!st.step()) throw Error(QStringLiteral("单据不存在"));
  const int type = int(st.integer(20));
  if (!bills::HasRight(db, c.operatorId(), QString::number(bills::ModuleOfType(type))) &&
      !bills::HasRight(db, c.operatorId(), QStringLiteral("401103")))
    throw Error(kNoRight);
  if (st.integer(21) != 2) throw Error(QStringLiteral("单据还没有过账，不能发送短信"));
  const qint64 kind = st.integer(22);
  const QString rule = st.text(23);
  c.setResult(0);
  if ((kind != 1 && kind != 2) || rule.trimmed().isEmpty() || st.text(0).isEmpty()) return;
  const QString mobile = st.text(19).trimmed();
  if (mobile.isEmpty()) throw Error(QStringLiteral("手机号码为空，不能发送短信"));
  auto num = [&](int col) { return FloatToStr(st.real(col)); };
  const double ys = st.real(15), ysAfter = st.real(16), yus = st.real(17), yusAfter = st.real(18);
  const std::vector<std::pair<QString, QString>> values = {
      {QStringLiteral("[单位]"), st.text(0)},         {QStringLiteral("[职员]"), st.text(1)},
      {QStringLiteral("[部门]"), st.text(2)},         {QStringLiteral("[仓库]"), st.text(3)},
      {QStringLiteral("[录单日期]"), st.text(4)},     {QStringLiteral("[单据编号]"), st.text(5)},
      {QStringLiteral("[折前金额]"), num(6)},         {QStringLiteral("[折后金额]"), num(7)},
      {QStringLiteral("[税金]"), num(8)},             {QStringLiteral("[含税金额]"), num(9)},
      {QStringLiteral("[零售金额]"), num(10)},        {QStringLiteral("[优惠金额]"), num(11)},
      {QStringLiteral("[优惠后金额]"), num(12)},      {QStringLiteral("[收款账户]"), st.text(13)},
      {QStringLiteral("[收款金额]"), num(14)},        {QStringLiteral("[上次应收]"), FloatToStr(ysAfter - ys)},
      {QStringLiteral("[本次应收]"), num(15)},        {QStringLiteral("[累计应收]"), num(16)},
      {QStringLiteral("[上次预收]"), FloatToStr(yusAfter - yus)}, {QStringLiteral("[本次预收]"), num(17)},
      {QStringLiteral("[累计预收]"), num(18)},
  };
  QString text = rule;
  for (const auto& [placeholder, value] : values) text.replace(placeholder, value);
  Deliver(c, mobile, text, 1);
}

}  // namespace

TOVRIN_REGISTER_PROC("p_sys_Up_SmsAccount", UpSmsAccount);
TOVRIN_REGISTER_PROC("p_sys_SendSms", SendSms);
TOVRIN_REGISTER_PROC("p_sys_SendBillSms", SendBillSms);

}  // namespace tovrin::server::procs
