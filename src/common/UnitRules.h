#pragma once
// The unit rules of a goods, shared by the client's goods editor (which checks
// before it sends) and the stand-in's save procedures (which check again):
// the base unit first with rate 1, every unit named once, further units with
// rates above 0 other than 1 and other than each other's, no barcode twice.
#include <QString>
#include <vector>

namespace tovrin {

struct UnitRate {
  QString unit;
  double rate = 1;
  QString barcode;
};

// The refusal of the first unit that breaks a rule (its index in *at), or
// an empty text when the list passes.
QString CheckUnitRates(const std::vector<UnitRate>& units, int* at = nullptr);

}  // namespace tovrin
