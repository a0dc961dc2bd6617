/*
 * Computes the slope, log potencies, Fieller factor and half-widths into the record, then turns
 * them into one sample's displayed figures. EstimatePotencies must run before WriteSampleColumn,
 * because the latter reads LogPot, HalfWidth and CFactor. It also reads StdPot and SmpWeight,
 * which this file never writes.
 */
#include "analysis/Potency.h"

#include <cmath>

#include "analysis/Anova.h"
#include "assay/Checked.h"

namespace valorin {

float CommonSlope(double L, double logStep, const RunShape& sh)
{
    // L x 12 is rounded to float before the divisions, and that rounding is part of the result.
    const float a = f32(Mul(L, 12));
    // n is multiplied in and later divided out step by step, so every intermediate rounding stays;
    // cancelling n would not give the same bits.
    const double v = Div(Div(Div(Div(Mul(a, sh.n), CubeMinusD(sh.d)), logStep), sh.n), sh.h);
    return f32(v);
}

float EstimatePotencies(AssayData& a, const RunShape& sh, RunDetails* det)
{
    const double logStep = Log(a.DilFactor.value());
    const float slope = CommonSlope(CommonContrast(a, sh), logStep, sh);
    if (det) {
        det->Slope = slope;
        det->slopeKnown = true;
    }

    for (int s = 1; s <= sh.smpN; ++s) {
        const double diff = Sub(a.PrepMean(s), a.PrepMean(0));
        a.LogPot(s) = TaggedNum::F32(f32(Div(diff, slope)));
    }

    const double ssReg = a.SSReg.value();
    const double t = a.TQuant.value();       // the 32-bit value, exactly
    const double tt = Mul(t, t);              // its exact double square
    const double cf = Div(ssReg, Sub(ssReg, Mul(tt, a.ResVar.value())));
    a.CFactor = TaggedNum::F64(cf);

    for (int s = 1; s <= sh.smpN; ++s) {
        const double m = a.LogPot(s).value();
        const double q = f32(Div(a.PrepDiff(s), m)); // mathematically the slope
        const double var = Div(Div(Div(ssReg, Mul(q, q)), sh.d), sh.n);
        a.VarTerm(s) = TaggedNum::F64(var);
        // |CFactor - 1| keeps that factor non-negative: a CFactor of 0.9 gives 0.1, not -0.1.
        const double inner = Mul(Add(Mul(var, 2), Mul(Mul(m, m), cf)), std::fabs(Sub(cf, 1)));
        a.HalfWidth(s) = f32(Sqrt(inner));
    }
    return slope;
}

void WriteSampleColumn(const AssayData& a, int s, ResultsSink& sink, const DisplaySymbols& sym)
{
    const double wt = f32(Div(a.SmpWeight(0), a.SmpWeight(s)));
    sink.WriteCell(s, 0, 0.0, "Sample" + NumTextI(s));

    const double m = a.LogPot(s).value();
    const double w = a.HalfWidth(s);
    const double cf = a.CFactor.value();
    const double pot = a.StdPot.value();
    const auto put = [&](int row, double v) { sink.WriteCell(s, row, v, FmtValue(v, sym)); };

    put(1, Mul(Mul(Exp(m), pot), wt));
    put(2, Mul(Mul(Exp(m), 100), wt));
    // Rows 3 and 4 are exp(CFactor x m - w) and exp(CFactor x m + w), scaled by StdPot and the
    // weight ratio just as row 1 is.
    put(3, Mul(Mul(Exp(Sub(Mul(cf, m), w)), pot), wt));
    put(4, Mul(Mul(Exp(Add(w, Mul(cf, m))), pot), wt));
    // The half-width as a percentage: w = 0.05 gives (e^0.05 - 1) x 100, about 5.13.
    put(5, Mul(Sub(Exp(w), 1), 100));
}

} // namespace valorin
