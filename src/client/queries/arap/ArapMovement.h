#pragma once
// The receivables and payables of a period by department (部门应收应付,
// tree levels) and by region (地区应收应付), and their details by partner
// and by employee, as declarations; the request lists are screen-free.
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

struct MovementDecl {
  QString title;
  int module = 0;
  QString proc;
  bool departments = true;  // the department tree and its level fragment in bmStr; else regions (no tree, no fragment)
};
const MovementDecl& DepartmentMovements();  // 300603
const MovementDecl& RegionMovements();      // 300604

// A detail page of one department or region row: by partner or by employee.
struct MovementDetailDecl {
  QString title;
  QString proc;
  Dim dim = Dim::Partner;
};
const MovementDetailDecl& PartnerMovementDetail();   // 应收应付--单位明细
const MovementDetailDecl& EmployeeMovementDetail();  // 应收应付--职员明细

// The four movement columns of a period.
std::vector<ColumnDecl> MovementColumns();

// The request of the page: every key ";czy_id=" + operator; on the
// department page bmStr goes on with ";isList=1" in list mode or
// ";par_id=" + class id, then ";Other=1" on the top level, then in list mode
// with a list scope ";isList=1;par_id=" + scope; the dates.
ParamList MovementParams(const MovementDecl& d, const Navigation& nav, const QString& begin, const QString& end,
                         const QString& operatorId);
// A row's row key of the kept list, for a detail: the department row
// (";isSub=1;id=" + id, or ";Other=1;id=-1" for id 0) in bmStr, the region
// row (";dqid=" + area id) in wldwStr; the other side's key ";Other=1"; no
// QueryType.
ParamList MovementDetailParams(const MovementDecl& d, const MovementDetailDecl& detail, const QString& keptText,
                               const QString& rowKey, const QString& operatorId);

}  // namespace tovrin::queries
