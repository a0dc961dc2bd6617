#pragma once
// What an analysis run writes into the results window, recorded: the three
// tests and every cell of the estimates grid, each as the very text the
// window shows. The command-line tool analyses into one; the report is
// built from one, so its figures are the window's own texts.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/ResultsSink.h"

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

} // namespace valorin
