#pragma once
// The two outputs of valorin-analyze: a text report for people and a JSON
// document for machines. Both show what the results window shows, with "."
// as decimal and "," as grouping symbol whatever the machine's settings.
#include <cstddef>
#include <ostream>
#include <vector>

#include "cli/FileReport.h"

namespace valorin {

// One file's text report, complete with its closing empty line.
void WriteTextReport(std::ostream& out, const FileReport& r);

// The JSON document is an array of one object per file: JsonDocumentStart,
// then each file's object after JsonSeparator(its index), then
// JsonDocumentEnd. WriteJsonFile writes one file's object, so a caller can
// write each file as soon as it is done.
inline constexpr const char* JsonDocumentStart = "[";
inline constexpr const char* JsonDocumentEnd = "\n]\n";
inline const char* JsonSeparator(std::size_t index) { return index ? ",\n" : "\n"; }
void WriteJsonFile(std::ostream& out, const FileReport& r);
void WriteJsonReport(std::ostream& out, const std::vector<FileReport>& reports);

// Degrees of freedom of the analysis of variance table, by source.
struct AnovaDf {
    int preparations, regression, nonParallelism, nonLinearity, treatments, blocks, total;
    bool hasBlocks;
};
AnovaDf DegreesOfFreedom(const AssayData& a);

} // namespace valorin
