#include "cli/Reports.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <string>

#include "assay/NumberText.h"
#include "cli/AnovaJson.h"

namespace valorin {

namespace {

constexpr const char* TestKeys[3] = {"regression", "nonparallelism", "nonlinearity"};
constexpr const char* TestCaptions[3] = {"Significance of regression (p<0.05)", "Non-parallelism (p>0.05)",
                                         "Non-linearity (p>0.05)"};
constexpr const char* FigureKeys[6] = {"header", "potency", "percent_of_standard", "lower_limit",
                                       "upper_limit", "half_width_percent"};

std::string g(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

std::string full(double v) { return g(v, 17); }
std::string full32(float v) { return g(v, 9); }

// A tagged number in full precision: 9 digits for a 32-bit float, 17 for a
// double; "null" while it is unset.
std::string jsonNum(const TaggedNum& n)
{
    if (n.isUnset())
        return "null";
    return n.kind() == NumKind::Float ? full32(static_cast<float>(n.value())) : full(n.value());
}

std::string jsonFloat(float v) { return std::isnan(v) ? "null" : full32(v); }

std::string jsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

int smpCount(const FileReport& r) { return static_cast<int>(r.window.cells.size()); }

double meanSquare(double ss, int df) { return df > 0 ? ss / df : std::nan(""); }

} // namespace

AnovaDf DegreesOfFreedom(const AssayData& a)
{
    const int h = static_cast<int>(a.SmpN.value()) + 1;
    const int d = static_cast<int>(a.DilN.value());
    const int n = static_cast<int>(a.RepN.value());
    const int des = static_cast<int>(a.AssayDes.value());
    AnovaDf df{};
    df.preparations = h - 1;
    df.regression = 1;
    df.nonParallelism = h - 1;
    df.nonLinearity = h * (d - 2);
    df.treatments = h * d - 1;
    df.hasBlocks = des != 1;
    df.blocks = des == 3 ? 2 * (n - 1) : n - 1;
    df.total = h * d * n - 1;
    return df;
}

void WriteTextReport(std::ostream& out, const FileReport& r)
{
    out << r.file << "\n";
    if (r.outcome == Outcome::Unreadable) {
        out << "  unreadable: " << r.reason << "\n\n";
        return;
    }
    if (r.outcome == Outcome::Failure)
        out << "  Nonsense Data: the analysis ended with error " << r.failureCode
            << "; what it had shown before is listed below.\n";

    out << "  Validity\n";
    for (int t = 0; t < 3; ++t) {
        const auto& test = r.window.visibleTest(static_cast<ValidityTest>(t));
        if (t == 2 && !r.window.nonLinearityShown)
            continue;
        out << "    " << std::left << std::setw(38) << TestCaptions[t];
        if (test)
            out << std::setw(12) << test->text << (test->fails ? "FAIL" : "PASS");
        else
            out << "-";
        out << "\n";
    }

    out << "  Estimations\n    " << std::left << std::setw(12) << "";
    for (int row = 1; row <= 5; ++row)
        out << std::setw(row == 5 ? 1 : 24) << EstimateRowLabels[row - 1];
    out << "\n";
    for (int col = 1; col <= smpCount(r); ++col) {
        const auto& cells = r.window.cells[static_cast<std::size_t>(col - 1)];
        out << "    " << std::setw(12) << (cells[0] ? cells[0]->text : std::string());
        for (int row = 1; row <= 5; ++row)
            out << std::setw(row == 5 ? 1 : 24) << (cells[static_cast<std::size_t>(row)] ? cells[static_cast<std::size_t>(row)]->text : std::string());
        out << "\n";
    }

    const AssayData& a = *r.data;
    const AnovaDf df = DegreesOfFreedom(a);
    out << "  Analysis of variance\n";
    out << "    " << std::setw(20) << "Source" << std::right << std::setw(6) << "df" << std::setw(26) << "Sum of squares"
        << std::setw(26) << "Mean square" << std::setw(18) << "F" << std::setw(18) << "p" << std::left << "\n";
    auto row = [&](const char* name, int dof, double ss, bool known, int test) {
        out << "    " << std::left << std::setw(20) << name << std::right << std::setw(6) << dof;
        if (known)
            out << std::setw(26) << full(ss) << std::setw(26) << full(meanSquare(ss, dof));
        else
            out << std::setw(26) << "-" << std::setw(26) << "-";
        if (test >= 0 && r.details.tests[static_cast<std::size_t>(test)].made) {
            const auto& made = r.details.tests[static_cast<std::size_t>(test)];
            const auto& shown = r.window.tests[static_cast<std::size_t>(test)];
            out << std::setw(18) << full32(made.F) << std::setw(18) << (shown ? full32(shown->p) : std::string("-"));
        }
        out << std::left << "\n";
    };
    const bool ss7 = !a.SSTot.isUnset();
    row("Preparations", df.preparations, a.SSPrep, !std::isnan(a.SSPrep), -1);
    row("Regression", df.regression, a.SSReg.value(), !a.SSReg.isUnset(), 0);
    row("Non-parallelism", df.nonParallelism, a.SSNonPar.value(), !a.SSNonPar.isUnset(), 1);
    if (a.DilN.value() > 2)
        row("Non-linearity", df.nonLinearity, a.SSLin.value(), !a.SSLin.isUnset(), 2);
    row("Treatments", df.treatments, a.SSTreat.value(), !a.SSTreat.isUnset(), -1);
    if (df.hasBlocks)
        row(a.AssayDes.value() == 3 ? "Rows and columns" : "Blocks", df.blocks, a.SSBlock.value(), !a.SSBlock.isUnset(), -1);
    row("Residual", r.details.resDfKnown ? r.details.ResDf : 0, r.details.ResSS, r.details.resDfKnown, -1);
    row("Total", df.total, a.SSTot.value(), ss7, -1);
    WriteAnovaTableText(out, r);
    out << "\n";
}

void WriteJsonReport(std::ostream& out, const std::vector<FileReport>& reports)
{
    out << "[";
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const FileReport& r = reports[i];
        out << (i ? ",\n" : "\n") << "  {\"file\": " << jsonString(r.file) << ", \"outcome\": ";
        if (r.outcome == Outcome::Unreadable) {
            out << "\"unreadable\", \"reason\": " << jsonString(r.reason) << ", " << JsonSha256Member(r) << "}";
            continue;
        }
        out << (r.outcome == Outcome::Results ? "\"results\"" : "\"failure\"");
        if (r.outcome == Outcome::Failure)
            out << ", \"failure_code\": " << r.failureCode;

        out << ",\n   \"tests\": {";
        for (int t = 0; t < 3; ++t) {
            const auto& test = r.window.visibleTest(static_cast<ValidityTest>(t));
            out << (t ? ", " : "") << "\"" << TestKeys[t] << "\": ";
            if (test)
                out << "{\"p\": " << full32(test->p) << ", \"text\": " << jsonString(test->text)
                    << ", \"fails\": " << (test->fails ? "true" : "false") << "}";
            else
                out << "null";
        }
        out << "},\n   \"samples\": [";
        for (int col = 1; col <= smpCount(r); ++col) {
            const auto& cells = r.window.cells[static_cast<std::size_t>(col - 1)];
            out << (col > 1 ? ", " : "") << "\n     {\"sample\": " << col;
            for (int row = 0; row <= 5; ++row) {
                const auto& c = cells[static_cast<std::size_t>(row)];
                out << ", \"" << FigureKeys[row] << "\": ";
                if (!c)
                    out << "null";
                else if (row == 0)
                    out << jsonString(c->text);
                else
                    out << "{\"value\": " << full(c->value) << ", \"text\": " << jsonString(c->text) << "}";
            }
            out << "}";
        }
        const AssayData& a = *r.data;
        const AnovaDf df = DegreesOfFreedom(a);
        out << "],\n   \"anova\": {\"CorrTerm\": " << jsonNum(a.CorrTerm) << ", \"SSTot\": " << jsonNum(a.SSTot)
            << ", \"SSPrep\": " << jsonFloat(a.SSPrep) << ", \"SSTreat\": " << jsonNum(a.SSTreat)
            << ", \"SSBlock\": " << jsonNum(a.SSBlock) << ", \"SSReg\": " << jsonNum(a.SSReg)
            << ", \"SSNonPar\": " << jsonNum(a.SSNonPar) << ", \"SSLin\": " << jsonNum(a.SSLin)
            << ",\n    \"df\": {\"preparations\": " << df.preparations << ", \"regression\": " << df.regression
            << ", \"nonparallelism\": " << df.nonParallelism << ", \"nonlinearity\": " << df.nonLinearity
            << ", \"treatments\": " << df.treatments << ", \"blocks\": ";
        if (df.hasBlocks)
            out << df.blocks;
        else
            out << "null";
        out << ", \"residual\": ";
        if (r.details.resDfKnown)
            out << r.details.ResDf;
        else
            out << "null";
        out << ", \"total\": " << df.total << "},\n    \"ResVar\": " << jsonNum(a.ResVar)
            << ", \"TQuant\": " << jsonNum(a.TQuant) << ", \"Slope\": "
            << (r.details.slopeKnown ? full32(r.details.Slope) : std::string("null"))
            << ", \"CFactor\": " << jsonNum(a.CFactor) << ",\n    \"per_sample\": [";
        const int smpN = static_cast<int>(a.SmpN.value());
        for (int s = 1; s <= smpN && s <= 32; ++s)
            out << (s > 1 ? ", " : "") << "{\"sample\": " << s << ", \"LogPot\": " << jsonNum(a.LogPot(s))
                << ", \"VarTerm\": " << jsonNum(a.VarTerm(s)) << ", \"HalfWidth\": " << jsonFloat(a.HalfWidth(s)) << "}";
        out << "]},\n   " << JsonSha256Member(r) << ", " << JsonAnovaTableMember(r) << "}";
    }
    out << "\n]\n";
}

} // namespace valorin
