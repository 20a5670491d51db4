#pragma once
// Display formats of the number kinds of grid columns. The decimal places come
// from the shared settings (quantity, price, money, tax, discount: Decimals()
// of common/Numbers.h) loaded after login.
#include <QString>

#include "platform/data/Value.h"
#include "platform/grid/CaptionTags.h"

namespace tovrin {

int DecimalsOf(NumberKind kind);
// "0." followed by as many zeros as the kind's decimals ("0" for none);
// percent adds "%". Also the Excel number format of exported columns.
QString MaskOf(NumberKind kind);
// The value as the column shows it: the mask, rounded half away from zero, C locale ("" for text kinds).
QString FormatNumber(double v, NumberKind kind);

// A cell read as a number: numbers as they are, text parsed in the C locale
// (thousands separators allowed), everything else and text that is not a
// number 0 with ok=false.
double CellNumber(const Value& v, bool* ok = nullptr);

}  // namespace tovrin
