#pragma once
// The openings of the demonstration set, saved as the opening pages save
// them (期初库存商品, 期初应收应付, 期初职员应收应付, 期初财务数据), all dated
// before every document: the stock of each goods in its warehouses (batch
// goods in batches with their production and expiry dates), what some
// partners owe and are owed, an employee's advance, the cash, bank and
// fixed assets, and the paid-in capital that balances them. The books are
// opened afterwards.
struct sqlite3;

namespace tovrin::server::demo {

class DemoCalls;

// Raises tovrin::Error when a save is refused.
void AddOpenings(DemoCalls& calls);

}  // namespace tovrin::server::demo
