#include "appserver/service/ContractDeposit.h"

#include "appserver/service/BillService.h"
#include "appserver/service/BillSupport.h"
#include "appserver/service/Settlement.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::bills::detail {

void SaveContractDeposit(sqlite3* db, qint64 contractId, const SaveRequest& contract) {
  const ParamList& h = contract.header;
  const FilterString filter(h.value(QStringLiteral("filter")));
  const QString number = filter.value(QStringLiteral("billCode")).trimmed();
  const double amount = R4(Num(h.value(QStringLiteral("sfkTotal"))));
  if (number.isEmpty() || amount <= 0) return;

  Statement prior(db, QStringLiteral("SELECT id, dj_state, code FROM djindex WHERE djType = ?1 AND s_id = ?2 AND isred = 0 "
                                     "AND isredword = 0 ORDER BY id LIMIT 1"));
  prior.bind(1, V(kReceipt)).bind(2, V(contractId));
  qint64 receipt = 0;
  QString code = number;
  if (prior.step()) {
    if (prior.integer(1) == 2) return;  // received already
    receipt = prior.integer(0);
    code = prior.text(2);
  }

  ParamList r;
  r.setValue(QStringLiteral("djType"), QString::number(kReceipt));
  r.setValue(QStringLiteral("OldBillid"), QString::number(receipt));
  r.setValue(QStringLiteral("code"), code);
  for (const char* key : {"date", "wldw_id", "jsr_id", "dep_id", "sfkKm_id", "sfkKm_Name"})
    r.setValue(QLatin1String(key), h.value(QLatin1String(key)));
  r.setValue(QStringLiteral("summery"), filter.value(QStringLiteral("summery")));
  r.setValue(QStringLiteral("sfkTotal"), QString::number(amount, 'f', 4));
  r.setValue(QStringLiteral("total"), QString::number(amount, 'f', 4));
  r.setValue(QStringLiteral("hhlx"), QStringLiteral("1"));  // all of it an advance received
  r.setValue(QStringLiteral("s_id"), QString::number(contractId));

  DataSet accounts;
  for (const char* f : {"km_id", "type", "dbtotal", "Lendtotal"}) accounts.addFieldDef(QLatin1String(f), FieldType::String, 0);
  accounts.createDataSet();
  accounts.appendRecord({h.value(QStringLiteral("sfkKm_id")), QStringLiteral("1"), QString::number(amount, 'f', 4),
                         QStringLiteral("0")});

  SaveRequest rq;
  rq.header = r;
  rq.accounts = &accounts;
  rq.post = contract.post;
  rq.operatorId = contract.operatorId;
  rq.checkRights = false;  // the contract's own save was checked
  SaveBill(db, rq);
}

}  // namespace tovrin::server::bills::detail
