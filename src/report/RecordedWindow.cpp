/*
 * Stores each call of the results-window interface so the report can read it later. Grid cells and
 * test results are kept under their column, row or test index.
 */
#include "report/RecordedWindow.h"

namespace valorin {

void RecordedWindow::LayoutGrid(int c)
{
    cols = c;
    // The cell columns only grow, so cells written before a new layout survive it.
    if (c - 1 > static_cast<int>(cells.size()))
        cells.resize(static_cast<std::size_t>(c - 1));
}

void RecordedWindow::WriteTest(ValidityTest t, float p, bool fails, const std::string& text)
{
    tests[static_cast<std::size_t>(t)] = TestResult{p, fails, text};
}

void RecordedWindow::WriteCell(int col, int row, double value, const std::string& text)
{
    // Writes outside column 1 or above, or rows 0 to 5, are dropped silently. Any higher column
    // grows the grid.
    if (col < 1 || row < 0 || row > 5)
        return;
    if (col > static_cast<int>(cells.size()))
        cells.resize(static_cast<std::size_t>(col));
    cells[static_cast<std::size_t>(col - 1)][static_cast<std::size_t>(row)] = Cell{value, text};
}

const std::optional<TestResult>& RecordedWindow::visibleTest(ValidityTest t) const
{
    // This is static so the returned reference stays valid after the call.
    static const std::optional<TestResult> none;
    if (t == ValidityTest::NonLinearity && !nonLinearityShown)
        return none;
    return tests[static_cast<std::size_t>(t)];
}

} // namespace valorin
