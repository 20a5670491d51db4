// THJService.Resettle: the settlement of a posted receipt or payment
// replaced in one request ("billid"; the first data argument holds the
// documents grid: s_id, Total, comment).
#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/Settlement.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::procs {

namespace {

void Resettle(ProcContext& c) {
  const qint64 id = ToInt(c.required(QStringLiteral("billid")));
  DataSet rows;
  if (!c.data().empty() && !c.data()[0].isNull() && !c.data()[0].toBytes().isEmpty()) rows.loadFromPacket(c.data()[0].toBytes());
  bills::Resettle(c.db(), id, rows, c.operatorId());
  c.setResult(int(id));
}

}  // namespace

TOVRIN_REGISTER_PROC("THJService.Resettle", Resettle);

}  // namespace tovrin::server::procs
