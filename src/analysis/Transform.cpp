#include "analysis/Transform.h"

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// TrDat(s, r, j) = RawDat(s, r, j) for preparations 0..h-1 and dilutions
// 1..d of slot r: RawDat holds the slot as rows of preparations, TrDat as
// rows of dilutions, one block of memory. Turned round in blocks of 4 x 4
// where the CPU has 128-bit registers, element by element at the edges.
void CopySlot(AssayData& a, int r, int h, int d)
{
    const auto& raw = a.RawDat.raw();
    auto& tr = a.TrDat.raw();
    int h4 = 0, d4 = 0;
#if defined(__SSE2__)
    h4 = h & ~3;
    d4 = d & ~3;
    for (int j0 = 0; j0 < d4; j0 += 4)
        for (int s0 = 0; s0 < h4; s0 += 4) {
            __m128 c0 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 1)]);
            __m128 c1 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 2)]);
            __m128 c2 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 3)]);
            __m128 c3 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 4)]);
            _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
            _mm_storeu_ps(&tr[TrAt(s0, r, j0 + 1)], c0);
            _mm_storeu_ps(&tr[TrAt(s0 + 1, r, j0 + 1)], c1);
            _mm_storeu_ps(&tr[TrAt(s0 + 2, r, j0 + 1)], c2);
            _mm_storeu_ps(&tr[TrAt(s0 + 3, r, j0 + 1)], c3);
        }
#endif
    for (int s = 0; s < h; ++s)
        for (int j = s < h4 ? d4 + 1 : 1; j <= d; ++j)
            tr[TrAt(s, r, j)] = raw[ResponseAt(s, r, j)];
}

} // namespace

void TransformResponses(AssayData& a, const RunShape& sh)
{
    const int mode = a.LinMode;
    const double lo = a.LinMin.value();
    const double hi = a.LinMax.value();

    // When no element can fail, the order of the writes cannot be observed:
    // copy or take ln slot by slot.
    if (FitsRecord(sh) && (mode != 2 && (mode != 3 || AllPositive(a, sh)))) {
        const int h = sh.smpN + 1, d = sh.dilN;
        for (int r = 1; r <= sh.repSlots; ++r) {
            if (mode != 3) {
                CopySlot(a, r, h, d);
                continue;
            }
            const auto& raw = a.RawDat.raw();
            auto& tr = a.TrDat.raw();
            for (int j = 1; j <= d; ++j)
                for (int s = 0; s < h; ++s)
                    tr[TrAt(s, r, j)] = LnResponse(raw[ResponseAt(s, r, j)]);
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
