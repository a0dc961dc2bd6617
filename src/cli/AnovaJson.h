#pragma once
// The report's parts in valorin-analyze's outputs: the SHA-256 of each
// file's bytes and the report's analysis of variance in double precision,
// in the JSON document and the text report.
#include <ostream>
#include <string>
#include <vector>

#include "cli/FileReport.h"
#include "report/Report.h"

namespace valorin {

// The report's table for a file whose run completed; empty for a file that
// could not be read or whose run ended in failure (no report is built for
// such a run).
std::vector<report::AnovaRow> FileAnovaTable(const FileReport& r);

// `"sha256": "<hex>"`, or null when the file's bytes could not be read.
std::string JsonSha256Member(const FileReport& r);

// `"anova_table": [{"source": ..., "df": ..., "ss": ..., "ms": ..., "f": ...,
// "p": ...}, ...]` with 17 significant digits, null for a figure the row does
// not have; the whole table null when the run did not complete. JSON holds
// no NaN or infinity: such a figure is null with "<key>_reason" beside it.
std::string JsonAnovaTableMember(const FileReport& r);

// The same table as text: 17 significant digits, "-" for a figure the row
// does not have, a figure that is not finite in words. Nothing for a file
// whose run did not complete.
void WriteAnovaTableText(std::ostream& out, const FileReport& r);

} // namespace valorin
