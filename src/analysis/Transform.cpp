#include "analysis/Transform.h"

#include <cmath>

#include "assay/Checked.h"

namespace valorin {

// The decimal constant used in place of pi; about 2.07e-13 larger than pi.
constexpr double Pi11 = 3.14159265359;

float AngularResponse(float x, double lo, double hi)
{
    const double q = Div(Sub(x, lo), Sub(hi, lo)); // x is the exact stored float
    const double p = Sqrt(q);
    const double w = Sqrt((-p) * p + 1);           // the product first, then + 1
    const double ang = std::atan(Div(-p, w));
    return f32(((std::fabs(ang) / 2) / Pi11) * 360);
}

float LnResponse(float x) { return f32(Log(x)); }

void TransformResponses(AssayData& a, const RunShape& sh)
{
    const int mode = a.LinMode;
    const double lo = a.LinMin.value();
    const double hi = a.LinMax.value();
    for (int s = 0; s <= sh.smpN; ++s)
        for (int r = 1; r <= sh.repSlots; ++r)
            for (int j = 1; j <= sh.dilN; ++j) {
                const float x = a.RawDat(s, r, j);
                float y = x;
                if (mode == 2)
                    y = AngularResponse(x, lo, hi);
                else if (mode == 3)
                    y = LnResponse(x);
                a.TrDat(s, r, j) = y;
            }
}

} // namespace valorin
