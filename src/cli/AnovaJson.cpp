#include "cli/AnovaJson.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "report/AnovaTable.h"
#include "report/ReportNumbers.h"
#include "report/Responses.h"

namespace valorin {

namespace {

std::string g17(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string jsonFigure(const char* key, const std::optional<double>& v)
{
    std::string m = std::string("\"") + key + "\": ";
    if (!v)
        return m + "null";
    if (std::isfinite(*v))
        return m + g17(*v);
    return m + "null, \"" + key + "_reason\": \"" +
           (std::isnan(*v) ? "not a number" : *v > 0 ? "positive infinity" : "negative infinity") + "\"";
}

std::string textFigure(const std::optional<double>& v)
{
    if (!v)
        return "-";
    return std::isfinite(*v) ? g17(*v) : report::NonFiniteWord(*v);
}

std::string left(const std::string& s, std::size_t w) { return s.size() < w ? s + std::string(w - s.size(), ' ') : s + ' '; }
std::string right(const std::string& s, std::size_t w) { return s.size() < w ? std::string(w - s.size(), ' ') + s : ' ' + s; }

} // namespace

std::vector<report::AnovaRow> FileAnovaTable(const FileReport& r)
{
    if (r.outcome != Outcome::Results || !r.data)
        return {};
    return report::AnovaTable(report::TransformedResponses(*r.data));
}

std::string JsonSha256Member(const FileReport& r)
{
    return r.sha256.empty() ? "\"sha256\": null" : "\"sha256\": \"" + r.sha256 + "\"";
}

std::string JsonAnovaTableMember(const FileReport& r)
{
    const std::vector<report::AnovaRow> rows = FileAnovaTable(r);
    if (rows.empty())
        return "\"anova_table\": null";
    std::string out = "\"anova_table\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const report::AnovaRow& a = rows[i];
        out += i ? ",\n     " : "\n     ";
        out += "{\"source\": \"" + a.source + "\", \"df\": " + std::to_string(a.df) + ", " + jsonFigure("ss", a.ss) +
               ", " + jsonFigure("ms", a.ms) + ", " + jsonFigure("f", a.f) + ", " + jsonFigure("p", a.p) + "}";
    }
    return out + "]";
}

void WriteAnovaTableText(std::ostream& out, const FileReport& r)
{
    const std::vector<report::AnovaRow> rows = FileAnovaTable(r);
    if (rows.empty())
        return;
    out << "  Analysis of variance in double precision (the report's table)\n";
    out << "    " << left("Source", 20) << right("df", 6) << right("Sum of squares", 26) << right("Mean square", 26)
        << right("F", 26) << right("p", 26) << "\n";
    for (const report::AnovaRow& a : rows)
        out << "    " << left(a.source, 20) << right(std::to_string(a.df), 6) << right(textFigure(a.ss), 26)
            << right(textFigure(a.ms), 26) << right(textFigure(a.f), 26) << right(textFigure(a.p), 26) << "\n";
}

} // namespace valorin
