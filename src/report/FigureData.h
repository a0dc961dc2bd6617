#pragma once
// The data of figure 1: every response and dose mean of each preparation
// against its log dose, and each preparation's line of the parallel-line
// model.
#include "report/Report.h"
#include "report/Responses.h"

namespace valorin::report {

// x = (dilution index - 1) x ln(DilFactor), so the lowest dose is at 0 when
// the factor is above 1; y the response transformed in double (the response
// itself without a transformation). Each preparation's line has the common
// least-squares slope and passes through that preparation's mean point
// (mean x, mean y); it spans the doses. No line when the slope is not
// finite (a dilution factor of 1 or below 0).
Figure FigureData(const Responses& y, double dilFactor);

} // namespace valorin::report
