#pragma once
// FProb(df1, df2, F): the probability that an F-distributed variable with
// df1 and df2 degrees of freedom exceeds F, as a 32-bit float.
//
// SOURCE
//   The exact finite series of the F distribution's upper tail for integer
//   degrees of freedom (Abramowitz and Stegun, Handbook of Mathematical
//   Functions, section 26.6). With x = df1 F / (df1 F + df2):
//     df1 even:            the first df1/2 terms of the negative binomial
//                          series in x, times (1 - x)^(df2/2);
//     df1 odd, df2 even:   the complement of the same series with the roles
//                          of the degrees of freedom exchanged;
//     df1 odd, df2 odd:    one minus the Student-t probability integral for
//                          df2 degrees of freedom plus the correction term
//                          for df1 > 1, through the angle atan(sqrt(df1 F / df2)),
//                          halved, with the factor 4 / pi applied at the end.
//
// COMPUTATION
//   Steps marked 32-bit round every product, quotient and sum to a 32-bit
//   float (a step too large for a float continues in double); the rest is
//   double. pi is the decimal constant 3.14159265359 (2.07e-13 above pi).
//
// ACCURACY
//   The series are exact; the 32-bit steps limit the result to about 1e-7
//   absolute for moderate degrees of freedom. At the tabulated 5 % points
//   (for example F(1, 10) = 4.964603, F(4, 12) = 3.259167) it gives 0.05 to
//   six decimals. The result is not clamped to [0, 1].
//
// FAILURES
//   No argument checks. F = 0 with df1 even divides by zero (code 11); the
//   other two cases give 1 there. A negative F takes the square root of a
//   negative number (code 5) or a fractional power of a negative number
//   (code 5). A double leaving its range is code 6.
#include <cstdint>

namespace valorin {

float FProb(std::int16_t df1, std::int16_t df2, float F);

} // namespace valorin
