#pragma once
// The three validity tests, each an F test against the residual variance:
//
//   test               numerator df     F ratio (32-bit)                        fails when
//   regression         1                f32(SSReg / ResVar)                     p > 0.05
//   non-parallelism    SmpN             f32((SSNonPar / ResVar) / SmpN)         p < 0.05
//   non-linearity      (d - 2) x h      f32((SSLin / ResVar) / ((d - 2) x h))   p < 0.05
//
// The denominator df is ResDf for all three; p = FProb(df1, ResDf, F) with
// both degrees of freedom passed as 16-bit integers. 0.05 is the double
// constant, compared strictly with the exact value of the 32-bit p. The
// non-linearity test is made only when d > 2.
#include "analysis/ResultsSink.h"
#include "analysis/RunDetails.h"
#include "analysis/RunShape.h"
#include "assay/AssayData.h"
#include "assay/NumberText.h"

namespace valorin {

// The pass/fail rules: p as its exact double value against the double 0.05,
// strictly. The regression test fails above it, the two departure tests
// (non-parallelism, non-linearity) below it.
inline bool RegressionFails(float p) { return static_cast<double>(p) > 0.05; }
inline bool DepartureFails(float p) { return static_cast<double>(p) < 0.05; }

// Writes the tests in the order of the table: the non-linearity box is shown
// (then tested) when d > 2 and hidden otherwise. A failure inside a test
// leaves the earlier tests written. Each test's degrees of freedom and F
// ratio go to `det` as soon as the ratio is formed.
void RunValidityTests(const AssayData& a, const RunShape& sh, double resDf, ResultsSink& sink,
                      const DisplaySymbols& sym, RunDetails& det);

} // namespace valorin
