// The receivable and payable procedures, each a declaration for the report
// engine over the partner and employee ledger djArapFlow: the current
// balances by partner and employee, the movements of a period by
// department and region with their partner and employee details, and the
// detail ledgers of one partner or employee.
#include "appserver/report/ArapProcs.h"

#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

Measure Flow(const char* name, const char* field) { return Measure{QLatin1String(name), QLatin1String(field)}; }

StatsProcDecl ArapStats(const char* proc, Dimension d, const std::vector<Measure>& measures) {
  StatsProcDecl s;
  s.proc = QLatin1String(proc);
  s.dimension = d;
  s.source = Source::ArapFlow;
  s.measures = measures;
  for (const Measure& m : measures) s.filterMeasures << m.name;
  return s;
}

// Balances: every flow up to now, every row of the level (0 too).
std::vector<Measure> Balances() {
  return {Flow("ystotal", "l.ystotal"), Flow("yftotal", "l.yftotal"), Flow("yushouTotal", "l.yushoutotal"),
          Flow("yufuTotal", "l.yufutotal")};
}
// Movements of a period.
std::vector<Measure> Movements() {
  return {Flow("ysfse", "l.ystotal"), Flow("yffse", "l.yftotal"), Flow("yushoufse", "l.yushoutotal"),
          Flow("yufufse", "l.yufutotal")};
}

const StatsProcDecl& BalanceProcDecl(bool employees) {
  static const StatsProcDecl partners = [] {
    StatsProcDecl s = ArapStats("PX_Get_DWYSYF", Dimension::Partner, Balances());
    s.rowsWithoutLines = true;
    return s;
  }();
  static const StatsProcDecl staff = [] {
    StatsProcDecl s = ArapStats("PX_Get_ZYYSYF", Dimension::Employee, Balances());
    s.rowsWithoutLines = true;
    return s;
  }();
  return employees ? staff : partners;
}

const std::vector<StatsProcDecl>& MovementProcs() {
  static const std::vector<StatsProcDecl> decls = [] {
    StatsProcDecl partners = ArapStats("PX_Get_YSYFDWMX", Dimension::Partner, Movements());
    partners.leavesOnly = true;
    StatsProcDecl staff = ArapStats("PX_Get_YSYFZYMX", Dimension::Employee, Movements());
    staff.leavesOnly = true;
    return std::vector<StatsProcDecl>{ArapStats("PX_Get_BMYSYF", Dimension::Department, Movements()),
                                  ArapStats("PX_Get_DQYSYF", Dimension::Region, Movements()), partners, staff};
  }();
  return decls;
}

const bool kRegistered = [] {
  for (const StatsProcDecl& s : MovementProcs())
    ProcRegistry::instance().add(s.proc, [&s](ProcContext& c) {
      c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
    });
  for (const char* proc : {"PX_Get_DWYFMX", "PX_Get_ZYYFMX"})
    ProcRegistry::instance().add(QLatin1String(proc), [](ProcContext& c) {
      c.setPacket(RunArapLedger(c.db(), c.input(), c.operatorId()));
    });
  return true;
}();

}  // namespace

void GetArapBalances(ProcContext& c, bool employees) {
  c.setPacket(RunStats(c.db(), BalanceProcDecl(employees), c.input(), c.operatorId()));
}

}  // namespace tovrin::server::report
