#pragma once
// Decimal places, rounding and number text.
//
// Rounding works on the decimal value the user sees: the double is first
// written as decimal text with 15 significant digits (2.675, not the binary
// 2.67499999...; 3.45, not the 3.4499999999999997 that 1.15 * 3 gives; every
// number of up to 15 digits comes back exactly as written), that text is
// rounded half away from zero, and the result read back. So
// RoundMoney(2.675) == 2.68, RoundMoney(1.005) == 1.01 and negative values
// round symmetrically (-2.675 -> -2.68).
#include <QString>

namespace tovrin {

// Decimal places of the shared settings; the configuration loader fills them
// after login (sysData "pricedot", "qtydot", ...). Values outside 0..10 are
// clamped when used.
struct DecimalSettings {
  int TotalDot = 2;     // money
  int QtyDot = 4;       // quantities
  int PriceDot = 6;     // prices
  int DiscountDot = 2;  // discounts
  int TaxDot = 2;       // tax rates and tax amounts
};

// The process-wide settings (one GUI thread reads and writes them).
DecimalSettings& Decimals();

// value rounded half away from zero to `places` decimals (places clamped to
// 0..15). NaN and infinity come back unchanged; a zero result is +0.
double RoundTo(double value, int places);

double RoundMoney(double value);
double RoundQty(double value);
double RoundPrice(double value);
double RoundDiscount(double value);
double RoundTax(double value);

// The masks "0." + n zeros of the settings ("0" when n is 0).
QString DecimalMask(int places);
QString MoneyMask();
QString QtyMask();
QString PriceMask();
QString DiscountMask();
QString TaxMask();

// Mask formatting as used by column caption tags and print masks:
// '0' a digit that is always shown, '#' a digit shown when significant,
// '.' the decimal point, ',' anywhere in the integer part turns on thousands
// grouping, text in '...' or "..." and any other character is copied.
// Up to three sections "positive;negative;zero" (an empty section falls back
// to the first). Rounding as RoundTo. C-locale separators. The exponent forms
// ("0.00E+00") are not supported; their letters are copied as text.
// Examples: ("0.00", 2.675) -> "2.68", ("#,##0.00", 1234567.891) ->
// "1,234,567.89", ("0.####", 1.5) -> "1.5", ("0.####", 2) -> "2".
QString FormatFloat(const QString& mask, double value);

// Number text for SQL and saved keys: C locale, up to 15 significant digits
// as the user sees them (0.1 + 0.2 -> "0.3"), no grouping, no exponent for
// values below 1e15.
QString FloatToStr(double value);

// Reads C-locale number text ("12.5", " -3 ", "1e3", "+.5"); surrounding
// blanks allowed; anything else (empty text, "12,5", "abc", "nan") gives def.
double StrToFloatDef(const QString& text, double def);
// Whole numbers, decimal or hexadecimal with "$" or "0x"; else def.
qint64 StrToIntDef(const QString& text, qint64 def);

}  // namespace tovrin
