/*
 * Builds a completed file's analysis-of-variance table and writes it either as a JSON member or as
 * aligned text, alongside the JSON sha256 member. FileAnovaTable is the single source for both
 * writers, and each writer emits null or nothing when it returns no rows. jsonFigure and
 * textFigure map each optional figure: an absent one becomes null or "-", and a present one goes
 * through JsonMember or FullDigits.
 */
#include "cli/AnovaJson.h"

#include <cmath>
#include <optional>

#include "cli/OutputFormat.h"
#include "report/AnovaTable.h"
#include "report/ReportNumbers.h"
#include "report/Responses.h"

namespace valorin {

namespace {

std::string jsonFigure(const char* key, const std::optional<double>& v)
{
    // An absent figure is a bare null without a "_reason" member, which keeps it distinct from a
    // non-finite one.
    return v ? JsonMember(key, *v, false) : std::string("\"") + key + "\": null";
}

std::string textFigure(const std::optional<double>& v)
{
    if (!v)
        return "-";
    return std::isfinite(*v) ? FullDigits(*v) : report::NonFiniteWord(*v);
}

} // namespace

std::vector<report::AnovaRow> FileAnovaTable(const FileReport& r)
{
    // A failed or unreadable run, or a report without data, yields no rows.
    if (r.outcome != Outcome::Results || !r.data)
        return {};
    return report::AnovaTable(report::TransformedResponses(*r.data));
}

std::string JsonSha256Member(const FileReport& r)
{
    // An empty digest means the bytes could not be read.
    return r.sha256.empty() ? "\"sha256\": null" : "\"sha256\": \"" + r.sha256 + "\"";
}

std::string JsonAnovaTableMember(const FileReport& r)
{
    const std::vector<report::AnovaRow> rows = FileAnovaTable(r);
    // No rows, whatever the cause, gives a null table.
    if (rows.empty())
        return "\"anova_table\": null";
    std::string out = "\"anova_table\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const report::AnovaRow& a = rows[i];
        // Each row goes on its own line, indented five spaces, with a comma before every row but
        // the first.
        out += i ? ",\n     " : "\n     ";
        out += "{\"source\": \"" + a.source + "\", \"df\": " + std::to_string(a.df) + ", " + jsonFigure("ss", a.ss) +
               ", " + jsonFigure("ms", a.ms) + ", " + jsonFigure("f", a.f) + ", " + jsonFigure("p", a.p) + "}";
    }
    return out + "]";
}

void WriteAnovaTableText(std::ostream& out, const FileReport& r)
{
    const std::vector<report::AnovaRow> rows = FileAnovaTable(r);
    // An empty table prints no heading either.
    if (rows.empty())
        return;
    out << "  Analysis of variance in double precision (the report's table)\n";
    // The 26-wide figure columns hold the longest 17-digit form, for example
    // "-1.2345678901234567e-308" at 24 characters, plus padding.
    out << "    " << LeftCol("Source", 20) << RightCol("df", 6) << RightCol("Sum of squares", 26) << RightCol("Mean square", 26)
        << RightCol("F", 26) << RightCol("p", 26) << "\n";
    for (const report::AnovaRow& a : rows)
        out << "    " << LeftCol(a.source, 20) << RightCol(std::to_string(a.df), 6) << RightCol(textFigure(a.ss), 26)
            << RightCol(textFigure(a.ms), 26) << RightCol(textFigure(a.f), 26) << RightCol(textFigure(a.p), 26) << "\n";
}

} // namespace valorin
