#pragma once
// What the desktop program shows for one .vld file after a fresh start,
// "Load Data" of that file and "Analyze" with the editor never opened: the
// results window's contents as a run leaves them, the record's analysis
// fields, and the outcome.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ResultsSink.h"
#include "analysis/RunDetails.h"
#include "assay/AssayData.h"

namespace valorin {

struct TestResult {
    float p = 0;
    bool fails = false;
    std::string text;
};

struct Cell {
    double value = 0;
    std::string text;
};

// Records what a run writes into the results window of a fresh program.
class RecordedWindow final : public ResultsSink {
public:
    int cols = 0;            // 0 while the grid was never laid out
    bool nonLinearityShown = true;
    bool shown = false;
    std::array<std::optional<TestResult>, 3> tests; // by ValidityTest
    // cells[col][row], col 1..SmpN, row 0..5; empty optional = never written
    std::vector<std::array<std::optional<Cell>, 6>> cells;

    void LayoutGrid(int c) override;
    void ShowNonLinearity(bool visible) override { nonLinearityShown = visible; }
    void WriteTest(ValidityTest t, float p, bool fails, const std::string& text) override;
    void WriteCell(int col, int row, double value, const std::string& text) override;
    void Show() override { shown = true; }

    // A test as the window shows it: absent before it was written, and the
    // non-linearity test also while its box is hidden.
    const std::optional<TestResult>& visibleTest(ValidityTest t) const;
};

enum class Outcome { Results, Failure, Unreadable };

struct FileReport {
    std::string file;
    Outcome outcome = Outcome::Results;
    int failureCode = 0;
    std::string reason; // for an unreadable file
    std::unique_ptr<AssayData> data;
    RecordedWindow window;
    RunDetails details;
};

// Loads and analyses one file the way the desktop program does: the counts
// come back through the count boxes (NumText, then ClampCount), the codes
// through RestoreParams and the option groups, the real parameters through
// NumText and ParseNum, then CaptureParams, then the run.
FileReport AnalyzeFile(const std::string& path);

} // namespace valorin
