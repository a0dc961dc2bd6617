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

// The responses of slot r, preparations 0..h-1 and dilutions 1..d, turned
// round: tile[s][j - 1] = RawDat(s, r, j). In blocks of 4 x 4 where the CPU
// has 128-bit registers (a block may reach past h or d, never past the
// record); the tile is small and contiguous, so the cache holds it whole.
using SlotTile = float[MaxPrep + 1][MaxDil];

void LoadSlotTile(const AssayData& a, int r, int h, int d, SlotTile& tile)
{
    const auto& raw = a.RawDat.raw();
#if defined(__SSE2__)
    for (int j0 = 0; j0 < d; j0 += 4)
        for (int s0 = 0; s0 < h; s0 += 4) {
            __m128 c0 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 1)]);
            __m128 c1 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 2)]);
            __m128 c2 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 3)]);
            __m128 c3 = _mm_loadu_ps(&raw[ResponseAt(s0, r, j0 + 4)]);
            _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
            _mm_storeu_ps(&tile[s0][j0], c0);
            _mm_storeu_ps(&tile[s0 + 1][j0], c1);
            _mm_storeu_ps(&tile[s0 + 2][j0], c2);
            _mm_storeu_ps(&tile[s0 + 3][j0], c3);
        }
#else
    for (int j = 1; j <= d; ++j)
        for (int s = 0; s < h; ++s)
            tile[s][j - 1] = raw[ResponseAt(s, r, j)];
#endif
}

// out[0..n-1] = in[0..n-1], inline (a library call per short row costs more
// than the copy).
void CopyRow(float* out, const float* in, int n)
{
    int j = 0;
#if defined(__SSE2__)
    for (; j + 4 <= n; j += 4)
        _mm_storeu_ps(out + j, _mm_loadu_ps(in + j));
#endif
    for (; j < n; ++j)
        out[j] = in[j];
}

} // namespace

void TransformResponses(AssayData& a, const RunShape& sh)
{
    const int mode = a.LinMode;
    const double lo = a.LinMin.value();
    const double hi = a.LinMax.value();

    // When no element can fail, the order of the writes cannot be observed:
    // copy or take ln slot by slot, through a tile that turns RawDat's rows
    // (preparation fastest) into TrDat's (dilution fastest).
    if (FitsRecord(sh) && (mode != 2 && (mode != 3 || AllPositive(a, sh)))) {
        auto& tr = a.TrDat.raw();
        const int h = sh.smpN + 1, d = sh.dilN;
        alignas(16) SlotTile tile;
        for (int r = 1; r <= sh.repSlots; ++r) {
            LoadSlotTile(a, r, h, d, tile);
            for (int s = 0; s < h; ++s) {
                float* out = &tr[TrAt(s, r, 1)];
                const float* in = tile[s];
                if (mode == 3)
                    for (int j = 0; j < d; ++j)
                        out[j] = LnResponse(in[j]);
                else
                    CopyRow(out, in, d);
            }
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
