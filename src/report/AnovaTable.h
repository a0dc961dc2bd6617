#pragma once
// The analysis of variance of a completed run in double precision, formed
// again from the stored responses (see Responses.h) rather than from the
// run's 32-bit means, with the probabilities of F from Boost.Math.
#include <vector>

#include "report/Report.h"
#include "report/Responses.h"

namespace valorin::report {

// Upper tail probability of F with (df1, df2) degrees of freedom: 1 for
// F <= 0, 0 for an infinite F, not finite for an F that is not a number or
// degrees of freedom below 1.
double FUpperTail(double f, int df1, int df2);

// The rows, in this order, where the design has them: Preparations,
// Regression, Non-parallelism, Non-linearity (three or more dilutions),
// Treatments, Blocks (randomised blocks, cross-over), Rows and Columns
// (Latin square), Residual error, Total. Empty when the responses do not
// describe a layout (y.valid false).
std::vector<AnovaRow> AnovaTable(const Responses& y);

} // namespace valorin::report
