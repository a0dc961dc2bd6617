#pragma once
// A ResultsSink that records every call: the order of the calls as a log of
// short lines, and the last state of every box and cell.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ResultsSink.h"

struct RecordingSink : valorin::ResultsSink {
    struct Test {
        bool written = false;
        float p = 0;
        bool fails = false;
        std::string text;
    };

    std::vector<std::string> log;                        // "layout 2", "nonlin 1", "test 0 ...", "cell 1 0", "show"
    int cols = -1;                                       // last layout
    int nonLinVisible = -1;                              // -1 never set, else 0/1
    Test tests[3];                                       // by ValidityTest
    std::map<std::pair<int, int>, std::string> cells;    // (col, row) -> text
    std::map<std::pair<int, int>, double> values;        // (col, row) -> figure
    bool shown = false;

    void LayoutGrid(int c) override;
    void ShowNonLinearity(bool visible) override;
    void WriteTest(valorin::ValidityTest test, float p, bool fails, const std::string& text) override;
    void WriteCell(int col, int row, double value, const std::string& text) override;
    void Show() override;

    std::string cell(int col, int row) const;
    const Test& test(valorin::ValidityTest t) const { return tests[static_cast<int>(t)]; }
};
