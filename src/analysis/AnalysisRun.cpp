#include "analysis/AnalysisRun.h"

#include "analysis/Anova.h"
#include "analysis/Means.h"
#include "analysis/Potency.h"
#include "analysis/RunShape.h"
#include "analysis/TQuantile.h"
#include "analysis/Transform.h"
#include "analysis/Validity.h"
#include "assay/Checked.h"

namespace valorin {

void RunAnalysisSteps(AssayData& a, ResultsSink& sink, const DisplaySymbols& sym)
{
    const RunShape sh = ShapeOf(a);

    TransformResponses(a, sh); // 4

    DoseMeans(a, sh); // 5
    PrepMeans(a, sh);
    PrepDiffs(a, sh);
    LinContrasts(a, sh);

    RegressionSS(a, sh); // 6
    TotalsSS(a, sh);     // 7
    BlocksSS(a, sh);     // 8

    const double resDf = ResidualDf(sh); // 9
    ResidualVariance(a, resDf);

    a.TQuant = TaggedNum::F32(TQuantile(ToInt16(resDf))); // 10

    NonParallelismSS(a, sh); // 11

    EstimatePotencies(a, sh); // 12

    sink.LayoutGrid(sh.smpN + 1);                // 13
    RunValidityTests(a, sh, resDf, sink, sym);   // 14
    for (int s = 1; s <= sh.smpN; ++s)           // 15
        WriteSampleColumn(a, s, sink, sym);
    sink.Show();                                 // 16
}

} // namespace valorin
