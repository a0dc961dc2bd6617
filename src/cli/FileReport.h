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
#include "datafile/StoredSnapshot.h"

namespace valorin {

enum class Outcome { Results, Failure, Unreadable };

struct FileReport {
    std::string file;
    Outcome outcome = Outcome::Results;
    int failureCode = 0;
    std::string reason; // for an unreadable file
    std::string sha256; // of the file's bytes; empty when they could not be read
    std::unique_ptr<AssayData> data;
    // The record as the file gave it, before the capture; taken only when
    // asked for (the PDF report's "changed since it was loaded").
    std::unique_ptr<StoredSnapshot> loaded;
    RecordedWindow window;
    RunDetails details;
};

// Loads and analyses one file the way the desktop program does: the counts
// come back through the count boxes (NumText, then ClampCount), the codes
// through RestoreParams and the option groups, the real parameters through
// NumText and ParseNum, then CaptureParams, then the run. keepLoaded also
// keeps the record as loaded (FileReport::loaded).
FileReport AnalyzeFile(const std::string& path, bool keepLoaded = false);

} // namespace valorin
