#pragma once
// The analysis of variance of a parallel-line assay: regression, correction
// term and totals, slot totals and blocks, residual, non-parallelism and
// non-linearity. Results go to the record's fields (doubles, SSPrep a 32-bit
// float); the sums run in ascending index order, outer index first.
#include "analysis/ResponseSums.h"
#include "analysis/RunDetails.h"
#include "analysis/RunShape.h"
#include "assay/AssayData.h"

namespace valorin {

// L: the 32-bit running sum of LinContr(s) over s = 0..SmpN.
double CommonContrast(const AssayData& a, const RunShape& sh);

// d^3 - d, the power d^3 minus d.
double CubeMinusD(double d);

// SSReg = ((((L^2) / h) x 12) x n) / (d^3 - d). d = 1 is 0/0: code 6.
void RegressionSS(AssayData& a, const RunShape& sh);

// CorrTerm, SSTot, SSPrep, SSTreat, in this order. `sums` as for DoseMeans.
void TotalsSS(AssayData& a, const RunShape& sh, const ResponseSums* sums = nullptr);

// RepTotal(i) for i = 1..repSlots, then SSBlock: 0 for design 1, else
// ((Q / d) / h) - CorrTerm with Q the sum of RepTotal(i)^2, and for a Latin
// square CorrTerm subtracted once more (rows plus columns). `sums` as for
// DoseMeans.
void BlocksSS(AssayData& a, const RunShape& sh, const ResponseSums* sums = nullptr);

// The residual degrees of freedom: h x d x (n - 1), minus (n - 1) for every
// design but 1, minus (n - 1) once more for a Latin square.
double ResidualDf(const RunShape& sh);

// ResVar = ((SSTot - SSTreat) - SSBlock) / ResDf. ResDf = 0 is code 6 when
// the residual sum of squares is exactly 0, else code 11. Returns that sum;
// `det`, when given, receives it (ResSS, resSSKnown) as soon as it is formed,
// so a failing division leaves it known.
double ResidualVariance(AssayData& a, double resDf, RunDetails* det = nullptr);

// SSNonPar = (((U x 12) x n) / (d^3 - d)) - SSReg, U the double sum of
// LinContr(s)^2; then, only when d > 2, SSLin = ((SSTreat - SSPrep) - SSReg)
// - SSNonPar with the 32-bit SSPrep.
void NonParallelismSS(AssayData& a, const RunShape& sh);

} // namespace valorin
