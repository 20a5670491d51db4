#pragma once
// The advanced conditions of the document lists (PX_Get_JYLC) beyond the
// number and the summary: in filter ";comment=" and ";rowcomment=" (the
// document's note or a line's note contains the text, any case),
// ";dd_code=" (a line taken over from an order whose number contains it),
// ";youhuitotal=" (1 documents with a discount, 2 without), and ";spdj=",
// ";spzk=", ";spsl=" with ";spdjvalue=", ";spzkvalue=", ";spslvalue=" (a
// goods line whose price, discount or tax rate is 1 above, 2 equal to, 3
// below, 4 at most, 5 at least the value; 0 no condition); the account of
// kmStr (";id=N", ";issub=1" with the accounts below it): a line or a
// settlement of the document on it.
#include "appserver/ProcRegistry.h"

namespace tovrin::server::procs {
class Where;
}

namespace tovrin::server::report {

void AdvancedDocumentConditions(const ProcContext& c, procs::Where& w);

}  // namespace tovrin::server::report
