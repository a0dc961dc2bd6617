#pragma once
// Working values of an analysis run that the record does not keep but a
// report may want: the residual degrees of freedom and sum of squares, the
// common slope, and each validity test's F ratio. A run fills them as it
// passes the steps that form them; what it did not reach stays unknown.
#include <array>

namespace valorin {

struct RunDetails {
    bool resDfKnown = false;
    int ResDf = 0;        // residual degrees of freedom
    bool resSSKnown = false;
    double ResSS = 0;     // residual sum of squares, the numerator of ResVar
    bool slopeKnown = false;
    float Slope = 0;      // common slope
    struct Test {
        bool made = false;
        int df1 = 0;      // numerator degrees of freedom
        float F = 0;      // the 32-bit F ratio
    };
    std::array<Test, 3> tests{}; // by ValidityTest
};

} // namespace valorin
