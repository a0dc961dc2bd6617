/*
 * Each override stores its arguments in the sink's public fields for direct inspection and appends
 * one short line to log. Tests can then check both the final state and the order of the calls.
 */
#include "RecordingSink.h"

void RecordingSink::LayoutGrid(int c)
{
    cols = c;
    log.push_back("layout " + std::to_string(c));
}

void RecordingSink::ShowNonLinearity(bool visible)
{
    nonLinVisible = visible ? 1 : 0;
    log.push_back(std::string("nonlin ") + (visible ? "1" : "0"));
}

void RecordingSink::WriteTest(valorin::ValidityTest test, float p, bool fails, const std::string& text)
{
    // Results are indexed by the test's enum value; a later write replaces an earlier one.
    Test& t = tests[static_cast<int>(test)];
    t = Test{true, p, fails, text};
    log.push_back("test " + std::to_string(static_cast<int>(test)) + " " + text + (fails ? " red" : ""));
}

void RecordingSink::WriteCell(int col, int row, double value, const std::string& text)
{
    // A second write to the same cell replaces its text and value, but the log keeps both lines.
    cells[{col, row}] = text;
    values[{col, row}] = value;
    log.push_back("cell " + std::to_string(col) + " " + std::to_string(row));
}

void RecordingSink::Show()
{
    shown = true;
    log.push_back("show");
}

std::string RecordingSink::cell(int col, int row) const
{
    auto it = cells.find({col, row});
    // A cell that was never written reads as an empty string.
    return it == cells.end() ? std::string() : it->second;
}
