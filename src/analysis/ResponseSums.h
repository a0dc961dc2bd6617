#pragma once
// The sums over the transformed responses that the dose means, the totals and
// the slot totals rest on, formed together in one pass over TrDat's rows.
// Each is a running sum in its own order: A(s, j) over r; G and the squares
// over s, then r, then j; the slot total of slot i over s, then j (the 32-bit
// ones in float). Forming them writes nothing, so they may be formed before
// the steps that store them. A 32-bit sum that left the float range (or met a
// non-finite response) is not finite here: the step that stores it redoes it
// with Sum32 in the same order, continuing in double, so that a failure comes
// at its step.
#include "analysis/RunShape.h"
#include "assay/AssayData.h"

namespace valorin {

struct ResponseSums {
    float dose[MaxPrep + 1][MaxDil];  // A(s, j) over r = 1..repN, at [s][j - 1]
    float slot[MaxSlot + 1];          // slot totals over s, then j, at [i] (i = 1..repSlots)
    float g;                          // G over s, then r = 1..repN, then j
    double squares;                   // the double sum of the squares, same order
};

// Forms every sum for a run whose indexes all lie inside the record
// (FitsRecord(sh)); TrDat as the transformation left it.
void SumResponses(const AssayData& a, const RunShape& sh, ResponseSums& out);

} // namespace valorin
