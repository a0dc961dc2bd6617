#pragma once
// The stored responses of a completed run, transformed again in double with
// the run's transformation, and the counts that shape them. The analysis of
// variance and the figure of the report are formed from these; the run's own
// 32-bit TrDat is not used.
#include <vector>

#include "assay/AssayData.h"

namespace valorin::report {

struct Responses {
    bool valid = false; // false when the counts do not describe a layout inside the record
    int h = 0;          // preparations (SmpN + 1)
    int d = 0;          // dilutions
    int n = 0;          // replicas of every treatment (k for a Latin square)
    int slotCount = 0;      // replica slotCount in use (2k for a Latin square, else n)
    int design = 1;     // AssayDes: 1, 2, 3 or 4
    int linMode = 1;    // 1 none, 2 angular, 3 ln
    // y[(s * slotCount + (r - 1)) * d + (j - 1)]: preparation s, slot r, dilution j.
    std::vector<double> y;
    double at(int s, int r, int j) const { return y[static_cast<std::size_t>((s * slotCount + (r - 1)) * d + (j - 1))]; }
};

// One stored response transformed in double: x itself, its angular
// transformation with the record's LinMin and LinMax (the run's steps, every
// one in double), or its natural logarithm. A response outside the
// transformation's domain gives a value that is not finite.
double TransformDouble(float x, int linMode, double linMin, double linMax);

// The responses of the record's layout, transformed in double.
Responses TransformedResponses(const AssayData& a);

} // namespace valorin::report
