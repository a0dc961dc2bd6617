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

#include "analysis/RunDetails.h"
#include "report/RecordedWindow.h"
#include "assay/AssayData.h"

namespace valorin {

enum class Outcome { Results, Failure, Unreadable };

struct FileReport {
    std::string file;
    Outcome outcome = Outcome::Results;
    int failureCode = 0;
    std::string reason; // for an unreadable file
    std::string sha256; // of the file's bytes; empty when they could not be read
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
