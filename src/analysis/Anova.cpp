#include "analysis/Anova.h"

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

void TotalsSS(AssayData& a, const RunShape& sh)
{
    // G: one 32-bit running sum over every response in use; the squares
    // alongside in double (each the exact square of the 32-bit response).
    Sum32 G;
    double squares = 0;
    for (int s = 0; s <= sh.smpN; ++s)
        for (int r = 1; r <= sh.repN; ++r)
            for (int j = 1; j <= sh.dilN; ++j) {
                const float y = a.TrDat(s, r, j);
                G.add(y);
                squares += static_cast<double>(y) * y; // at most 1024^2 squares of floats: finite
            }
    const double g = G.value();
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
    for (int s = 0; s <= sh.smpN; ++s)
        for (int j = 1; j <= sh.dilN; ++j) {
            const double nm = Mul(sh.n, a.DoseMean(s, j));
            T = Add(T, Mul(nm, nm));
        }
    a.SSTreat = TaggedNum::F64(Sub(Div(T, sh.n), corr));
}

void BlocksSS(AssayData& a, const RunShape& sh)
{
    for (int i = 1; i <= sh.repSlots; ++i) {
        Sum32 R;
        for (int s = 0; s <= sh.smpN; ++s)
            for (int j = 1; j <= sh.dilN; ++j)
                R.add(a.TrDat(s, i, j));
        a.RepTotal(i) = f32(R.value());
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

double ResidualVariance(AssayData& a, double resDf)
{
    const double ss = Sub(Sub(a.SSTot.value(), a.SSTreat.value()), a.SSBlock.value());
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
