// Unit conversions of the page layout. No Qt.
#include "platform/report/units.h"

#include <climits>
#include <cmath>

namespace qv {

int MulDiv(int a, int b, int c)
{
  if (c == 0)
    return -1;
  // The 64-bit product of two ints cannot overflow, so only the quotient needs the range check.
  const std::int64_t product = std::int64_t(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const std::uint64_t magnitude = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
  const std::uint64_t divisor = c < 0 ? std::uint64_t(-std::int64_t(c)) : std::uint64_t(c);
  // Rounding works on magnitudes with half the divisor added, which sends halves away from zero:
  // MulDiv(-3, 1, 2) has magnitude 3, (3 + 1) / 2 = 2, and the sign makes it −2.
  const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
  if (rounded > std::uint64_t(INT_MAX))
    return -1;
  return negative ? -int(rounded) : int(rounded);
}

std::int64_t roundHalfEven(double value)
{
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5)
    return std::int64_t(floor) + 1;
  if (fraction < 0.5)
    return std::int64_t(floor);
  // An exact half goes to the even neighbour: 2.5 has floor 2 and stays 2, 3.5 becomes 4, and −2.5
  // has the odd floor −3 and becomes −2.
  const std::int64_t lower = std::int64_t(floor);
  return lower % 2 == 0 ? lower : lower + 1;
}

int millimetresToPixels(int millimetres, int dpi)
{
  return MulDiv(millimetres, dpi * 5, 127);
}

int MmToTwips(int millimetres)
{
  return int(roundHalfEven(double(millimetres) * 7200.0 / 127.0));
}

} // namespace qv
