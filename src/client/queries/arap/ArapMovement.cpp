#include "client/queries/arap/ArapMovement.h"

namespace tovrin::queries {

const MovementDecl& DepartmentMovements() {
  static const MovementDecl d{QStringLiteral("部门应收应付"), 300603, QStringLiteral("PX_Get_BMYSYF"), true};
  return d;
}
const MovementDecl& RegionMovements() {
  static const MovementDecl d{QStringLiteral("地区应收应付"), 300604, QStringLiteral("PX_Get_DQYSYF"), false};
  return d;
}
const MovementDetailDecl& PartnerMovementDetail() {
  static const MovementDetailDecl d{QStringLiteral("应收应付--单位明细"), QStringLiteral("PX_Get_YSYFDWMX"), Dim::Partner};
  return d;
}
const MovementDetailDecl& EmployeeMovementDetail() {
  static const MovementDetailDecl d{QStringLiteral("应收应付--职员明细"), QStringLiteral("PX_Get_YSYFZYMX"), Dim::Employee};
  return d;
}

std::vector<ColumnDecl> MovementColumns() {
  return {{"[%SUM%M%]应收发生额", "ysfse", 70},
          {"[%SUM%M%]应付发生额", "yffse", 70},
          {"[%SUM%M%]预收发生额", "yushoufse", 70},
          {"[%SUM%M%]预付发生额", "yufufse", 70}};
}

namespace {
QString Op(const QString& operatorId) { return QStringLiteral(";czy_id=") + operatorId; }
}  // namespace

ParamList MovementParams(const MovementDecl& d, const Navigation& nav, const QString& begin, const QString& end,
                         const QString& operatorId) {
  const QString op = Op(operatorId);
  ParamList p;
  for (const char* key : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(QLatin1String(key), op);
  if (d.departments) {
    QString f = nav.listMode ? QStringLiteral(";isList=1") : QStringLiteral(";par_id=%1").arg(nav.classId);
    if (nav.classId == 0) f += QStringLiteral(";Other=1");
    if (nav.listMode && nav.listTag > 0) f += QStringLiteral(";isList=1;par_id=%1").arg(nav.listTag);
    p.setValue(QStringLiteral("bmStr"), op + f);
  }
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

ParamList MovementDetailParams(const MovementDecl& d, const MovementDetailDecl& detail, const QString& keptText,
                               const QString& rowKey, const QString& operatorId) {
  const QString op = Op(operatorId);
  ParamList p(keptText);
  p.remove(QStringLiteral("QueryType"));
  const QString other = detail.dim == Dim::Partner ? QStringLiteral("zyStr") : QStringLiteral("wldwStr");
  if (d.departments) {
    p.setValue(QStringLiteral("bmStr"), rowKey != QLatin1String("0") ? op + QStringLiteral(";isSub=1;id=") + rowKey
                                                                     : op + QStringLiteral(";Other=1;id=-1"));
    p.setValue(other, op + QStringLiteral(";Other=1"));
  } else {
    if (detail.dim == Dim::Employee) p.setValue(QStringLiteral("bmStr"), op + QStringLiteral(";Other=1"));
    p.setValue(QStringLiteral("wldwStr"), op + QStringLiteral(";dqid=") + rowKey);
    if (detail.dim == Dim::Partner) p.setValue(QStringLiteral("zyStr"), op + QStringLiteral(";Other=1"));
  }
  return p;
}

}  // namespace tovrin::queries
