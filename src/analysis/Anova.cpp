#include "analysis/Anova.h"

#include <cmath>

#include "assay/Checked.h"

namespace valorin {

double CommonContrast(const AssayData& a, const RunShape& sh)
{
    Sum32 L;
    for (int s = 0; s <= sh.smpN; ++s)
        L.add(a.LinContr(s));
    return L.value();
}

double CubeMinusD(double d) { return Sub(Pow(d, 3), d); }

void RegressionSS(AssayData& a, const RunShape& sh)
{
    const double L = CommonContrast(a, sh);
    const double v = Div(Mul(Mul(Div(Mul(L, L), sh.h), 12), sh.n), CubeMinusD(sh.d));
    a.SSReg = TaggedNum::F64(v);
}

void TotalsSS(AssayData& a, const RunShape& sh, const ResponseSums* sums)
{
    // G: one 32-bit running sum over every response in use, over s, then r,
    // then j; the squares alongside in double (each the exact square of the
    // 32-bit response; at most 32^3 squares of floats, so always finite).
    double g = 0, squares = 0;
    if (FitsRecord(sh)) {
        ResponseSums own;
        if (!sums) {
            SumResponses(a, sh, own);
            sums = &own;
        }
        // G was formed in float straight through: a sum that never leaves
        // the float range ends finite, and then every step was the float
        // step of Sum32. One that left it (or met a non-finite response) is
        // redone with Sum32.
        g = sums->g;
        squares = sums->squares;
        if (!std::isfinite(sums->g)) [[unlikely]] {
            Sum32 G;
            for (int s = 0; s <= sh.smpN; ++s)
                for (int r = 1; r <= sh.repN; ++r)
                    for (int j = 1; j <= sh.dilN; ++j)
                        G.add(a.TrDat(s, r, j));
            g = G.value();
        }
    } else {
        Sum32 G;
        for (int s = 0; s <= sh.smpN; ++s)
            for (int r = 1; r <= sh.repN; ++r)
                for (int j = 1; j <= sh.dilN; ++j) {
                    const float v = a.TrDat(s, r, j);
                    G.add(v);
                    squares += static_cast<double>(v) * v;
                }
        g = G.value();
    }
    const double corr = Div(Div(Div(Mul(g, g), sh.h), sh.n), sh.d);
    a.CorrTerm = TaggedNum::F64(corr);
    a.SSTot = TaggedNum::F64(Sub(squares, corr));

    double P = 0;
    for (int s = 0; s <= sh.smpN; ++s) {
        const double dm = Mul(sh.d, a.PrepMean(s));
        P = Add(P, Mul(dm, dm));
    }
    a.SSPrep = f32(Sub(Div(Mul(P, sh.n), sh.d), corr));

    double T = 0;
    if (FitsRecord(sh)) {
        const float* dm = a.DoseMean.raw().data(); // every index inside the record
        for (int s = 0; s <= sh.smpN; ++s)
            for (int j = 1; j <= sh.dilN; ++j) {
                const double nm = Mul(sh.n, dm[DoseAt(s, j)]);
                T = Add(T, Mul(nm, nm));
            }
    } else {
        for (int s = 0; s <= sh.smpN; ++s)
            for (int j = 1; j <= sh.dilN; ++j) {
                const double nm = Mul(sh.n, a.DoseMean(s, j));
                T = Add(T, Mul(nm, nm));
            }
    }
    a.SSTreat = TaggedNum::F64(Sub(Div(T, sh.n), corr));
}

void BlocksSS(AssayData& a, const RunShape& sh, const ResponseSums* sums)
{
    if (FitsRecord(sh)) {
        ResponseSums own;
        if (!sums) {
            SumResponses(a, sh, own);
            sums = &own;
        }
        // The slot totals were formed in float, each over s, then j; one
        // that left the float range is redone with Sum32.
        for (int i = 1; i <= sh.repSlots; ++i) {
            if (std::isfinite(sums->slot[i])) [[likely]] {
                a.RepTotal(i) = sums->slot[i];
                continue;
            }
            Sum32 R;
            for (int s = 0; s <= sh.smpN; ++s)
                for (int j = 1; j <= sh.dilN; ++j)
                    R.add(a.TrDat(s, i, j));
            a.RepTotal(i) = f32(R.value());
        }
    } else {
        for (int i = 1; i <= sh.repSlots; ++i) {
            Sum32 R;
            for (int s = 0; s <= sh.smpN; ++s)
                for (int j = 1; j <= sh.dilN; ++j)
                    R.add(a.TrDat(s, i, j));
            a.RepTotal(i) = f32(R.value());
        }
    }
    double Q = 0;
    for (int i = 1; i <= sh.repSlots; ++i) {
        const double t = a.RepTotal(i);
        Q = Add(Q, t * t);
    }
    if (!sh.blocks) {
        a.SSBlock = TaggedNum::F64(0.0);
        return;
    }
    const double corr = a.CorrTerm.value();
    double v = Sub(Div(Div(Q, sh.d), sh.h), corr);
    if (sh.latin)
        v = Sub(v, corr);
    a.SSBlock = TaggedNum::F64(v);
}

double ResidualDf(const RunShape& sh)
{
    const double m = sh.n - 1;
    double df = sh.h * sh.d * m;
    if (sh.blocks)
        df -= m;
    if (sh.latin)
        df -= m;
    return df;
}

double ResidualVariance(AssayData& a, double resDf, RunDetails* det)
{
    const double ss = Sub(Sub(a.SSTot.value(), a.SSTreat.value()), a.SSBlock.value());
    if (det) {
        det->ResSS = ss;
        det->resSSKnown = true;
    }
    a.ResVar = TaggedNum::F64(Div(ss, resDf));
    return ss;
}

void NonParallelismSS(AssayData& a, const RunShape& sh)
{
    double U = 0;
    for (int s = 0; s <= sh.smpN; ++s) {
        const double c = a.LinContr(s);
        U = Add(U, c * c);
    }
    const double ssReg = a.SSReg.value();
    const double nonPar = Sub(Div(Mul(Mul(U, 12), sh.n), CubeMinusD(sh.d)), ssReg);
    a.SSNonPar = TaggedNum::F64(nonPar);
    if (sh.d > 2) {
        const double lin = Sub(Sub(Sub(a.SSTreat.value(), a.SSPrep), ssReg), nonPar);
        a.SSLin = TaggedNum::F64(lin);
    }
}

} // namespace valorin
