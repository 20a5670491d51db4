// SysService.SaveFieldNames: the display names of master-data fields, a
// packet of (code, name) rows written in one transaction; menu items whose
// code is a field's code take its name. Needs the field captions page's
// right (500408).
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::procs {

namespace {

void SaveFieldNames(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("500408")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  DataSet rows;
  if (!c.data().empty() && !c.data()[0].isNull()) rows.loadFromPacket(c.data()[0].toBytes());
  if (!rows.active() || rows.isEmpty()) throw Error(QStringLiteral("没有要保存的字段"));
  Statement up(c.db(), QStringLiteral("INSERT INTO baseFieldNames(code, name) VALUES(?1, ?2) "
                                      "ON CONFLICT(code) DO UPDATE SET name = excluded.name"));
  for (rows.first(); !rows.eof(); rows.next()) {
    const QString code = rows.fieldByName(QStringLiteral("code")).asString().trimmed();
    const QString name = rows.fieldByName(QStringLiteral("name")).asString().trimmed();
    if (code.isEmpty()) continue;
    if (name.isEmpty()) throw Error(QStringLiteral("显示名称不能为空"));
    up.reset();
    up.bind(1, code).bind(2, name);
    up.step();
  }
  ExecOrThrow(c.db(), QStringLiteral("UPDATE sysMenu SET name = (SELECT f.name FROM baseFieldNames AS f WHERE f.code = sysMenu.code) "
                                     "WHERE code IN (SELECT code FROM baseFieldNames)"));
}

}  // namespace

TOVRIN_REGISTER_PROC("SysService.SaveFieldNames", SaveFieldNames);

}  // namespace tovrin::server::procs
