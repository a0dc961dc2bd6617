/*
 * Formats one FileReport for people (text) or for machines (JSON), in both cases from what the
 * results window shows (r.window), from the run's details and from the record (r.data). An
 * unreadable file gets only its name and reason. A failure prints the code and then everything the
 * window held, and a completed file prints validity tests, per-sample estimations and the analysis
 * of variance. DegreesOfFreedom serves both formats. WriteJsonReport joins the per-file objects
 * with the same start, separators and end that a caller streaming file by file uses.
 */
#include "cli/Reports.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "assay/NumberText.h"
#include "cli/AnovaJson.h"
#include "cli/OutputFormat.h"

namespace valorin {

namespace {

// Indexed by ValidityTest's values 0 to 2, which both loops obtain by casting the loop counter.
constexpr const char* TestKeys[3] = {"regression", "nonparallelism", "nonlinearity"};
constexpr const char* TestCaptions[3] = {"Significance of regression (p<0.05)", "Non-parallelism (p>0.05)",
                                         "Non-linearity (p>0.05)"};
// One key for each row 0 to 5 of a sample's cells: row 0 is the header text, and rows 1 to 5 are
// figures with a value and a text.
constexpr const char* FigureKeys[6] = {"header", "potency", "percent_of_standard", "lower_limit",
                                       "upper_limit", "half_width_percent"};

// A tagged number, null while it is unset.
std::string jsonNum(const std::string& key, const TaggedNum& n)
{
    // An unset number becomes null; otherwise the float flag comes from the number's kind.
    if (n.isUnset())
        return "\"" + key + "\": null";
    return JsonMember(key, n.value(), n.kind() == NumKind::Float);
}

// A 32-bit figure that stays NaN while the run never formed it.
std::string jsonFloat(const std::string& key, float v)
{
    // A NaN becomes null.
    return std::isnan(v) ? "\"" + key + "\": null" : JsonMember(key, v, true);
}

// One column of cells for each sample that is shown.
int smpCount(const FileReport& r) { return static_cast<int>(r.window.cells.size()); }

} // namespace

// With h = SmpN + 1 groups, for example SmpN 2, DilN 4, RepN 3 and AssayDes 3, this gives h 3,
// preparations 2, non-parallelism 2, non-linearity 3·(4−2) = 6, treatments 11, blocks 2·(3−1) = 4
// and total 3·4·3−1 = 35. Blocks count only when AssayDes is not 1.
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
    // The record is not touched in this case; an unreadable file may have none.
    if (r.outcome == Outcome::Unreadable) {
        out << "  unreadable: " << r.reason << "\n\n";
        return;
    }
    // A failure still falls through, so whatever the window showed before the error is listed.
    if (r.outcome == Outcome::Failure)
        out << "  Nonsense Data: the analysis ended with error " << r.failureCode
            << "; what it had shown before is listed below.\n";

    out << "  Validity\n";
    for (int t = 0; t < 3; ++t) {
        const auto& test = r.window.visibleTest(static_cast<ValidityTest>(t));
        // The non-linearity line is left out when the window did not show that test.
        if (t == 2 && !r.window.nonLinearityShown)
            continue;
        out << "    " << LeftCol(TestCaptions[t], 38);
        if (test)
            out << LeftCol(test->text, 12) << (test->fails ? "FAIL" : "PASS");
        else
            out << "-";
        out << "\n";
    }

    // The last column is not padded beyond one character.
    const auto lastCol = [](const std::string& s) { return s.empty() ? std::string(" ") : s; };
    out << "  Estimations\n    " << LeftCol("", 12);
    for (int row = 1; row <= 5; ++row)
        out << (row == 5 ? lastCol(EstimateRowLabels[row - 1]) : LeftCol(EstimateRowLabels[row - 1], 24));
    out << "\n";
    // Column 0 holds the sample's header (cell 0) at width 12; cells 1 to 5 follow as in the
    // header line.
    for (int col = 1; col <= smpCount(r); ++col) {
        const auto& cells = r.window.cells[static_cast<std::size_t>(col - 1)];
        const auto text = [&](int row) {
            const auto& c = cells[static_cast<std::size_t>(row)];
            return c ? c->text : std::string();
        };
        out << "    " << LeftCol(text(0), 12);
        for (int row = 1; row <= 5; ++row)
            out << (row == 5 ? lastCol(text(row)) : LeftCol(text(row), 24));
        out << "\n";
    }

    const AssayData& a = *r.data;
    const AnovaDf df = DegreesOfFreedom(a);
    out << "  Analysis of variance\n";
    out << "    " << LeftCol("Source", 20) << RightCol("df", 6) << RightCol("Sum of squares", 26)
        << RightCol("Mean square", 26) << RightCol("F", 18) << RightCol("p", 18) << "\n";
    // A mean square exists only for a known sum of squares with degrees of freedom.
    auto row = [&](const char* name, int dof, double ss, bool known, int test) {
        out << "    " << LeftCol(name, 20) << RightCol(std::to_string(dof), 6);
        out << RightCol(known ? FullDigits(ss) : "-", 26) << RightCol(known && dof > 0 ? FullDigits(ss / dof) : "-", 26);
        if (test >= 0 && r.details.tests[static_cast<std::size_t>(test)].made) {
            const auto& made = r.details.tests[static_cast<std::size_t>(test)];
            const auto& shown = r.window.tests[static_cast<std::size_t>(test)];
            out << RightCol(FullDigits32(made.F), 18) << RightCol(shown ? FullDigits32(shown->p) : std::string("-"), 18);
        }
        out << "\n";
    };
    const bool ss7 = !a.SSTot.isUnset();
    // SSPrep is a plain float whose NaN marks it as unknown.
    row("Preparations", df.preparations, a.SSPrep, !std::isnan(a.SSPrep), -1);
    row("Regression", df.regression, a.SSReg.value(), !a.SSReg.isUnset(), 0);
    row("Non-parallelism", df.nonParallelism, a.SSNonPar.value(), !a.SSNonPar.isUnset(), 1);
    // At DilN 2 non-linearity has 2·(2−2) = 0 degrees of freedom, so the row is printed only above
    // two dilutions.
    if (a.DilN.value() > 2)
        row("Non-linearity", df.nonLinearity, a.SSLin.value(), !a.SSLin.isUnset(), 2);
    row("Treatments", df.treatments, a.SSTreat.value(), !a.SSTreat.isUnset(), -1);
    if (df.hasBlocks)
        row(a.AssayDes.value() == 3 ? "Rows and columns" : "Blocks", df.blocks, a.SSBlock.value(), !a.SSBlock.isUnset(), -1);
    // An unknown residual df prints as 0, and its mean square then prints "-".
    row("Residual", r.details.resDfKnown ? r.details.ResDf : 0, r.details.ResSS, r.details.resSSKnown, -1);
    row("Total", df.total, a.SSTot.value(), ss7, -1);
    WriteAnovaTableText(out, r);
    out << "\n";
}

void WriteJsonFile(std::ostream& out, const FileReport& r)
{
    out << "  {\"file\": " << JsonString(r.file) << ", \"outcome\": ";
    // Only the reason and the digest are written for an unreadable file.
    if (r.outcome == Outcome::Unreadable) {
        out << "\"unreadable\", \"reason\": " << JsonString(r.reason) << ", " << JsonSha256Member(r) << "}";
        return;
    }
    out << (r.outcome == Outcome::Results ? "\"results\"" : "\"failure\"");
    if (r.outcome == Outcome::Failure)
        out << ", \"failure_code\": " << r.failureCode;

    out << ",\n   \"tests\": {";
    // All three keys are always written, null for a test that is not visible.
    for (int t = 0; t < 3; ++t) {
        const auto& test = r.window.visibleTest(static_cast<ValidityTest>(t));
        out << (t ? ", " : "") << "\"" << TestKeys[t] << "\": ";
        if (test)
            out << "{" << JsonMember("p", test->p, true) << ", \"text\": " << JsonString(test->text)
                << ", \"fails\": " << (test->fails ? "true" : "false") << "}";
        else
            out << "null";
    }
    out << "},\n   \"samples\": [";
    for (int col = 1; col <= smpCount(r); ++col) {
        const auto& cells = r.window.cells[static_cast<std::size_t>(col - 1)];
        out << (col > 1 ? ", " : "") << "\n     {\"sample\": " << col;
        // A missing cell is null, the header row is a string, and every other row is an object
        // with value and text.
        for (int row = 0; row <= 5; ++row) {
            const auto& c = cells[static_cast<std::size_t>(row)];
            out << ", \"" << FigureKeys[row] << "\": ";
            if (!c)
                out << "null";
            else if (row == 0)
                out << JsonString(c->text);
            else
                out << "{" << JsonMember("value", c->value, false) << ", \"text\": " << JsonString(c->text) << "}";
        }
        out << "}";
    }
    const AssayData& a = *r.data;
    const AnovaDf df = DegreesOfFreedom(a);
    out << "],\n   \"anova\": {" << jsonNum("CorrTerm", a.CorrTerm) << ", " << jsonNum("SSTot", a.SSTot) << ", "
        << jsonFloat("SSPrep", a.SSPrep) << ", " << jsonNum("SSTreat", a.SSTreat) << ", "
        << jsonNum("SSBlock", a.SSBlock) << ", " << jsonNum("SSReg", a.SSReg) << ", "
        << jsonNum("SSNonPar", a.SSNonPar) << ", " << jsonNum("SSLin", a.SSLin)
        << ",\n    \"df\": {\"preparations\": " << df.preparations << ", \"regression\": " << df.regression
        << ", \"nonparallelism\": " << df.nonParallelism << ", \"nonlinearity\": " << df.nonLinearity
        << ", \"treatments\": " << df.treatments << ", \"blocks\": ";
    // Without blocks the key is still present, holding null.
    if (df.hasBlocks)
        out << df.blocks;
    else
        out << "null";
    out << ", \"residual\": ";
    if (r.details.resDfKnown)
        out << r.details.ResDf;
    else
        out << "null";
    out << ", \"total\": " << df.total << "},\n    " << jsonNum("ResVar", a.ResVar) << ", "
        << jsonNum("TQuant", a.TQuant) << ", "
        << (r.details.slopeKnown ? JsonMember("Slope", r.details.Slope, true) : std::string("\"Slope\": null"))
        << ", " << jsonNum("CFactor", a.CFactor) << ",\n    \"per_sample\": [";
    const int smpN = static_cast<int>(a.SmpN.value());
    // Capped at 32 samples even when SmpN is larger.
    for (int s = 1; s <= smpN && s <= 32; ++s)
        out << (s > 1 ? ", " : "") << "{\"sample\": " << s << ", " << jsonNum("LogPot", a.LogPot(s)) << ", "
            << jsonNum("VarTerm", a.VarTerm(s)) << ", " << jsonFloat("HalfWidth", a.HalfWidth(s)) << "}";
    out << "]},\n   " << JsonSha256Member(r) << ", " << JsonAnovaTableMember(r) << "}";
}

// The same layout that a caller streaming file by file produces with the start, separator and end
// constants.
void WriteJsonReport(std::ostream& out, const std::vector<FileReport>& reports)
{
    out << JsonDocumentStart;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        out << JsonSeparator(i);
        WriteJsonFile(out, reports[i]);
    }
    out << JsonDocumentEnd;
}

} // namespace valorin
