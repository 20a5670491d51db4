// The user and system configuration saved as one request (one transaction):
//
//   p_sys_Up_SysConf  the company texts (companyfullname, companyname,
//                     address, tel, LegalMan, FaxNo, PostCode, taxno,
//                     bankandtaxno, UnitMemo; escaped), n settings
//                     Name<i>/DefValue<i> (escaped; the sysData rows of
//                     the dialog's system tab alone), the five
//                     decimals (pricedot, taxdot, totaldot, qtydot,
//                     discountdot; 0 to 8; the server's rounding functions
//                     follow the price, money and quantity decimals) and
//                     opts ("2001=1,2002=0": the sysConf options the
//                     dialog lists, kConfigOptionIds). Once the books
//                     are opened no decimal may shrink. Needs the right of
//                     the configuration dialog (500401).
//   p_sys_Up_AlarmAtLogin  sysValue 1/0: the option 2017 (the alarm book
//                     opens by itself after login), kept by the alarm
//                     book's switch. Needs the alarm book's right (3029).
#include <sqlite3.h>

#include <QSet>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/rights/OptionCaptions.h"
#include "appserver/service/BillService.h"
#include "common/ConfigOptions.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

struct Company {
  const char* key;
  const char* row;
};
const Company kCompany[] = {
    {"companyfullname", "单位全名"}, {"companyname", "单位简名"}, {"address", "单位地址"},   {"tel", "电话号码"},
    {"LegalMan", "法人代表"},        {"FaxNo", "传真号码"},       {"PostCode", "单位邮编"},   {"taxno", "税务登记号"},
    {"bankandtaxno", "开户银行及账号"}, {"UnitMemo", "单位备注"},
};

struct Decimal {
  const char* key;
  const char* function;  // the rounding function that follows it
};
const Decimal kDecimals[] = {
    {"pricedot", "fnFloatToPrice"}, {"taxdot", ""}, {"totaldot", "fnFloatToTotal"}, {"qtydot", "fnFloatToQty"}, {"discountdot", ""},
};

// The settings of the dialog's system tab and what their values mean.
const std::vector<SettingRow>& SystemTabRows() {
  static const std::vector<SettingRow> rows = {
      {"系统使用负库存", SettingRow::Whole, 0, 1},     {"本地快速打印", SettingRow::Whole, 0, 1},
      {"成本算法", SettingRow::Whole, -1, 3},          {"自动备份天数", SettingRow::Whole, 0, 10},
      {"收付款结算方式", SettingRow::Whole, 0, 1},     {"零售模式", SettingRow::Whole, 0, 1},
      {"默认单据行数", SettingRow::Whole, 1, 500},     {"销售单默认收款账户ID", SettingRow::Whole, 0, 2147483647},
      {"销售单默认收款账户名", SettingRow::Text},      {"销售单默认收款金额", SettingRow::Whole, 0, 1},
  };
  return rows;
}

bool ListedOption(qint64 id) {
  static const QSet<qint64> ids = [] {
    QSet<qint64> s;
    for (const QString& n : QString::fromLatin1(kConfigOptionIds).split(u',')) s.insert(n.toLongLong());
    return s;
  }();
  return ids.contains(id);
}

void UpSysConf(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("500401"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  // checks first: nothing is written when one fails
  const bool opened = ToInt(SysDataValue(c.db(), QStringLiteral("isOpen"))) == 1;
  std::vector<std::pair<const Decimal*, int>> decimals;
  for (const Decimal& d : kDecimals) {
    const QString given = c.param(QString::fromLatin1(d.key)).trimmed();
    if (given.isEmpty()) continue;
    bool ok = false;
    const int v = given.toInt(&ok);
    if (!ok || v < 0 || v > 8) throw Error(QStringLiteral("小数位数[%1]必须在 0 到 8 之间").arg(given));
    const QString now = SysDataValue(c.db(), QString::fromLatin1(d.key));
    if (opened && !now.isEmpty() && v < now.toInt()) throw Error(QStringLiteral("系统已经开账，不能缩短小数位数！"));
    decimals.push_back({&d, v});
  }
  std::vector<std::pair<qint64, int>> options;
  for (const QString& part : c.param(QStringLiteral("opts")).split(u',', Qt::SkipEmptyParts)) {
    const qint64 id = ToInt(part.section(u'=', 0, 0));
    if (!ListedOption(id)) throw Error(QStringLiteral("配置项[%1]不正确").arg(part.left(40)));
    options.push_back({id, ToInt(part.section(u'=', 1)) == 1 ? 1 : 0});
  }
  const qint64 n = ToInt(c.param(QStringLiteral("n")));
  std::vector<std::pair<QString, QString>> settings;
  for (qint64 i = 1; i <= n; ++i) {
    const QString name = unescapeValue(c.param(QStringLiteral("Name%1").arg(i))).trimmed();
    if (name.isEmpty()) throw Error(QStringLiteral("缺少参数[Name%1]").arg(i));
    const SettingRow* row = FindSetting(SystemTabRows(), name);
    if (!row) RefuseSetting(name);
    settings.emplace_back(name, SettingValue(*row, unescapeValue(c.param(QStringLiteral("DefValue%1").arg(i))).trimmed()));
  }

  for (const Company& k : kCompany)
    if (c.input().contains(QString::fromLatin1(k.key)))
      SetSysDataValue(c.db(), QString::fromUtf8(k.row), unescapeValue(c.param(QString::fromLatin1(k.key))).trimmed());
  for (const auto& [name, value] : settings) SetSysDataValue(c.db(), name, value);
  for (const auto& [d, v] : decimals) {
    SetSysDataValue(c.db(), QString::fromLatin1(d->key), QString::number(v));
    if (!*d->function) continue;
    Statement fn(c.db(), QStringLiteral("INSERT OR REPLACE INTO sysFnConf(name, ivalue) VALUES(?1, ?2)"));
    fn.bind(1, QString::fromLatin1(d->function)).bind(2, V(v));
    fn.step();
  }
  for (const auto& [id, v] : options) {
    Statement up(c.db(), QStringLiteral("UPDATE sysConf SET sysValue = ?2 WHERE id = ?1"));
    up.bind(1, V(id)).bind(2, V(v));
    up.step();
  }
}

constexpr qint64 kAlarmAtLoginOption = 2017;

void UpAlarmAtLogin(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("3029"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const int on = ToInt(c.required(QStringLiteral("sysValue"))) == 1 ? 1 : 0;
  Statement up(c.db(), QStringLiteral("UPDATE sysConf SET sysValue = ?2 WHERE id = ?1"));
  up.bind(1, V(kAlarmAtLoginOption)).bind(2, V(on));
  up.step();
  if (sqlite3_changes(c.db()) > 0) return;
  Statement ins(c.db(), QStringLiteral("INSERT INTO sysConf(id, name, sysValue, type, isuse) VALUES(?1, ?2, ?3, 1, 1)"));
  ins.bind(1, V(kAlarmAtLoginOption)).bind(2, rights::OptionCaption(static_cast<int>(kAlarmAtLoginOption))).bind(3, V(on));
  ins.step();
}

}  // namespace

TOVRIN_REGISTER_PROC("p_sys_Up_SysConf", UpSysConf);
TOVRIN_REGISTER_PROC("p_sys_Up_AlarmAtLogin", UpAlarmAtLogin);

}  // namespace tovrin::server::procs
