#pragma once
// The two outputs of valorin-analyze: a text report for people and a JSON
// document for machines. Both show what the results window shows, with "."
// as decimal and "," as grouping symbol whatever the machine's settings.
#include <ostream>
#include <vector>

#include "cli/FileReport.h"

namespace valorin {

void WriteTextReport(std::ostream& out, const FileReport& r);
void WriteJsonReport(std::ostream& out, const std::vector<FileReport>& reports);

// Degrees of freedom of the analysis of variance table, by source.
struct AnovaDf {
    int preparations, regression, nonParallelism, nonLinearity, treatments, blocks, total;
    bool hasBlocks;
};
AnovaDf DegreesOfFreedom(const AssayData& a);

} // namespace valorin
