/*
 * Forms each F ratio in double from the last analysis's sums of squares and residual variance,
 * narrows it with f32, records it in det, and only then writes its probability and verdict. A
 * Failure thrown by any step stops the tests that follow.
 */
#include "analysis/Validity.h"

#include "analysis/FProb.h"
#include "assay/Checked.h"

namespace valorin {

namespace {

void writeTest(ResultsSink& sink, ValidityTest test, float p, bool fails, const DisplaySymbols& sym)
{
    sink.WriteTest(test, p, fails, FmtProb(p, sym));
}

void noteRatio(RunDetails& det, ValidityTest test, std::int16_t df1, float F)
{
    det.tests[static_cast<std::size_t>(test)] = RunDetails::Test{true, df1, F};
}

} // namespace

void RunValidityTests(const AssayData& a, const RunShape& sh, double resDf, ResultsSink& sink,
                      const DisplaySymbols& sym, RunDetails& det)
{
    // ResDf is rounded half to even to 16 bits once, so a value outside that range fails with code
    // 6 before any test is written.
    const std::int16_t df2 = ToInt16(resDf);
    const double resVar = a.ResVar.value();

    const float fReg = f32(Div(a.SSReg.value(), resVar));
    noteRatio(det, ValidityTest::Regression, 1, fReg);
    const float pReg = FProb(1, df2, fReg);
    writeTest(sink, ValidityTest::Regression, pReg, RegressionFails(pReg), sym);

    const double smpN = a.SmpN.value();
    // Two divisions in this order: SSNonPar 6, ResVar 2 and SmpN 3 give 6 / 2 = 3, then 3 / 3 = 1.
    const float fPar = f32(Div(Div(a.SSNonPar.value(), resVar), smpN));
    const std::int16_t dfPar = ToInt16(smpN);
    noteRatio(det, ValidityTest::NonParallelism, dfPar, fPar);
    const float pPar = FProb(dfPar, df2, fPar);
    writeTest(sink, ValidityTest::NonParallelism, pPar, DepartureFails(pPar), sym);

    if (sh.d > 2) {
        sink.ShowNonLinearity(true);
        // With d = 4 and h = 2, df1 is (4 - 2) x 2 = 4.
        const double df1 = (sh.d - 2) * sh.h;
        const float fLin = f32(Div(Div(a.SSLin.value(), resVar), df1));
        const std::int16_t dfLin = ToInt16(df1);
        noteRatio(det, ValidityTest::NonLinearity, dfLin, fLin);
        const float pLin = FProb(dfLin, df2, fLin);
        writeTest(sink, ValidityTest::NonLinearity, pLin, DepartureFails(pLin), sym);
    } else {
        sink.ShowNonLinearity(false);
    }
}

} // namespace valorin
