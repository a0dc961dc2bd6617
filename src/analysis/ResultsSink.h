#pragma once
// What an analysis run shows, as a small interface: the results window
// implements it, and so do tests and the command-line tool. The run calls it
// in the order of its steps; whatever was written before a failure stays
// written.
#include <string>

namespace valorin {

enum class ValidityTest { Regression, NonParallelism, NonLinearity };

// The labels of rows 1 to 5 of the estimates grid (UTF-8), one per figure.
inline constexpr const char* EstimateRowLabels[5] = {"Potency", "% of Standard", "Lower Confidence Limit",
                                                     "Upper Confidence Limit", "\u00b1%"};

class ResultsSink {
public:
    virtual ~ResultsSink() = default;
    // Lay out the estimates grid: 6 rows and `cols` columns (SmpN + 1), column
    // 0 1800 twips wide, the row labels of rows 1 to 5 in column 0.
    virtual void LayoutGrid(int cols) = 0;
    // Show or hide the non-linearity box and its caption.
    virtual void ShowNonLinearity(bool visible) = 0;
    // One test's result: red when it fails, the normal colour otherwise, then
    // its text (FmtProb of p). p is kept for tools that want the number.
    virtual void WriteTest(ValidityTest test, float p, bool fails, const std::string& text) = 0;
    // One cell of a sample's column: row 0 the header ("Sample" + NumText),
    // rows 1 to 5 the figures (FmtValue); value is the figure itself (0 for
    // the header).
    virtual void WriteCell(int col, int row, double value, const std::string& text) = 0;
    // Show the window (modeless; stays shown if it is).
    virtual void Show() = 0;
};

} // namespace valorin
