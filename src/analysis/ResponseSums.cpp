#include "analysis/ResponseSums.h"

namespace valorin {

void SumResponses(const AssayData& a, const RunShape& sh, ResponseSums& out)
{
    const float* y = a.TrDat.raw().data();
    const int d = sh.dilN > 0 ? sh.dilN : 0;
    for (int i = 0; i <= MaxSlot; ++i)
        out.slot[i] = 0.0f;
    float g = 0.0f;
    double squares = 0.0;
    for (int s = 0; s <= sh.smpN; ++s) {
        float* A = out.dose[s];
        for (int j = 0; j < d; ++j)
            A[j] = 0.0f;
        for (int r = 1; r <= sh.repN; ++r) {
            const float* row = y + TrAt(s, r, 1);
            // Three dependent chains side by side: G, the squares and the
            // slot total of r (G and the squares over s, then r, then j; the
            // slot total over s, then j).
            float R = out.slot[r];
            for (int j = 0; j < d; ++j) {
                const float v = row[j];
                g = g + v;
                squares += static_cast<double>(v) * v;
                R = R + v;
            }
            out.slot[r] = R;
            for (int j = 0; j < d; ++j) // the d dose sums, each over r in order
                A[j] = A[j] + row[j];
        }
        for (int r = sh.repN + 1; r <= sh.repSlots; ++r) { // a Latin square's second half
            const float* row = y + TrAt(s, r, 1);
            float R = out.slot[r];
            for (int j = 0; j < d; ++j)
                R = R + row[j];
            out.slot[r] = R;
        }
    }
    out.g = g;
    out.squares = squares;
}

} // namespace valorin
