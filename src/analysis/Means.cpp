#include "analysis/Means.h"

#include <cmath>

#include "assay/Checked.h"

namespace valorin {

namespace {

// A(s, j) as stated: the 32-bit running sum of TrDat(s, r, j) over r.
double DoseSum(const AssayData& a, int s, int j, const RunShape& sh)
{
    Sum32 A;
    for (int r = 1; r <= sh.repN; ++r)
        A.add(a.TrDat(s, r, j));
    return A.value();
}

} // namespace

void DoseMeans(AssayData& a, const RunShape& sh, const ResponseSums* sums)
{
    if (FitsRecord(sh)) {
        ResponseSums own;
        if (!sums) {
            SumResponses(a, sh, own);
            sums = &own;
        }
        // The sums were formed in float, each over r in order. A sum that
        // left the float range (infinite, or NaN from a non-finite response)
        // is redone with Sum32 when its mean is stored, in the stated order,
        // so a failure of that redo comes after the means stored before it.
        for (int s = 0; s <= sh.smpN; ++s) // the stores, in the stated order: they may fail
            for (int j = 1; j <= sh.dilN; ++j) {
                const float f = sums->dose[s][j - 1];
                const double A = std::isfinite(f) ? f : DoseSum(a, s, j, sh);
                a.DoseMean(s, j) = f32(Div(A, sh.n));
            }
        return;
    }
    for (int s = 0; s <= sh.smpN; ++s)
        for (int j = 1; j <= sh.dilN; ++j)
            a.DoseMean(s, j) = f32(Div(DoseSum(a, s, j, sh), sh.n));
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
