// Whole-number unit conversions of the page layout (millimetres, pixels, twips) with the rounding rules
// printers and RTF expect. Plain C++; no Qt types.
#pragma once

#include <cstdint>

namespace qv {

// a × b / c with the product taken exactly and the quotient rounded to the nearest integer, halves away
// from zero (the Windows MulDiv). Returns −1 when c is 0 or the result does not fit in an int, as MulDiv does.
int MulDiv(int a, int b, int c);

// Nearest integer, halves to the even neighbour.
std::int64_t roundHalfEven(double value);

// Whole millimetres to device pixels: MulDiv(mm, dpi × 5, 127).
int millimetresToPixels(int millimetres, int dpi);

// Millimetres to twips, round(mm × 7200 / 127) with halves to even.
int MmToTwips(int millimetres);

} // namespace qv
