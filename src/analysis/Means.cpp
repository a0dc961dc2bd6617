#include "analysis/Means.h"

#include <cmath>

#include "assay/Checked.h"

namespace valorin {

namespace {

// A(s, j): the 32-bit running sum of TrDat(s, r, j) over r = 1..n in order.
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
        // is redone with Sum32 over r when its mean is stored (over s, then
        // j), so a failure of that redo comes after the means stored before it.
        float* dm = a.DoseMean.raw().data();
        // With n at least 1 and every sum finite, no quotient can fail (none
        // is larger than its sum): a plain loop, in any order, gives the
        // same floats as the checked steps.
        bool allFinite = true;
        for (int s = 0; s <= sh.smpN; ++s)
            for (int j = 0; j < sh.dilN; ++j)
                allFinite = allFinite & std::isfinite(sums->dose[s][j]);
        if (allFinite && sh.n >= 1.0) {
            const double n = sh.n;
            for (int s = 0; s <= sh.smpN; ++s)
                for (int j = 1; j <= sh.dilN; ++j)
                    dm[DoseAt(s, j)] = static_cast<float>(static_cast<double>(sums->dose[s][j - 1]) / n);
            return;
        }
        for (int s = 0; s <= sh.smpN; ++s) // the stores, over s, then j: they may fail
            for (int j = 1; j <= sh.dilN; ++j) {
                const float f = sums->dose[s][j - 1];
                const double A = std::isfinite(f) ? f : DoseSum(a, s, j, sh);
                dm[DoseAt(s, j)] = f32(Div(A, sh.n));
            }
        return;
    }
    for (int s = 0; s <= sh.smpN; ++s)
        for (int j = 1; j <= sh.dilN; ++j)
            a.DoseMean(s, j) = f32(Div(DoseSum(a, s, j, sh), sh.n));
}

namespace {

// B(s), the 32-bit running sum of DoseMean(s, j) over j = 1..d in order.
Sum32 PrepSum(const AssayData& a, int s, const RunShape& sh)
{
    Sum32 B;
    for (int j = 1; j <= sh.dilN; ++j)
        B.add(a.DoseMean(s, j));
    return B;
}

// Every B(s) side by side, each still over j in ascending order, in float.
// A sum that left the float range (or met a non-finite mean) is not finite
// here, and its user redoes it with Sum32 (over j, continuing in double).
void PrepSums(const AssayData& a, const RunShape& sh, float (&B)[MaxPrep + 1])
{
    const float* dm = a.DoseMean.raw().data();
    for (int s = 0; s <= sh.smpN; ++s)
        B[s] = 0.0f;
    for (int j = 1; j <= sh.dilN; ++j)
        for (int s = 0; s <= sh.smpN; ++s)
            B[s] = B[s] + dm[DoseAt(s, j)];
}

} // namespace

void PrepMeans(AssayData& a, const RunShape& sh)
{
    if (FitsRecord(sh)) {
        float B[MaxPrep + 1];
        PrepSums(a, sh, B);
        for (int s = 0; s <= sh.smpN; ++s) {
            const double b = std::isfinite(B[s]) ? B[s] : PrepSum(a, s, sh).value();
            a.PrepMean(s) = f32(Div(b, sh.d));
        }
        return;
    }
    for (int s = 0; s <= sh.smpN; ++s)
        a.PrepMean(s) = f32(Div(PrepSum(a, s, sh).value(), sh.d));
}

void PrepDiffs(AssayData& a, const RunShape& sh)
{
    // Q is B(s) and Q0 is B(0): when both stayed in the float range they
    // are the float sums; otherwise that s forms Q and Q0 with Sum32 in one
    // pass over j.
    float B[MaxPrep + 1];
    const bool fast = FitsRecord(sh);
    if (fast)
        PrepSums(a, sh, B);
    for (int s = 1; s <= sh.smpN; ++s) {
        double q, q0;
        if (fast && std::isfinite(B[s]) && std::isfinite(B[0])) {
            q = B[s];
            q0 = B[0];
        } else {
            Sum32 Q, Q0;
            for (int j = 1; j <= sh.dilN; ++j) {
                Q.add(a.DoseMean(s, j));
                Q0.add(a.DoseMean(0, j));
            }
            q = Q.value();
            q0 = Q0.value();
        }
        const float diff = f32(Sub(q, q0));
        a.PrepDiff(s) = f32(Div(diff, sh.d));
    }
}

void LinContrasts(AssayData& a, const RunShape& sh)
{
    // The double sums S side by side, each over j in ascending order. A sum
    // that is not finite at the end failed at some step: that s adds again
    // with the checked Add over j, which fails there.
    double Sd[MaxPrep + 1];
    const bool fast = FitsRecord(sh) && !sh.dil16;
    if (fast) {
        const float* dm = a.DoseMean.raw().data();
        for (int s = 0; s <= sh.smpN; ++s)
            Sd[s] = 0.0;
        for (int j = 1; j <= sh.dilN; ++j)
            for (int s = 0; s <= sh.smpN; ++s)
                Sd[s] = Sd[s] + j * static_cast<double>(dm[DoseAt(s, j)]);
    }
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
        } else if (fast && std::isfinite(Sd[s])) {
            S = Sd[s];
        } else {
            for (int j = 1; j <= sh.dilN; ++j)
                S = Add(S, j * static_cast<double>(a.DoseMean(s, j)));
        }
        const double T = Mul(Mul(0.5 * (sh.d + 1), a.PrepMean(s)), sh.d);
        a.LinContr(s) = f32(Sub(S, T));
    }
}

} // namespace valorin
