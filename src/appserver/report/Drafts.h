#pragma once
// A draft goods document written by a report action (the replenishment
// plan, the stock alarm): header and lines in the request's transaction.
#include <QString>
#include <utility>
#include <vector>

struct sqlite3;

namespace tovrin::server::report {

struct GoodsDraft {
  int type = 0;           // the document type (5 进货单, 8 进货订单)
  QString caption;        // its name
  qint64 stock = 0;       // the receiving warehouse (0: none yet)
  QString date, code;     // "yyyy-MM-dd"; the document number
  QString operatorId;
  QString summery;
  std::vector<std::pair<qint64, double>> lines;  // goods and quantity in the base unit
};

// Writes the draft (dj_state 1) and returns its id; a goods that is no
// leaf or is deleted gets no line.
qint64 WriteGoodsDraft(sqlite3* db, const GoodsDraft& draft);

}  // namespace tovrin::server::report
