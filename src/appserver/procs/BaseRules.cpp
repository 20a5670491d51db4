// The master-data rule settings: reading them for the saves of master data,
// and p_sys_Up_BaseRules, which writes all of them in one transaction.
#include "appserver/procs/BaseRules.h"

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

int StoredValue(sqlite3* db, int id) {
  Statement st(db, QStringLiteral("SELECT sysValue FROM sysConf WHERE id = ?1"));
  st.bind(1, V(id));
  return st.step() ? int(st.integer(0)) : 0;
}

const int kRuleIds[] = {kAccountRule, kPartnerRule, kEmployeeRule, kGoodsRule, kDepartmentRule, kWarehouseRule, kAreaRule};

// p_sys_Up_BaseRules: R1111..R1117 (0, 1 or 2) and R2043 (0 or 1). Needs the
// module right 1000; rows that are missing are added.
void UpBaseRules(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("1000")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  auto value = [&](int id, int highest) {
    const QString text = c.param(QStringLiteral("R%1").arg(id)).trimmed();
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0 || v > highest) throw Error(QStringLiteral("规则[%1]的值[%2]不正确").arg(id).arg(text));
    return v;
  };
  const int barcodes = value(kBarcodesRepeat, 1);
  Statement up(c.db(), QStringLiteral("INSERT INTO sysConf(id, name, sysValue, type, isuse) VALUES(?1, ?2, ?3, 0, 1) "
                                      "ON CONFLICT(id) DO UPDATE SET sysValue = excluded.sysValue"));
  for (int id : kRuleIds) {
    const int v = value(id, 2);
    if (id == kAccountRule && v == int(Uniqueness::NameOnly))
      throw Error(QStringLiteral("会计科目的编号不能相同，选择项无效"));
    if (id == kGoodsRule && v == int(Uniqueness::NameOnly) && barcodes == 1)
      throw Error(QStringLiteral("商品条码允许重复时，则商品编号不能设置为允许相同"));
    up.reset();
    up.bind(1, V(id)).bind(2, QStringLiteral("基础资料规则%1").arg(id)).bind(3, V(v));
    up.step();
  }
  up.reset();
  up.bind(1, V(kBarcodesRepeat)).bind(2, QStringLiteral("商品条码允许重复")).bind(3, V(barcodes));
  up.step();
}

}  // namespace

Uniqueness UniquenessOf(sqlite3* db, int ruleId) {
  const int v = StoredValue(db, ruleId);
  return v == 1 ? Uniqueness::NameOnly : v == 2 ? Uniqueness::CodeOnly : Uniqueness::Both;
}

bool BarcodesMayRepeat(sqlite3* db) { return StoredValue(db, kBarcodesRepeat) == 1; }

TOVRIN_REGISTER_PROC("p_sys_Up_BaseRules", UpBaseRules);

}  // namespace tovrin::server::procs
