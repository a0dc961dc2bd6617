#pragma once
// Potency estimates and Fieller confidence limits: the common slope, each
// sample's log potency ratio, the Fieller factor, the variance terms and the
// half-widths (natural-log scale), and the five figures of a sample's column.
#include "analysis/ResultsSink.h"
#include "analysis/RunDetails.h"
#include "analysis/RunShape.h"
#include "assay/AssayData.h"
#include "assay/NumberText.h"

namespace valorin {

// The common slope of response on natural-log dose, as a 32-bit float:
// f32(((((a x n) / (d^3 - d)) / LogStep) / n) / h) with a = f32(L x 12).
float CommonSlope(double L, double logStep, const RunShape& sh);

// Estimates, in this order: LogStep = ln(DilFactor); the slope; LogPot(s) =
// f32((PrepMean(s) - PrepMean(0)) / Slope) for every sample; CFactor =
// SSReg / (SSReg - TQuant^2 x ResVar); then per sample q = f32(PrepDiff(s) /
// LogPot(s)), VarTerm(s) = ((SSReg / q^2) / d) / n and HalfWidth(s) =
// f32(sqrt((VarTerm(s) x 2 + LogPot(s)^2 x CFactor) x |CFactor - 1|)).
// Returns the slope; `det`, when given, receives it (Slope, slopeKnown) as
// soon as it is formed, so a failure in a later estimate leaves it known.
float EstimatePotencies(AssayData& a, const RunShape& sh, RunDetails* det = nullptr);

// Sample s's column: WtRatio = f32(SmpWeight(0) / SmpWeight(s)) first, then
// the header "Sample" + NumText(s) in row 0 and each figure, formed in double
// and written with FmtValue before the next is formed, in rows 1 to 5.
void WriteSampleColumn(const AssayData& a, int s, ResultsSink& sink, const DisplaySymbols& sym);

} // namespace valorin
