#pragma once
// The counts of an analysis run as its steps use them: as loop bounds
// (integers, taken from the captured counts by value) and as the numbers h, d
// and n of the formulas (the counts' exact values, in double).
#include "assay/AssayData.h"

namespace valorin {

struct RunShape {
    int smpN = 0;  // preparations 0..smpN (0 is the standard)
    int dilN = 0;  // dilutions 1..dilN
    int repN = 0;  // replicas 1..repN that enter the means (k for a Latin square)
    int repSlots = 0; // replica repSlots transformed and totalled: repN, or 2k for a Latin square
    double h = 0;  // SmpN + 1, the number of preparations
    double d = 0;  // DilN
    double n = 0;  // RepN as the capture leaves it
    bool latin = false;  // design 3: rows in repSlots 1..k, columns in k+1..2k
    bool blocks = false; // any design but 1: slot totals form a sum of squares
    bool dil16 = false;  // DilN held as a 16-bit integer (a clamped count)
};

// Reads the counts and the design from the record. A count far outside the
// 32-bit range is the overflow failure (code 6).
RunShape ShapeOf(const AssayData& a);

} // namespace valorin
