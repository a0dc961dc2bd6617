#pragma once
// TQuantile(df): the upper 2.5 % point of Student's t distribution with df
// degrees of freedom (the two-sided 5 % point), as a 32-bit float.
//
// SOURCE
//   The asymptotic series in 1/df about the normal point 1.959964, with the
//   coefficients 2.37228, 2.82202, 2.56449, 1.51956, 1.02579 for the powers
//   1 to 5 and 0.4421 for the seventh (there is no sixth-power term).
//
// COMPUTATION
//   b = df as a double; t = 1.959964 + 2.37228 / b^1 + ... + 0.4421 / b^7,
//   each term the constant divided by pow(b, m), added from left to right;
//   the result is f32(t).
//
// ACCURACY
//   About 1e-6 relative against the exact quantile for every df >= 1: at
//   df = 1 it gives 12.706204 (exact 12.706205), at df = 2 4.302652, at
//   df = 10 2.228139, at df = 120 1.979931.
//
// FAILURES
//   No argument checks. df = 0 divides by zero (code 11).
#include <cstdint>

namespace valorin {

float TQuantile(std::int16_t df);

} // namespace valorin
