// The goods lookup of the document line import (P_Base_Get_Goods, query
// type XZSP): one file row names its goods by code, barcode and full name;
// the rows of the matching goods come back. When exactly one goods matches,
// its row is the document-line record of the goods picker (every field a
// line takes by name); otherwise only the ids of the matches, so the caller
// can tell "none" from "several".
#include "link/AppServer.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "common/Error.h"

namespace tovrin::server::procs {

namespace {

void GetImportGoods(ProcContext& c) {
  const QString q = c.param(QStringLiteral("QueryType")).trimmed();
  if (q.compare(QLatin1String("XZSP"), Qt::CaseInsensitive) != 0)
    throw Error(QStringLiteral("P_Base_Get_Goods不支持查询类型[%1]").arg(q));
  const FilterString goods = Sub(c, QStringLiteral("GoodsStr"));
  const FilterString filter = Sub(c, QStringLiteral("Filter"));
  const QString code = goods.value(QStringLiteral("code")).trimmed();
  const QString barcode = goods.value(QStringLiteral("allfilter")).trimmed();
  const QString name = goods.value(QStringLiteral("fullname")).trimmed();
  Where w;
  w.add(QStringLiteral("a.del = 0 AND a.sonnum = 0"));
  const QString allowed = AllowedBy(QStringLiteral("baseGoodsPurview"), QStringLiteral("a.id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  if (code.isEmpty() && barcode.isEmpty() && name.isEmpty()) w.add(QStringLiteral("0 = 1"));  // nothing names a goods
  if (!code.isEmpty()) w.add(QStringLiteral("a.code = ?"), {Value(code)});
  if (!barcode.isEmpty())
    w.add(QStringLiteral("(a.BarCode = ? OR EXISTS(SELECT 1 FROM baseGoodsUnit AS b WHERE b.Goodsid = a.id AND b.Barcode = ?))"),
          {Value(barcode), Value(barcode)});
  if (!name.isEmpty()) w.add(QStringLiteral("a.fullname = ?"), {Value(name)});

  std::vector<qint64> ids;
  {
    Statement st(c.db(), QStringLiteral("SELECT a.id FROM basegoods AS a") + w.sql() + QStringLiteral(" ORDER BY a.id LIMIT 2"));
    int i = 1;
    for (const Value& v : w.binds()) st.bind(i++, v);
    while (st.step()) ids.push_back(st.integer(0));
  }
  if (ids.size() != 1) {
    Answer(c, QStringLiteral("SELECT a.id AS goodsid FROM basegoods AS a") + w.sql() + QStringLiteral(" ORDER BY a.id LIMIT 2"),
           w.binds());
    return;
  }
  // the one goods: the line record of the goods picker
  const ProcHandler picker = ProcRegistry::instance().find(QStringLiteral("PX_Get_Goods"));
  if (!picker) throw Error(QStringLiteral("找不到存储过程PX_Get_Goods"));
  ParamList params;
  params.setValue(QStringLiteral("QueryType"), QStringLiteral("XZSP"));
  params.setValue(QStringLiteral("goodsStr"), QStringLiteral(";id=%1").arg(ids.front()));
  params.setValue(QStringLiteral("Filter"), QStringLiteral(";djtype=%1").arg(ToInt(filter.value(QStringLiteral("djtype")))));
  Request r = c.request();
  r.params = params.text();
  ProcContext sub(c.db(), c.session(), r);
  picker(sub);
  if (sub.result() < 0) throw Error(sub.error());
  c.setPacket(sub.packet());
}

}  // namespace

TOVRIN_REGISTER_PROC("P_Base_Get_Goods", GetImportGoods);

}  // namespace tovrin::server::procs
