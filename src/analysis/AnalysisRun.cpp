#include "analysis/AnalysisRun.h"

#include <cmath>

#include "analysis/Anova.h"
#include "analysis/Means.h"
#include "analysis/Potency.h"
#include "analysis/ResponseSums.h"
#include "analysis/RunShape.h"
#include "analysis/TQuantile.h"
#include "analysis/Transform.h"
#include "analysis/Validity.h"
#include "assay/Checked.h"

namespace valorin {

void RunAnalysisSteps(AssayData& a, ResultsSink& sink, const DisplaySymbols& sym, RunDetails* details)
{
    RunDetails scratch;
    RunDetails& det = details ? *details : scratch;
    det = RunDetails{};
    const RunShape sh = ShapeOf(a);

    TransformResponses(a, sh); // 4

    // The sums over the responses for steps 5, 7 and 8 in one pass (they
    // write nothing; each step stores its own, where it may fail).
    ResponseSums sumsStore;
    const ResponseSums* sums = nullptr;
    if (FitsRecord(sh)) {
        SumResponses(a, sh, sumsStore);
        sums = &sumsStore;
    }

    DoseMeans(a, sh, sums); // 5
    PrepMeans(a, sh);
    PrepDiffs(a, sh);
    LinContrasts(a, sh);

    RegressionSS(a, sh); // 6
    TotalsSS(a, sh, sums); // 7
    BlocksSS(a, sh, sums); // 8

    const double resDf = ResidualDf(sh); // 9
    if (std::fabs(resDf) < 2147483647.0) { // only absurd loaded counts leave the int range
        det.ResDf = static_cast<int>(resDf);
        det.resDfKnown = true;
    }
    ResidualVariance(a, resDf, &det);

    a.TQuant = TaggedNum::F32(TQuantile(ToInt16(resDf))); // 10

    NonParallelismSS(a, sh); // 11

    EstimatePotencies(a, sh, &det); // 12

    sink.LayoutGrid(sh.smpN + 1);                // 13
    RunValidityTests(a, sh, resDf, sink, sym, det); // 14
    for (int s = 1; s <= sh.smpN; ++s)           // 15
        WriteSampleColumn(a, s, sink, sym);
    sink.Show();                                 // 16
}

} // namespace valorin
