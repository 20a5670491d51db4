#include "appserver/demo/DemoFinanceReports.h"

#include "appserver/SqlUtil.h"

namespace tovrin::server::demo {

void AddFinanceReportAccounts(sqlite3* db) {
  // the accounts bound to 现金 and 银行存款 stand for all cash and all bank deposits
  Statement bound(db, QStringLiteral("INSERT INTO baseKMInterface(name, km_id) SELECT ?1, km_id FROM baseKMInterface WHERE name = ?2"));
  for (auto [name, from] : {std::pair{"全部现金合计", "现金"}, std::pair{"全部银行存款合计", "银行存款"}}) {
    bound.reset();
    bound.bind(1, QString::fromUtf8(name)).bind(2, QString::fromUtf8(from));
    bound.step();
  }
}

}  // namespace tovrin::server::demo
