/*
 * Assembles the report: BuildReport records the file metadata and then, when the record and the
 * window are given, transforms the responses once. From them it forms the analysis-of-variance
 * rows and the figure data, and it adds the seven sections in their reading order through the
 * section builders below. Those builders turn every value into final text with the regional
 * symbols; the validity and estimates sections copy the texts the results window recorded.
 * ResultsText later finds the validity and estimates tables again by their section titles.
 */
#include <cmath>

#include "assay/NumberText.h"
#include "assay/WeightText.h"
#include "report/AnovaTable.h"
#include "report/FigureData.h"
#include "report/Report.h"
#include "report/ReportNumbers.h"
#include "report/Responses.h"

#ifndef VALORIN_VERSION
#error "VALORIN_VERSION is set by the build (the project's version)"
#endif

namespace valorin::report {

namespace {

// Indexed by the cast ValidityTest value; validity() treats index 2 as the non-linearity test, so
// the order must follow that enum.
constexpr const char* TestCaptions[3] = {"Significance of regression (p<0.05)", "Non-parallelism (p>0.05)",
                                         "Non-linearity (p>0.05)"};
constexpr const char* NotDefined = "not defined";

std::string prepName(int s) { return s == 0 ? "Standard" : "Sample " + std::to_string(s); }

std::string withDecimal(std::string s, const DisplaySymbols& sym)
{
    const std::size_t point = s.find('.');
    if (point != std::string::npos)
        s.replace(point, 1, sym.decimal);
    return s;
}

std::string trimLead(std::string s)
{
    if (!s.empty() && s[0] == ' ')
        s.erase(0, 1);
    return s;
}

// A response as the editor's cell shows it: empty for 0, NumText of the
// 32-bit value otherwise (with the regional decimal symbol).
std::string responseText(float v, const DisplaySymbols& sym)
{
    if (!std::isfinite(v))
        return NonFiniteWord(v);
    // A stored 0 shows as an empty cell, as in the editor, while values that are not finite are
    // named in words.
    return v == 0.0f ? std::string() : withDecimal(trimLead(NumTextF(v)), sym);
}

std::string utf8(std::u32string_view s)
{
    std::string out;
    for (char32_t c : s) {
        // Each code point is encoded as one to four UTF-8 bytes by its range. For example, U+00B1
        // becomes the two bytes C2 B1.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The comment's lines: the padding blanks at its end dropped, split at
// CR LF, CR or LF.
std::vector<std::string> commentLines(const std::u32string& text)
{
    std::u32string t = text;
    // Trailing blanks, CR and LF are all stripped, so a comment that holds only padding gives no
    // lines.
    while (!t.empty() && (t.back() == U' ' || t.back() == U'\r' || t.back() == U'\n'))
        t.pop_back();
    std::vector<std::string> lines;
    if (t.empty())
        return lines;
    std::u32string cur;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == U'\r' || t[i] == U'\n') {
            lines.push_back(utf8(cur));
            cur.clear();
            // A CR LF pair counts as one break, while blank lines in the middle stay as empty
            // strings.
            if (t[i] == U'\r' && i + 1 < t.size() && t[i + 1] == U'\n')
                ++i;
        } else {
            cur += t[i];
        }
    }
    lines.push_back(utf8(cur));
    return lines;
}

Block fields(std::vector<std::pair<std::string, std::string>> f)
{
    Block b;
    b.kind = Block::Kind::Fields;
    b.fields = std::move(f);
    return b;
}

Block paragraph(std::vector<std::string> lines)
{
    Block b;
    b.kind = Block::Kind::Paragraph;
    b.lines = std::move(lines);
    return b;
}

Block table(Table t)
{
    Block b;
    b.kind = Block::Kind::Table;
    b.table = std::move(t);
    return b;
}

int count(const TaggedNum& t)
{
    const double v = t.value();
    // Values that are not finite, or that lie outside 0 to 1024, count as 0. Fractions are
    // truncated, so 3.7 gives 3.
    return std::isfinite(v) && v >= 0 && v <= 1024 ? static_cast<int>(v) : 0;
}

std::string fileNameOf(const std::string& path)
{
    // Only '/' separates the parts here; with no '/' the whole path is the name.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Section header(const ReportInput& in, const std::string& version)
{
    Section sec{SectionHeader, {}};
    const FileOrigin& o = in.origin;
    // Both Unchanged and Changed count as saved, and only then is the SHA-256 row added.
    const bool saved = o.state != FileOrigin::State::NotSaved;
    std::vector<std::pair<std::string, std::string>> f = {
        {"Program", "Valorin " + version},
        {"Date and time of the run", in.runTime},
        {"User", in.user},
        {"Data file", saved ? o.path : "not saved"},
    };
    if (saved)
        f.emplace_back("SHA-256", o.sha256);
    sec.blocks.push_back(fields(std::move(f)));
    if (o.state == FileOrigin::State::Changed) {
        const char* ev = o.last == FileOrigin::Event::Saved ? "saved" : "loaded";
        sec.blocks.push_back(paragraph({std::string("The assay has changed since it was ") + ev +
                                        ": its parameters, weights or responses differ from that file's."}));
    }
    return sec;
}

Section assay(const AssayData& a, const DisplaySymbols& sym)
{
    Section sec{SectionAssay, {}};
    const int des = count(a.AssayDes);
    // Entry 0 is never used: codes outside 1 to 4 show as "code" with the parameter's text.
    static const char* designs[5] = {"", "Completely randomised", "Randomised blocks", "Latin square", "Cross-over"};
    std::vector<std::pair<std::string, std::string>> f;
    // Any assay type other than 1 is labelled slope-ratio.
    if (a.AssayTyp.value() != 1)
        f.emplace_back("Assay type", "Slope-ratio (analysed as parallel-line)");
    f.emplace_back("Design", des >= 1 && des <= 4 ? designs[des] : "code " + FmtParam(a.AssayDes.value(), sym));
    switch (a.LinMode) {
    case 2:
        f.emplace_back("Transformation", "Angular transformation (minimum " + FmtParam(a.LinMin.value(), sym) +
                                             ", maximum " + FmtParam(a.LinMax.value(), sym) + ")");
        break;
    case 3: f.emplace_back("Transformation", "ln"); break;
    default: f.emplace_back("Transformation", "None"); break;
    }
    const int smpN = count(a.SmpN);
    f.emplace_back("Samples", std::to_string(smpN));
    if (des == 3)
        f.emplace_back("Replicas", std::to_string(count(a.RepN)) + " (a square of " + std::to_string(count(a.RepN)) +
                                       " rows and " + std::to_string(count(a.RepN)) + " columns)");
    else
        f.emplace_back("Replicas", std::to_string(count(a.RepN)));
    f.emplace_back("Dilutions", std::to_string(count(a.DilN)));
    f.emplace_back("Dilution factor", FmtParam(a.DilFactor.value(), sym));
    f.emplace_back("Potency of the standard", FmtParam(a.StdPot.value(), sym));
    sec.blocks.push_back(fields(std::move(f)));

    Table w;
    w.caption = "Weights";
    w.header = {"Preparation", "Weight"};
    w.align = {Align::Left, Align::Right};
    // There is one row for the standard (s = 0) and one for each sample, capped at MaxPrep.
    for (int s = 0; s <= smpN && s <= MaxPrep; ++s) {
        const float wt = a.SmpWeight(s);
        w.rows.push_back({prepName(s), std::isfinite(wt) ? withDecimal(WeightText(wt), sym) : NonFiniteWord(wt)});
    }
    sec.blocks.push_back(table(std::move(w)));

    std::vector<std::string> lines = commentLines(a.CommText);
    if (lines.empty()) {
        // An empty comment becomes a single "none" field instead of an empty paragraph.
        sec.blocks.push_back(fields({{"Comment", "none"}}));
    } else {
        lines.insert(lines.begin(), "Comment:");
        sec.blocks.push_back(paragraph(std::move(lines)));
    }
    return sec;
}

Section responses(const AssayData& a, const Responses& y, const DisplaySymbols& sym)
{
    Section sec{SectionResponses, {}};
    // An invalid layout keeps the section title but gives it no blocks.
    if (!y.valid)
        return sec;
    const bool transformed = y.linMode == 2 || y.linMode == 3;
    if (y.design == 3)
        sec.blocks.push_back(paragraph(
            {"Replicas 1 to " + std::to_string(y.n) + " hold each treatment's responses by rows of the square, replicas " +
             std::to_string(y.n + 1) + " to " + std::to_string(y.slotCount) + " the same responses by columns.",
             "The dose means are formed from replicas 1 to " + std::to_string(y.n) + "."}));
    for (int s = 0; s < y.h; ++s) {
        Table t;
        t.caption = prepName(s);
        t.header.push_back("");
        t.align.push_back(Align::Left);
        // Every stored replica slot gets a column, which in a Latin square is twice n.
        for (int r = 1; r <= y.slotCount; ++r) {
            t.header.push_back("Replica " + trimLead(IndexLabel(r)));
            t.align.push_back(Align::Right);
        }
        t.header.push_back("Mean");
        t.align.push_back(Align::Right);
        if (transformed) {
            t.header.push_back("Transformed mean");
            t.align.push_back(Align::Right);
        }
        for (int j = 1; j <= y.d; ++j) {
            std::vector<std::string> row;
            row.reserve(t.header.size());
            row.push_back("Dilution " + trimLead(IndexLabel(j)));
            double raw = 0, tr = 0;
            for (int r = 1; r <= y.slotCount; ++r) {
                // The raw stored value is shown for each slot. Only the first n replicas enter the
                // means, so the column-ordered copies of a Latin square are not counted twice. For
                // example, with n = 3 and slotCount = 6, replicas 4 to 6 are shown but not
                // averaged.
                const float v = a.RawDat(s, r, j);
                row.push_back(responseText(v, sym));
                if (r <= y.n) {
                    raw += v;
                    tr += y.at(s, r, j);
                }
            }
            // "Mean" is the untransformed mean of the raw responses. The transformed mean comes
            // from y.at over the same replicas.
            row.push_back(FmtSig(raw / y.n, sym));
            if (transformed)
                row.push_back(FmtSig(tr / y.n, sym));
            t.rows.push_back(std::move(row));
        }
        sec.blocks.push_back(table(std::move(t)));
    }
    return sec;
}

Section anova(const std::vector<AnovaRow>& rows, int linMode, const DisplaySymbols& sym)
{
    Section sec{SectionAnova, {}};
    sec.blocks.push_back(paragraph({linMode == 2 || linMode == 3
                                        ? "Computed in double precision from the stored responses, transformed again "
                                          "in double precision."
                                        : "Computed in double precision from the stored responses."}));
    Table t;
    t.header = {"Source", "df", "Sum of squares", "Mean square", "F", "p"};
    t.align = {Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right};
    // Rows without a mean square, F or p get empty cells, not zeros.
    for (const AnovaRow& r : rows)
        t.rows.push_back({r.source, std::to_string(r.df), FmtSig(r.ss, sym), r.ms ? FmtSig(*r.ms, sym) : "",
                          r.f ? FmtSig(*r.f, sym) : "", r.p ? FmtP(*r.p, sym) : ""});
    sec.blocks.push_back(table(std::move(t)));
    sec.blocks.push_back(
        paragraph({"The validity decisions are those of the analysis run, shown in the next section."}));
    return sec;
}

Section validity(const RecordedWindow& w)
{
    Section sec{SectionValidity, {}};
    Table t;
    t.header = {"Test", "p", "Result"};
    t.align = {Align::Left, Align::Right, Align::Left};
    for (int i = 0; i < 3; ++i) {
        const auto& test = w.visibleTest(static_cast<ValidityTest>(i));
        // visibleTest also hides the non-linearity test while its box is hidden. That case drops
        // the row, while any other absent test reads "not made".
        if (!test) {
            if (i == 2 && !w.nonLinearityShown)
                continue; // two dilutions: no non-linearity test
            t.rows.push_back({TestCaptions[i], "", "not made"});
            continue;
        }
        // The p shown is the window's own text, unless the value is not finite, in which case it
        // is named in words.
        t.rows.push_back({TestCaptions[i], std::isfinite(test->p) ? test->text : NonFiniteWord(test->p),
                          test->fails ? "fails" : "passes"});
    }
    sec.blocks.push_back(table(std::move(t)));
    return sec;
}

Section estimates(const AssayData& a, const RecordedWindow& w)
{
    Section sec{SectionEstimates, {}};
    // This reads the stored test directly, not through visibleTest. If the regression test was
    // never written, only CFactor decides noLimits.
    const auto& reg = w.tests[static_cast<std::size_t>(ValidityTest::Regression)];
    const double cf = a.CFactor.value();
    // A CFactor that is 0, negative or NaN fails the "> 0" test and also suppresses the limits.
    const bool noLimits = !(cf > 0) || (reg && reg->fails);
    Table t;
    t.header = {"Sample"};
    t.align = {Align::Left};
    for (const char* label : EstimateRowLabels) {
        t.header.push_back(label);
        t.align.push_back(Align::Right);
    }
    for (std::size_t c = 0; c < w.cells.size(); ++c) {
        const auto& col = w.cells[c];
        std::vector<std::string> row;
        // The row is labelled by the window's row-0 text if one was written. Otherwise c + 1 is
        // used, because cell column 1 is at index 0.
        row.push_back(col[0] ? col[0]->text : prepName(static_cast<int>(c) + 1));
        for (std::size_t r = 1; r <= 5; ++r) {
            // Rows 3 to 5 are those the note below names as the limits and ±%. They are replaced
            // whatever the window wrote.
            if (noLimits && r >= 3)
                row.push_back(NotDefined);
            else if (!col[r])
                row.push_back("");
            else
                row.push_back(std::isfinite(col[r]->value) ? col[r]->text : NonFiniteWord(col[r]->value));
        }
        t.rows.push_back(std::move(row));
    }
    sec.blocks.push_back(table(std::move(t)));
    std::vector<std::string> lines = {"Confidence level of the limits: 95 % (two-sided)."};
    if (noLimits)
        lines.push_back("The regression is not significant, so Fieller's confidence limits do not exist: the limits "
                        "and \u00b1% of every sample are marked \"not defined\".");
    sec.blocks.push_back(paragraph(std::move(lines)));
    return sec;
}

std::string tabbed(const std::vector<std::string>& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i)
            out += '\t';
        out += cells[i];
    }
    // The cells are joined unescaped, so a tab inside a cell would split it.
    return out + "\n";
}

} // namespace

std::string ProgramVersion() { return VALORIN_VERSION; }

Report BuildReport(const ReportInput& in)
{
    Report rep;
    rep.version = ProgramVersion();
    rep.runTime = in.runTime;
    const bool saved = in.origin.state != FileOrigin::State::NotSaved;
    rep.title = saved ? fileNameOf(in.origin.path) : "Untitled assay";
    rep.fileName = rep.title;
    // substr returns the whole hash when it is shorter than 12 characters.
    rep.sha12 = saved ? in.origin.sha256.substr(0, 12) : std::string();
    // Without the record or the window, the report carries only its metadata: no sections, anova
    // rows or figure series.
    if (!in.data || !in.window)
        return rep;
    const AssayData& a = *in.data;
    // The responses are transformed once, so the anova, the figure and the responses table all use
    // the same double-precision values.
    const Responses y = TransformedResponses(a);
    rep.anova = AnovaTable(y);
    rep.figure = FigureData(y, a.DilFactor.value());

    rep.sections.push_back(header(in, rep.version));
    rep.sections.push_back(assay(a, in.sym));
    rep.sections.push_back(responses(a, y, in.sym));
    rep.sections.push_back(anova(rep.anova, y.linMode, in.sym));
    rep.sections.push_back(validity(*in.window));
    rep.sections.push_back(estimates(a, *in.window));
    Section fig{SectionFigure, {}};
    Block b;
    b.kind = Block::Kind::Figure;
    // The figure block carries no data; the renderer draws it from rep.figure.
    fig.blocks.push_back(b);
    rep.sections.push_back(std::move(fig));
    return rep;
}

std::string ResultsText(const Report& r)
{
    std::string out;
    for (const Section& s : r.sections) {
        // Sections are found by title, so a renamed title changes what "Copy Results" copies.
        if (s.title != SectionValidity && s.title != SectionEstimates)
            continue;
        for (const Block& b : s.blocks) {
            if (b.kind != Block::Kind::Table)
                continue;
            out += tabbed(b.table.header);
            // Each table gives its header line and then one line per body row, in section order.
            for (const auto& row : b.table.rows)
                out += tabbed(row);
        }
    }
    return out;
}

} // namespace valorin::report
