#include "analysis/Means.h"

#include "assay/Checked.h"

namespace valorin {

void DoseMeans(AssayData& a, const RunShape& sh)
{
    for (int s = 0; s <= sh.smpN; ++s)
        for (int j = 1; j <= sh.dilN; ++j) {
            Sum32 A;
            for (int r = 1; r <= sh.repN; ++r)
                A.add(a.TrDat(s, r, j));
            a.DoseMean(s, j) = f32(Div(A.value(), sh.n));
        }
}

void PrepMeans(AssayData& a, const RunShape& sh)
{
    for (int s = 0; s <= sh.smpN; ++s) {
        Sum32 B;
        for (int j = 1; j <= sh.dilN; ++j)
            B.add(a.DoseMean(s, j));
        a.PrepMean(s) = f32(Div(B.value(), sh.d));
    }
}

void PrepDiffs(AssayData& a, const RunShape& sh)
{
    for (int s = 1; s <= sh.smpN; ++s) {
        Sum32 Q, Q0;
        for (int j = 1; j <= sh.dilN; ++j) {
            Q.add(a.DoseMean(s, j));
            Q0.add(a.DoseMean(0, j));
        }
        const float diff = f32(Sub(Q.value(), Q0.value()));
        a.PrepDiff(s) = f32(Div(diff, sh.d));
    }
}

void LinContrasts(AssayData& a, const RunShape& sh)
{
    for (int s = 0; s <= sh.smpN; ++s) {
        double S = 0;
        if (sh.dil16) {
            // 32-bit products and a 32-bit running sum.
            bool wideS = false;
            for (int j = 1; j <= sh.dilN; ++j) {
                bool wideP = false;
                const double prod = Round32(j * static_cast<double>(a.DoseMean(s, j)), wideP);
                wideS = wideS || wideP;
                S = Round32(S + prod, wideS);
            }
        } else {
            for (int j = 1; j <= sh.dilN; ++j)
                S = Add(S, j * static_cast<double>(a.DoseMean(s, j)));
        }
        const double T = Mul(Mul(0.5 * (sh.d + 1), a.PrepMean(s)), sh.d);
        a.LinContr(s) = f32(Sub(S, T));
    }
}

} // namespace valorin
