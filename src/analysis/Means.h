#pragma once
// Dose means, preparation means, differences from the standard and linear
// contrasts, from TrDat. All elements are 32-bit floats; every 32-bit running
// sum runs in ascending index order and continues in double past the float
// range (a stored value too large for a float is code 6).
#include "analysis/ResponseSums.h"
#include "analysis/RunShape.h"
#include "assay/AssayData.h"

namespace valorin {

// DoseMean(s, j) = f32(A / n), A the 32-bit running sum of TrDat(s, r, j)
// over r = 1..n; s = 0..SmpN outer, j = 1..DilN inner. `sums`, when given,
// holds the sums already formed from the same TrDat (only for a run that
// fits the record); otherwise they are formed here.
void DoseMeans(AssayData& a, const RunShape& sh, const ResponseSums* sums = nullptr);

// PrepMean(s) = f32(B / d), B the 32-bit running sum of DoseMean(s, j).
void PrepMeans(AssayData& a, const RunShape& sh);

// PrepDiff(s), s = 1..SmpN: f32(f32(Q - Q0) / d), Q and Q0 the 32-bit running
// sums of DoseMean(s, j) and DoseMean(0, j) in one pass. Element 0 untouched.
void PrepDiffs(AssayData& a, const RunShape& sh);

// LinContr(s), s = 0..SmpN: f32(S - T), S the sum of j x DoseMean(s, j) in
// double and T = ((0.5 x (d + 1)) x PrepMean(s)) x d. Half the contrast with
// the coefficients 2j - d - 1. When DilN is a 16-bit integer the products and
// their sum are 32-bit values instead.
void LinContrasts(AssayData& a, const RunShape& sh);

} // namespace valorin
