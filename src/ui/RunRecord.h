#pragma once
// What the main window keeps for the report: the last completed analysis
// run, and the data file last loaded or saved.
#include <memory>
#include <string>

#include "analysis/ResultsSink.h"
#include "analysis/RunDetails.h"
#include "assay/AssayData.h"
#include "assay/NumberText.h"
#include "datafile/StoredSnapshot.h"
#include "report/RecordedWindow.h"
#include "report/Report.h"

namespace valorin {

// A run that completed: the record as it read it, its working values and
// what it wrote into the results window, when, by whom, with which symbols.
struct CompletedRun {
    std::unique_ptr<AssayData> data;
    RunDetails details;
    RecordedWindow window;
    std::string runTime;
    std::string user;
    DisplaySymbols sym;
};

// The data file as last loaded or saved: its path (UTF-8), digest and the
// stored fields it held.
struct DataFileOrigin {
    std::string path;
    std::string sha256;
    StoredSnapshot snapshot;
    report::FileOrigin::Event last = report::FileOrigin::Event::Loaded;
};

// Passes every write of a run to two sinks: the results window and the
// run's record.
class TeeSink final : public ResultsSink {
public:
    TeeSink(ResultsSink& a, ResultsSink& b) : a_(a), b_(b) {}
    void LayoutGrid(int cols) override
    {
        a_.LayoutGrid(cols);
        b_.LayoutGrid(cols);
    }
    void ShowNonLinearity(bool visible) override
    {
        a_.ShowNonLinearity(visible);
        b_.ShowNonLinearity(visible);
    }
    void WriteTest(ValidityTest t, float p, bool fails, const std::string& text) override
    {
        a_.WriteTest(t, p, fails, text);
        b_.WriteTest(t, p, fails, text);
    }
    void WriteCell(int col, int row, double value, const std::string& text) override
    {
        a_.WriteCell(col, row, value, text);
        b_.WriteCell(col, row, value, text);
    }
    void Show() override
    {
        a_.Show();
        b_.Show();
    }

private:
    ResultsSink& a_;
    ResultsSink& b_;
};

} // namespace valorin
