#include "cli/FileReport.h"

#include <cmath>
#include <limits>

#include "analysis/AnalysisRun.h"
#include "assay/Failure.h"
#include "assay/NumberText.h"
#include "assay/ParamForm.h"
#include "datafile/VldFile.h"

namespace valorin {

FileReport AnalyzeFile(const std::string& path, bool keepLoaded)
{
    FileReport r;
    r.file = path;
    r.data = std::make_unique<AssayData>();
    AssayData& a = *r.data;
    StartAssay(a); // the main window's start: every sample weight 1

    const VldResult loaded = ReadVldFile(path, a, &r.sha256); // the digest of the bytes it decodes
    if (!loaded) {
        r.outcome = Outcome::Unreadable;
        r.reason = loaded.reason;
        return r;
    }
    if (keepLoaded)
        r.loaded = std::make_unique<StoredSnapshot>(TakeSnapshot(a));
    // "Load Data": the count boxes, then RestoreParams on the main window's
    // start state.
    ParamForm form;
    ShowLoadedAssay(a, form);

    // Figures a failing run never reached stay recognisable as such.
    a.SSPrep = std::numeric_limits<float>::quiet_NaN();
    a.HalfWidth.fill(std::numeric_limits<float>::quiet_NaN());

    // "Analyze" with the editor never opened.
    try {
        CaptureParams(form, a);
        RunAnalysisSteps(a, r.window, DisplaySymbols{}, &r.details);
    } catch (const Failure& f) {
        r.outcome = Outcome::Failure;
        r.failureCode = f.code;
    }
    return r;
}

} // namespace valorin
