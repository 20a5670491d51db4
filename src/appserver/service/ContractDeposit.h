#pragma once
// The deposit taken with a gift contract: the contract's save request
// names, under "filter", the number (billCode) and summary (summery) of a
// receipt of the deposit (sfkTotal into the account sfkKm_id). The receipt
// is an advance received from the contract's partner, linked to the
// contract by its s_id. Internal to src/appserver/service.
#include <QString>

struct sqlite3;

namespace tovrin::server::bills {
struct SaveRequest;
}

namespace tovrin::server::bills::detail {

inline constexpr int kGiftContract = 71;

// Saves the deposit receipt of the contract `contractId` just saved by
// `contract`: a draft with a draft contract, posted with a posted one. A
// contract has one receipt: a draft receipt is saved again under its own
// number, a posted one stays as it is (a contract posted again receives
// nothing twice). Without a number or a positive amount nothing happens.
void SaveContractDeposit(sqlite3* db, qint64 contractId, const SaveRequest& contract);

}  // namespace tovrin::server::bills::detail
