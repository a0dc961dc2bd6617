/*
 * Rebuilds a record's responses in double. count turns each tagged count into a whole number, or
 * -1 when it is not usable. TransformedResponses checks those counts against the layout limits. It
 * then fills y by transforming each stored float response with TransformDouble.
 */
#include "report/Responses.h"

#include <cmath>

namespace valorin::report {

namespace {

// A count of the record as a whole number, or -1 when it is no usable count.
int count(const TaggedNum& t)
{
    const double v = t.value();
    // NaN fails both comparisons, so it is rejected just like an unset, negative, fractional or
    // over-large value.
    if (t.isUnset() || !(v >= 0 && v <= 1024) || v != std::floor(v))
        return -1;
    return static_cast<int>(v);
}

} // namespace

double TransformDouble(float x, int linMode, double linMin, double linMax)
{
    const double v = x;
    switch (linMode) {
    case 2: {
        // The run's steps, in double throughout and not rounded to 32 bits.
        const double q = (v - linMin) / (linMax - linMin);
        const double p = std::sqrt(q);
        const double w = std::sqrt((-p) * p + 1);
        // atan(-p / w) has the magnitude asin(p), and the steps after it turn radians into
        // degrees: q = 0.5 gives p = w ≈ 0.7071, atan(-1) = -π/4, and 45; a q outside 0..1 gives
        // NaN.
        const double ang = std::atan(-p / w);
        return ((std::fabs(ang) / 2) / 3.14159265359) * 360;
    }
    case 3:
        return v > 0 ? std::log(v) : std::nan("");
    default:
        return v;
    }
}

Responses TransformedResponses(const AssayData& a)
{
    Responses out;
    const int smpN = count(a.SmpN), n = count(a.RepN), d = count(a.DilN), des = count(a.AssayDes);
    out.design = des;
    out.linMode = a.LinMode;
    out.h = smpN + 1;
    out.d = d;
    out.n = n;
    out.slotCount = des == 3 ? 2 * n : n;
    // The counts are stored in out even when they fail here; y then stays empty and valid stays
    // false.
    if (smpN < 1 || smpN > MaxPrep || n < 1 || d < 1 || d > MaxDil || out.slotCount > MaxSlot || des < 1 || des > 4)
        return out;
    out.valid = true;
    const double lo = a.LinMin.value(), hi = a.LinMax.value();
    out.y.resize(static_cast<std::size_t>(out.h * out.slotCount * d));
    std::size_t i = 0;
    for (int s = 0; s < out.h; ++s)
        for (int r = 1; r <= out.slotCount; ++r)
            for (int j = 1; j <= d; ++j)
                out.y[i++] = TransformDouble(a.RawDat(s, r, j), a.LinMode, lo, hi);
    return out;
}

} // namespace valorin::report
