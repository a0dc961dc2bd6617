#pragma once
// The report of a completed analysis run, as plain data: what a reviewer
// reads and files. BuildReport fills it from the record as the run read it,
// the run's working values and what the results window showed; a renderer
// (src/report/render) lays it out on pages for the report window, PDF and
// printer, and the command-line tool writes parts of it as text and JSON.
// Every text in it is final (numbers already formatted with the regional
// symbols); the renderer only places it.
#include <optional>
#include <string>
#include <vector>

#include "analysis/RunDetails.h"
#include "assay/AssayData.h"
#include "assay/NumberText.h"
#include "report/RecordedWindow.h"

namespace valorin::report {

// Where the assay came from: the data file last loaded or saved.
struct FileOrigin {
    enum class State {
        NotSaved,  // typed in and never saved
        Unchanged, // the record's parameters, weights and responses are the file's
        Changed,   // they differ from the file's
    };
    State state = State::NotSaved;
    std::string path;   // full path (UTF-8); empty when NotSaved
    std::string sha256; // lowercase hex of the file's bytes as last loaded or saved
    // Whether that file was last loaded or last saved (the words of the
    // "changed since it was loaded/saved" line).
    enum class Event { Loaded, Saved };
    Event last = Event::Loaded;
};

// Everything BuildReport reads. The pointers are not kept.
struct ReportInput {
    const AssayData* data = nullptr;     // the record after the run
    const RunDetails* details = nullptr; // the run's working values
    const RecordedWindow* window = nullptr; // what the results window shows
    FileOrigin origin;
    std::string runTime; // ISO 8601 with the UTC offset, e.g. 2026-12-13T14:05:09+01:00
    std::string user;    // login name
    DisplaySymbols sym;  // the regional decimal and grouping symbols
};

enum class Align { Left, Right };

// A table: a header row, body rows, one alignment per column. Cells are
// final texts; numbers right-aligned.
struct Table {
    std::string caption; // e.g. "Standard" for a response table; may be empty
    std::vector<std::string> header;
    std::vector<Align> align;
    std::vector<std::vector<std::string>> rows;
};

// One row of the analysis of variance, in double precision. ms, f and p are
// absent where the row has none (Total; Residual error has no F or p).
struct AnovaRow {
    std::string source; // "Preparations", "Regression", ..., "Residual error", "Total"
    int df = 0;
    double ss = 0;
    std::optional<double> ms, f, p;
};

// Figure 1: responses and the fitted parallel lines.
struct FigureSeries {
    std::string name;                 // "Standard", "Sample 1", ...
    std::vector<double> px, py;       // every response: x log dose, y response
    std::vector<double> mx, my;       // the dose means
    double lineX0 = 0, lineY0 = 0;    // the fitted line, from (x0, y0) ...
    double lineX1 = 0, lineY1 = 0;    // ... to (x1, y1)
    bool hasLine = false;             // false when no common slope was formed
};
struct Figure {
    std::string title;  // "Responses and fitted parallel lines"
    std::string xTitle; // the log dose axis
    std::string yTitle; // "Response" or "Transformed response"
    std::vector<FigureSeries> series;
};

// A piece of a section, in reading order.
struct Block {
    enum class Kind { Paragraph, Fields, Table, Figure };
    Kind kind = Kind::Paragraph;
    std::vector<std::string> lines;                          // Paragraph: its lines
    std::vector<std::pair<std::string, std::string>> fields; // Fields: label, value
    Table table;                                             // Table
    // Kind::Figure refers to Report::figure.
};

struct Section {
    std::string title;
    std::vector<Block> blocks;
};

struct Report {
    // Document metadata and the footer of every page.
    std::string title;     // the data file's name, or "Untitled assay" when never saved
    std::string version;   // the program's version
    std::string fileName;  // the footer's file name (as title)
    std::string sha12;     // first 12 hex digits of the SHA-256; empty when never saved
    std::string runTime;   // as given
    // The sections in reading order: header, the assay, responses, analysis
    // of variance, validity tests, estimates, figure 1 (the renderer draws
    // them in this order).
    std::vector<Section> sections;
    // The data behind some sections, for the CLI's JSON and for tests.
    std::vector<AnovaRow> anova;
    Figure figure;
};

Report BuildReport(const ReportInput& in);

// The program's version ("1.0"), the project's version at build time.
std::string ProgramVersion();

// Section titles, in reading order (the renderer and ResultsText find the
// sections by them).
inline constexpr const char* SectionHeader = "Assay report";
inline constexpr const char* SectionAssay = "The assay";
inline constexpr const char* SectionResponses = "Responses";
inline constexpr const char* SectionAnova = "Analysis of variance";
inline constexpr const char* SectionValidity = "Validity tests";
inline constexpr const char* SectionEstimates = "Estimates";
inline constexpr const char* SectionFigure = "Figure 1: Responses and fitted parallel lines";

// The tab-separated text of "Copy Results": the validity tests and the
// estimates, with the regional decimal symbol, one line per row.
std::string ResultsText(const Report& r);

} // namespace valorin::report
