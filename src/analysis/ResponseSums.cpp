#include "analysis/ResponseSums.h"

#include "analysis/OrderedSums.h"

namespace valorin {

void SumResponses(const AssayData& a, const RunShape& sh, ResponseSums& out)
{
    const float* y = a.TrDat.raw().data();
    const int d = sh.dilN > 0 ? sh.dilN : 0;
    const int h = sh.smpN + 1;
    // Rows of d responses: (s, r) at TrAt(s, r, 1); the next slot's row of the
    // same preparation one slot stride on, the next preparation's row of the
    // same slot one preparation stride on.
    constexpr std::ptrdiff_t slotStride = static_cast<std::ptrdiff_t>(TrAt(0, 2, 1) - TrAt(0, 1, 1));
    constexpr std::ptrdiff_t prepStride = static_cast<std::ptrdiff_t>(TrAt(1, 1, 1) - TrAt(0, 1, 1));

    // G and the squares over s, then r = 1..repN, then j.
    float g = 0.0f;
    double squares = 0.0;
    for (int s = 0; s < h; ++s) {
        g = OrderedSum(g, y + TrAt(s, 1, 1), sh.repN, slotStride, d);
        squares = OrderedSquareSum(squares, y + TrAt(s, 1, 1), sh.repN, slotStride, d);
    }
    out.g = g;
    out.squares = squares;

    // The dose sums A(s, j), each over r in order: d independent float sums
    // side by side.
    for (int s = 0; s < h; ++s) {
        float* A = out.dose[s];
        for (int j = 0; j < d; ++j)
            A[j] = 0.0f;
        for (int r = 1; r <= sh.repN; ++r) {
            const float* row = y + TrAt(s, r, 1);
            for (int j = 0; j < d; ++j)
                A[j] = A[j] + row[j];
        }
    }

    // The slot totals, each over s, then j (both halves of a Latin square).
    for (int i = 0; i <= MaxSlot; ++i)
        out.slot[i] = 0.0f;
    for (int r = 1; r <= sh.repSlots; ++r)
        out.slot[r] = OrderedSum(0.0f, y + TrAt(0, r, 1), h, prepStride, d);
}

} // namespace valorin
