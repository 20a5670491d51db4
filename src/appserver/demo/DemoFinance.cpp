#include "appserver/demo/DemoFinance.h"

#include "appserver/SqlUtil.h"

namespace tovrin::server::demo {

void AddFinanceAccounts(sqlite3* db) {
  struct Account {
    qint64 id;
    const char* code;
    const char* name;
    int kind;  // kmtype: 3 expense, 4 other
    const char* interfaceName;
  } const accounts[] = {
      {18, "112", "应收账款", 4, "应收款合计"},
      {19, "211", "应付账款", 4, "应付款合计"},
      {20, "115", "待摊费用", 4, "待摊费用"},
      {21, "60105", "折旧费", 3, "折旧费用"},
      // the year close of multi-year books moves the year's profit through these
      {22, "301", "实收资本", 4, "实收资本"},
      {23, "302", "本年利润", 4, "本年利润"},
      {24, "303", "未分配利润", 4, "未分配利润"},
  };
  Statement km(db, QStringLiteral("INSERT INTO baseKM(id, code, fullname, name, kmtype, par_id, par_jl, leveal, sonnum, "
                                  "ordercode) VALUES(?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, 0, ?2)"));
  Statement bound(db, QStringLiteral("INSERT INTO baseKMInterface(name, km_id) VALUES(?1, ?2)"));
  for (const Account& a : accounts) {
    // the depreciation expense sits below the expense class (8)
    const bool expense = a.kind == 3;
    km.reset();
    km.bind(1, Value(int64_t(a.id))).bind(2, QString::fromUtf8(a.code)).bind(3, QString::fromUtf8(a.name));
    km.bind(4, Value(int64_t(a.kind))).bind(5, Value(int64_t(expense ? 8 : 0)));
    km.bind(6, expense ? QStringLiteral("0,8,%1,").arg(a.id) : QStringLiteral("0,%1,").arg(a.id)).bind(7, Value(int64_t(expense ? 2 : 1)));
    km.step();
    bound.reset();
    bound.bind(1, QString::fromUtf8(a.interfaceName)).bind(2, Value(int64_t(a.id)));
    bound.step();
  }
  Statement parent(db, QStringLiteral("UPDATE baseKM SET sonnum = sonnum + 1 WHERE id = 8"));
  parent.step();
}

}  // namespace tovrin::server::demo
