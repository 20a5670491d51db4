#pragma once
// The entries of the demonstration set saved as their editors save them
// (THJService.SaveEntries): contract prices of a wholesale customer, a
// contract archive with a supplier and a price promotion for the retail
// customers running over the current month.
namespace tovrin::server::demo {

class DemoCalls;

// Raises tovrin::Error when a save is refused.
void AddEntries(DemoCalls& calls);

}  // namespace tovrin::server::demo
