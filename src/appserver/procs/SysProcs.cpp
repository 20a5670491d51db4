// System procedures: the operator's rights, the operation log, the grid
// layouts kept on the server and the document numbers.
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>

#include "appserver/ProcRegistry.h"
#include "appserver/Sms.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

// p_sys_Get_purview: userid (whose rights; default the operator's own).
// Without type: the operator's grant rows (id, code, name, isbj, hide,
// isbtn, leveal), the rights the main window loads. With type (a right
// type, 1 all): the catalogue's main rights of that type (id = the right's
// sysMenu id, code, name, isbj = granted to userid), or with code the
// detail rights of the main right of that code. Reading another operator's
// rights takes the operators right.
void GetPurview(ProcContext& c) {
  QString user = c.param(QStringLiteral("userid")).trimmed();
  if (user.isEmpty()) user = c.operatorId();
  if (ToInt(user) != ToInt(c.operatorId()) && !bills::HasRight(c.db(), c.operatorId(), QStringLiteral("500402")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const QString type = c.param(QStringLiteral("type")).trimmed();
  if (!type.isEmpty()) {
    const QString code = c.param(QStringLiteral("code")).trimmed();
    Answer(c,
           QStringLiteral("SELECT m.id, m.code, m.name, CASE WHEN ?1 = 1 OR EXISTS(SELECT 1 FROM syspurview AS p WHERE "
                          "p.userid = ?1 AND p.code = m.code AND (p.isbj = 1 OR p.ishide = 1)) THEN 1 ELSE 0 END AS isbj "
                          "FROM sysMenu AS m WHERE ((?2 = '' AND m.par_id = 0) OR m.par_id = (SELECT k.id FROM sysMenu AS k "
                          "WHERE k.code = ?2)) AND (?3 = '1' OR m.module = ?3) ORDER BY m.ordercode, m.id"),
           {V(ToInt(user)), Value(code), Value(QString::number(ToInt(type)))});
    return;
  }
  Where w;
  w.add(QStringLiteral("p.userid = ?"), {V(ToInt(user))});
  Answer(c,
         QStringLiteral("SELECT p.id, p.code, ifnull(m.name, '') AS name, p.isbj, p.ishide AS hide, p.isbtn, p.leveal, "
                        "p.isCYGN, p.menuid FROM syspurview AS p LEFT JOIN sysMenu AS m ON m.id = p.menuid") +
             w.sql() + QStringLiteral(" ORDER BY p.code"),
         w.binds());
}

// p_sys_Up_Log: one line of the operation log. The operator is the
// session's, whatever the text claims.
void UpLog(ProcContext& c) {
  Statement st(c.db(), QStringLiteral("INSERT INTO syslog(logDateTime, logUserName, logUserId, logHostName, logMacAddr, "
                                      "logIpAddr, logMsgType, logMsgCont) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
  st.bind(1, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  st.bind(2, unescapeValue(c.param(QStringLiteral("logUserName"))).left(50));
  st.bind(3, V(ToInt(c.operatorId())));
  st.bind(4, unescapeValue(c.param(QStringLiteral("logHostName"))).left(100));
  st.bind(5, unescapeValue(c.param(QStringLiteral("logMacAddr"))).left(50));
  st.bind(6, unescapeValue(c.param(QStringLiteral("logIpAddr"))).left(50));
  st.bind(7, unescapeValue(c.param(QStringLiteral("logMsgType"))).left(20));
  st.bind(8, unescapeValue(c.param(QStringLiteral("logMsgCont"))).left(1000));
  st.step();
}

// PX_Up_ColConfigure: UserId, KeyName, Config (escaped texts): the grid
// layout of one page for one operator, replaced.
void UpColConfigure(ProcContext& c) {
  const qint64 user = ToInt(c.param(QStringLiteral("UserId"), c.operatorId()));
  if (user != ToInt(c.operatorId()) && ToInt(c.operatorId()) != 1)
    throw Error(QStringLiteral("不能保存其他操作员的表格布局"));
  const QString key = unescapeValue(c.required(QStringLiteral("KeyName"))).trimmed();
  if (key.isEmpty()) throw Error(QStringLiteral("缺少参数[KeyName]"));
  const QString config = unescapeValue(c.param(QStringLiteral("Config")));
  Statement del(c.db(), QStringLiteral("DELETE FROM sysColConfigure WHERE UserId = ?1 AND KeyName = ?2"));
  del.bind(1, V(user)).bind(2, key);
  del.step();
  Statement ins(c.db(), QStringLiteral("INSERT INTO sysColConfigure(UserId, KeyName, Config, updatetime) VALUES(?1, ?2, ?3, ?4)"));
  ins.bind(1, V(user)).bind(2, key).bind(3, config);
  ins.bind(4, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  ins.step();
}

// p_sys_Get_BillAutoCode: BillType, BillDate, jiqiid. Outputs SNFormat (the
// type's number format, escaped), MaxNo and BillNo (the sequence number) and
// BillCode (the number formatted, escaped).
void GetBillAutoCode(ProcContext& c) {
  const int type = int(ToInt(c.required(QStringLiteral("BillType"))));
  if (bills::CaptionOfType(type).isEmpty()) throw Error(QStringLiteral("单据类型[%1]不正确").arg(type));
  // no date: today; a date that is none is refused before a number is used up
  QString date = c.param(QStringLiteral("BillDate")).trimmed();
  if (date.isEmpty()) date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  if (!QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd")).isValid() || (date.size() > 10 && date[10] != u' '))
    throw Error(QStringLiteral("单据日期[%1]不正确，不能取单据编号！").arg(date));
  date = date.left(10);
  // rule two 0: a drawn number is used up at once; otherwise at saving or posting
  Statement st(c.db(), QStringLiteral("SELECT sysValue FROM sysData WHERE id = 208042002"));
  const bool consume = !st.step() || st.integer(0) == 0;
  const bills::BillCode bc = bills::NextBillCode(c.db(), type, date, c.param(QStringLiteral("jiqiid")), consume);
  c.setOutput(QStringLiteral("SNFormat"), escapeValue(bc.format));
  c.setOutput(QStringLiteral("MaxNo"), bc.number);
  c.setOutput(QStringLiteral("BillNo"), bc.number);
  c.setOutput(QStringLiteral("BillCode"), escapeValue(bc.code));
  c.setResult(int(bc.number));
}

// The settings P_SYS_Up_DataRow writes, each with the rights that may
// write it (any of them; none: every operator): the date of the last
// automatic backup, the password validity of the operators dialog, the day
// counts of the alarm pages and the print cut-off of the stock journal.
// Every other row belongs to another procedure (the books' state to the
// opening of the books and the period close, the gateway account to the SMS
// account procedure, the dialog settings to p_sys_Up_SysConf).
struct DataRowOwner {
  SettingRow row;
  QStringList rights;
};

const std::vector<DataRowOwner>& DataRowOwners() {
  static const std::vector<DataRowOwner> owners = [] {
    const QStringList alarm = {QStringLiteral("3029"), QStringLiteral("500401")};
    std::vector<DataRowOwner> o = {
        {{"自动备份日期", SettingRow::Date}, {}},
        {{"密码有效期天数", SettingRow::Whole, 0, 99999}, {QStringLiteral("500402")}},
        {{"流水账打印截止日期", SettingRow::Date}, {QStringLiteral("500401")}},
    };
    for (const char* n : {"保质期提前报警天数", "近效期提前报警天数", "超期应收款提前报警天数", "超期应付款提前报警天数",
                          "批准文号有效期提前报警天数", "进货订单提前报警天数", "销售订单提前报警天数"})
      o.push_back({{n, SettingRow::Whole, 0, 9999}, alarm});
    return o;
  }();
  return owners;
}

// P_SYS_Up_DataRow: Name, DefValue (escaped texts): one of the settings
// above, stored by name (added when the set has no row of that name).
void UpDataRow(ProcContext& c) {
  const QString name = unescapeValue(c.required(QStringLiteral("Name"))).trimmed();
  if (name.isEmpty()) throw Error(QStringLiteral("缺少参数[Name]"));
  // the gateway account is the SMS account procedure's alone
  if (name == sms::kUserRow || name == sms::kGatewayRow || name == sms::kPasswordSecret)
    throw Error(QStringLiteral("短信账号只能在“短信账号设置”中修改"));
  const DataRowOwner* owner = nullptr;
  for (const DataRowOwner& o : DataRowOwners())
    if (name == QString::fromUtf8(o.row.name)) owner = &o;
  if (!owner) RefuseSetting(name);
  bool allowed = owner->rights.isEmpty();
  for (const QString& r : owner->rights) allowed = allowed || bills::HasRight(c.db(), c.operatorId(), r);
  if (!allowed) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  SetSysDataValue(c.db(), name, SettingValue(owner->row, unescapeValue(c.param(QStringLiteral("DefValue"))).trimmed()));
}

}  // namespace

TOVRIN_REGISTER_PROC("P_SYS_Up_DataRow", UpDataRow);
TOVRIN_REGISTER_PROC("p_sys_Get_purview", GetPurview);
TOVRIN_REGISTER_PROC("p_sys_Up_Log", UpLog);
TOVRIN_REGISTER_PROC("PX_Up_ColConfigure", UpColConfigure);
TOVRIN_REGISTER_PROC("p_sys_Get_BillAutoCode", GetBillAutoCode);

}  // namespace tovrin::server::procs
