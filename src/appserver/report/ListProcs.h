#pragma once
// The exchange statistics and ledger of a side: the goods the exchange
// takes back or sends back (line set 0, the fields with a trailing "_") and
// those it takes in or sells (set 1) side by side; the in- and out-warehouse
// of ckStr (";rukuck=", ";cukuck=") each restrict the lines of their own set.
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

StatsProcDecl ExchangeStatsOf(const QString& proc, int type, bool sales);
LedgerProcDecl ExchangeLedgerOf(const QString& proc, int type, bool sales);

}  // namespace tovrin::server::report
