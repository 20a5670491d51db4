// The master-data modules of the menu: each opens the base-data picker of its
// kind with the buttons 增加, 修改 and 删除, which reach the editors of this
// folder through the picker's editor hooks.
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/ModuleRegistry.h"

namespace tovrin::base {

namespace {

void openList(const QString& kind) {
  SelectBaseFlags flags;
  flags.one = false;
  flags.add = flags.update = flags.del = true;
  TSelectInfo info;
  SelectBase(kind, info, QString(), flags);
}

}  // namespace

TOVRIN_REGISTER_ACTION(1001, "商品信息", [] { openList(QStringLiteral("sp")); });
TOVRIN_REGISTER_ACTION(1002, "职员信息", [] { openList(QStringLiteral("zhiyuan")); });
TOVRIN_REGISTER_ACTION(1003, "往来单位", [] { openList(QStringLiteral("wldw")); });
TOVRIN_REGISTER_ACTION(1004, "仓库信息", [] { openList(QStringLiteral("cangku")); });
TOVRIN_REGISTER_ACTION(1005, "部门信息", [] { openList(QStringLiteral("bumen")); });

}  // namespace tovrin::base
