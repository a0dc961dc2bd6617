#include "cli/FileReport.h"

#include <cmath>
#include <limits>

#include "analysis/AnalysisRun.h"
#include "assay/Failure.h"
#include "assay/NumberText.h"
#include "assay/ParamForm.h"
#include "datafile/VldFile.h"

namespace valorin {

void RecordedWindow::LayoutGrid(int c)
{
    cols = c;
    if (c - 1 > static_cast<int>(cells.size()))
        cells.resize(static_cast<std::size_t>(c - 1));
}

void RecordedWindow::WriteTest(ValidityTest t, float p, bool fails, const std::string& text)
{
    tests[static_cast<std::size_t>(t)] = TestResult{p, fails, text};
}

void RecordedWindow::WriteCell(int col, int row, double value, const std::string& text)
{
    if (col < 1 || row < 0 || row > 5)
        return;
    if (col > static_cast<int>(cells.size()))
        cells.resize(static_cast<std::size_t>(col));
    cells[static_cast<std::size_t>(col - 1)][static_cast<std::size_t>(row)] = Cell{value, text};
}

const std::optional<TestResult>& RecordedWindow::visibleTest(ValidityTest t) const
{
    static const std::optional<TestResult> none;
    if (t == ValidityTest::NonLinearity && !nonLinearityShown)
        return none;
    return tests[static_cast<std::size_t>(t)];
}

FileReport AnalyzeFile(const std::string& path)
{
    FileReport r;
    r.file = path;
    r.data = std::make_unique<AssayData>();
    AssayData& a = *r.data;
    StartAssay(a); // the main window's start: every sample weight 1

    const VldResult loaded = ReadVldFile(path, a);
    if (!loaded) {
        r.outcome = Outcome::Unreadable;
        r.reason = loaded.reason;
        return r;
    }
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
