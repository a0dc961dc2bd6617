#pragma once
// valorin-analyze --pdf DIR: the report of each analysed file as
// DIR/<file name without .vld>.pdf, built and laid out as the desktop
// program's "Save Report as PDF" does (report model, ReportPages), with "."
// as decimal and "," as grouping symbol like the rest of the tool's output,
// on the paper of the machine's region.
//
// Threads: the renderer is Qt Widgets and Qt Charts code, which runs only on
// the thread that made the application object. Create the PdfOutput and
// call Write on the program's main thread; with parallel analyses, hand each
// finished FileReport back to the main thread and write the PDFs there, in
// the order of the files on the command line.
#include <memory>
#include <string>

#include "cli/FileReport.h"

class QApplication;

namespace valorin {

class PdfOutput {
public:
    // Starts Qt's offscreen platform (unless QT_QPA_PLATFORM names another)
    // with an application object of its own if the program has none yet.
    explicit PdfOutput(std::string dir);
    ~PdfOutput();
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    // Writes the PDF of a file whose analysis completed, analysed with
    // AnalyzeFile(path, true) so that its origin is known; a failed or
    // unreadable file gets none (false, error empty). A PDF that cannot be
    // written: false, error names the file and the reason, nothing is left.
    bool Write(const FileReport& r, std::string* error) const;

private:
    std::string dir_;
    std::unique_ptr<QApplication> app_;
};

// What Write does, for a program that already has its QApplication.
bool WritePdfReport(const FileReport& r, const std::string& dir, std::string* error);

// DIR/<name>.pdf: the file's name with a final ".vld" (any case) removed.
std::string PdfPathFor(const std::string& file, const std::string& dir);

} // namespace valorin
