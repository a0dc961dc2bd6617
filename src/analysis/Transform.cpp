#include "analysis/Transform.h"

#include <cfloat>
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

namespace {

// No element of the range fails under ln: every response is above 0 and
// finite (ln of +infinity is the overflow failure when stored).
bool AllPositive(const AssayData& a, const RunShape& sh)
{
    const auto& raw = a.RawDat.raw();
    bool ok = true;
    for (int j = 1; j <= sh.dilN; ++j)
        for (int r = 1; r <= sh.repSlots; ++r)
            for (int s = 0; s <= sh.smpN; ++s)
                ok = ok & (raw[ResponseAt(s, r, j)] > 0.0f) & (raw[ResponseAt(s, r, j)] <= FLT_MAX);
    return ok;
}

} // namespace

void TransformResponses(AssayData& a, const RunShape& sh)
{
    const int mode = a.LinMode;
    const double lo = a.LinMin.value();
    const double hi = a.LinMax.value();

    // When no element can fail, the order of the writes cannot be observed:
    // copy or take ln in storage order.
    if (FitsRecord(sh) && (mode != 2 && (mode != 3 || AllPositive(a, sh)))) {
        const auto& raw = a.RawDat.raw();
        auto& tr = a.TrDat.raw();
        for (int j = 1; j <= sh.dilN; ++j)
            for (int r = 1; r <= sh.repSlots; ++r)
                for (int s = 0; s <= sh.smpN; ++s) {
                    const std::size_t k = ResponseAt(s, r, j);
                    tr[k] = mode == 3 ? LnResponse(raw[k]) : raw[k];
                }
        return;
    }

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
