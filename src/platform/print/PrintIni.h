#pragma once
// The engine's side of the print.ini exchange (section "PRINT"). The pages
// write the keys just before they call the engine and read "PRINTNUM" after
// it; the engine reads the limits before printing and, after every print
// attempt, leaves in "PRINTNUM" the copies that were really printed (0 when
// nothing was printed) and the other keys at their neutral values.
//
//   PrintOnlyOnce  "YES": the document's copies are limited
//   PRINTNUMSUM    copies still allowed while limited
//   PRINTNUM       before: copies printed so far; after: copies printed now
//   PRINTLIMIT     "YES": the operator may change the print format
//   OUTEXCEL       "YES": the operator may export to Excel
#include <QString>

namespace tovrin {
class IniFile;
}

namespace tovrin::print {

struct PrintAllowance {
  bool limited = false;   // PrintOnlyOnce = YES
  int remaining = 99999;  // PRINTNUMSUM while limited
  int printedBefore = 0;  // PRINTNUM as the page wrote it
  bool mayDesign = true;  // PRINTLIMIT
  bool mayExport = false; // OUTEXCEL

  // Copies that may be printed out of `wanted` (0 = none).
  int allow(int wanted) const { return !limited ? wanted : (remaining <= 0 ? 0 : (wanted < remaining ? wanted : remaining)); }
};

PrintAllowance ReadAllowance(const IniFile& ini);
// After a print attempt: "PRINTNUM" = copies, "PrintOnlyOnce" = "NO",
// "PRINTNUMSUM" = "99999", "PRINTLIMIT" = "YES" (the keys as they are after a
// counted print, so a later page that writes no limits is not held by stale
// ones). Returns false when the file could not be written.
bool WritePrinted(IniFile& ini, int copies);

// The refusal when no copy is allowed.
QString LimitReachedText();

}  // namespace tovrin::print
