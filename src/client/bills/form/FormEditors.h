#pragma once
// Values of the header editors as the document framework reads them.
#include "client/common/controls/hjCommonCtrls.h"
#include "common/Numbers.h"

namespace tovrin::bills {

// The record key of a picker editor (0 when none is picked or there is no editor).
inline qint64 KeyOf(const ThjLabeledButtonEdit* e) { return e ? StrToIntDef(e->KeyText(), 0) : 0; }
// The amount of a currency editor (0 when there is no editor).
inline double AmountOf(const ThjLabeledCurrencyEdit* e) { return e ? e->Value() : 0; }

}  // namespace tovrin::bills
