// The rounding rules, and what they give for values no int can hold: a stored
// karma of +inf or a table's huge number must not wrap or be undefined.
#include "platform/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Numeric, RoundingRulesAndTheirEnds) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int hi = std::numeric_limits<int>::max(), lo = std::numeric_limits<int>::min();
  struct Case {
    double v;
    int round, trunc, ceil, floor;
  };
  for (const Case& c :
       {Case{2.5, 2, 2, 3, 2}, Case{3.5, 4, 3, 4, 3}, Case{-2.5, -2, -2, -2, -3},
        Case{-0.4, 0, 0, 0, -1}, Case{1e300, hi, hi, hi, hi}, Case{-1e300, lo, lo, lo, lo},
        Case{inf, hi, hi, hi, hi}, Case{-inf, lo, lo, lo, lo}, Case{nan, 0, 0, 0, 0},
        Case{2147483647.4, hi, hi, hi, hi}, Case{-2147483648.6, lo, lo, lo, lo}}) {
    EXPECT_EQ(numeric::RoundToInt(c.v), c.round) << c.v;
    EXPECT_EQ(numeric::TruncToInt(c.v), c.trunc) << c.v;
    EXPECT_EQ(numeric::CeilToInt(c.v), c.ceil) << c.v;
    EXPECT_EQ(numeric::FloorToInt(c.v), c.floor) << c.v;
  }
}
