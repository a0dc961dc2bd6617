/*
 * Builds fixed Report objects for the rendering tests. skeleton assembles, in order, header
 * fields, assay fields, one response table per preparation, a constant analysis-of-variance table
 * with a note, an estimates table and a figure section, whose plot data goes in Report::figure.
 * Response tables and figure points use the same base level and the same slope of 6.5 per dilution
 * step. Every formatted number passes through fixed, so the chosen decimal separator appears
 * throughout. SmallReport uses 2 preparations, 2 replicas and 3 dilutions with any separator;
 * LargeReport uses any sizes with ".".
 */
#include "render/support/ReportFixture.h"

#include <cmath>
#include <cstdio>

namespace valorin::report {

namespace {

// Rounds with printf's "%.*f" and then replaces the first '.' with decimal, which may be longer
// than one character. For example, fixed(0.0080, 4, ",") gives "0,0080".
std::string fixed(double v, int decimals, const std::string& decimal)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (const auto at = s.find('.'); at != std::string::npos)
        s.replace(at, 1, decimal);
    return s;
}

// Columns are Dilution, then one per replica, then Mean, so a table has reps + 2 columns. With
// base 12, dilution 1 and two replicas, the values are 12.38 and 12.75, and the mean is "12.565".
Table responses(const std::string& name, int reps, int dils, double base, const std::string& dec)
{
    Table t;
    t.caption = name;
    t.header.push_back("Dilution");
    t.align.push_back(Align::Left);
    for (int r = 1; r <= reps; ++r) {
        t.header.push_back("Replica " + std::to_string(r));
        t.align.push_back(Align::Right);
    }
    t.header.push_back("Mean");
    t.align.push_back(Align::Right);
    for (int j = 1; j <= dils; ++j) {
        std::vector<std::string> row{std::to_string(j)};
        double sum = 0;
        for (int r = 1; r <= reps; ++r) {
            const double v = base + 6.5 * (j - 1) + 0.37 * r + 0.01 * j;
            sum += v;
            row.push_back(fixed(v, 2, dec));
        }
        row.push_back(fixed(sum / reps, 3, dec));
        t.rows.push_back(row);
    }
    return t;
}

// x is j·ln 2, one doubling per dilution. The wobble ((r + j) % 3 - 1) · 0.6 is -0.6, 0 or 0.6;
// for p = 0, j = 0, r = 1 it is 0, so y = 12.37.
Figure figure(int preps, int reps, int dils)
{
    Figure f;
    f.title = "Responses and fitted parallel lines";
    f.xTitle = "Log dose (ln)";
    f.yTitle = "Response";
    const double step = std::log(2.0);
    for (int p = 0; p < preps; ++p) {
        FigureSeries s;
        s.name = p == 0 ? "Standard" : "Sample " + std::to_string(p);
        const double base = 12 + 1.5 * p;
        for (int j = 0; j < dils; ++j) {
            double sum = 0;
            for (int r = 1; r <= reps; ++r) {
                const double y = base + 6.5 * j + 0.37 * r + ((r + j) % 3 - 1) * 0.6;
                s.px.push_back(j * step);
                s.py.push_back(y);
                sum += y;
            }
            s.mx.push_back(j * step);
            s.my.push_back(sum / reps);
        }
        s.hasLine = true;
        s.lineX0 = 0;
        s.lineX1 = (dils - 1) * step;
        // The line starts at the mean of the 0.37·r terms and leaves out the wobble, so every
        // preparation's line has the same slope, 6.5 per step. With dils = 1, lineX1 is 0.
        s.lineY0 = base + 0.37 * (reps + 1) / 2.0;
        s.lineY1 = s.lineY0 + 6.5 * (dils - 1);
        f.series.push_back(s);
    }
    return f;
}

// preps counts the Standard, so the report shows preps - 1 samples. sha12 is the first 12
// characters of FixtureSha256.
Report skeleton(int preps, int reps, int dils, const std::string& dec)
{
    Report r;
    r.title = "worked-example.vld";
    r.fileName = r.title;
    r.version = "1.0";
    r.sha12 = std::string(FixtureSha256).substr(0, 12);
    r.runTime = "2026-12-13T14:05:09+01:00";

    Section header{"Assay report", {}};
    Block f;
    f.kind = Block::Kind::Fields;
    f.fields = {{"Program", "Valorin 1.0"},
                {"Run", r.runTime},
                {"User", "analyst"},
                {"Data file", "/home/analyst/assays/2026/worked-example.vld"},
                {"SHA-256", FixtureSha256}};
    header.blocks.push_back(f);
    r.sections.push_back(header);

    Section assay{"The assay", {}};
    Block a;
    a.kind = Block::Kind::Fields;
    // The Comment value holds an embedded newline.
    a.fields = {{"Design", "Completely randomised"},
                {"Samples", std::to_string(preps - 1)},
                {"Replicas", std::to_string(reps)},
                {"Dilutions", std::to_string(dils)},
                {"Comment", "Line one of the comment\nLine two"}};
    assay.blocks.push_back(a);
    r.sections.push_back(assay);

    Section resp{"Responses", {}};
    for (int p = 0; p < preps; ++p) {
        Block t;
        t.kind = Block::Kind::Table;
        // Base 12 + 1.5·p matches figure(), so each table row lines up with that preparation's
        // plotted points.
        t.table = responses(p == 0 ? "Standard" : "Sample " + std::to_string(p), reps, dils, 12 + 1.5 * p, dec);
        resp.blocks.push_back(t);
    }
    r.sections.push_back(resp);

    Section anova{"Analysis of variance", {}};
    Block at;
    at.kind = Block::Kind::Table;
    at.table.header = {"Source", "df", "Sum of squares", "Mean square", "F", "p"};
    at.table.align = {Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right};
    // Constants; only the separator changes. Empty strings fill the missing cells, so every row
    // has the header's six cells.
    at.table.rows = {
        {"Preparations", "1", fixed(12.0, 4, dec), fixed(12.0, 4, dec), fixed(24.0, 4, dec), fixed(0.0080, 4, dec)},
        {"Regression", "1", fixed(396.0625, 4, dec), fixed(396.0625, 4, dec), fixed(792.125, 3, dec), "< " + fixed(0.0001, 4, dec)},
        {"Non-parallelism", "1", fixed(0.0625, 4, dec), fixed(0.0625, 4, dec), fixed(0.125, 4, dec), fixed(0.7358, 4, dec)},
        {"Non-linearity", "2", fixed(0.4167, 4, dec), fixed(0.20833, 5, dec), fixed(0.41667, 5, dec), fixed(0.6771, 4, dec)},
        {"Treatments", "5", fixed(408.5417, 4, dec), fixed(81.70833, 5, dec), fixed(163.417, 3, dec), "< " + fixed(0.0001, 4, dec)},
        {"Residual error", "6", fixed(3.0, 4, dec), fixed(0.5, 4, dec), "", ""},
        {"Total", "11", fixed(411.5417, 4, dec), "", "", ""},
    };
    anova.blocks.push_back(at);
    Block note;
    note.kind = Block::Kind::Paragraph;
    note.lines = {"The validity decisions are those of the analysis run, shown in the next section."};
    anova.blocks.push_back(note);
    r.sections.push_back(anova);

    Section est{"Estimates", {}};
    Block et;
    et.kind = Block::Kind::Table;
    // The empty first heading sits above the row labels. With preps = 1 the table has only that
    // column.
    et.table.header = {""};
    et.table.align = {Align::Left};
    for (int s = 1; s < preps; ++s) {
        et.table.header.push_back("Sample " + std::to_string(s));
        et.table.align.push_back(Align::Right);
    }
    const char* labels[] = {"Potency", "% of Standard", "Lower Confidence Limit", "Upper Confidence Limit", "\u00b1%"};
    // Sample s multiplies each value by 1 + 0.01(s - 1). For sample 2, potency 1.219 × 1.01 =
    // 1.23119, shown as "1.231".
    const double values[] = {1.219, 121.869, 1.05, 1.423, 14.9};
    for (int k = 0; k < 5; ++k) {
        std::vector<std::string> row{labels[k]};
        for (int s = 1; s < preps; ++s)
            row.push_back(fixed(values[k] * (1 + 0.01 * (s - 1)), 3, dec));
        et.table.rows.push_back(row);
    }
    est.blocks.push_back(et);
    r.sections.push_back(est);

    Section fig{"Figure 1: Responses and fitted parallel lines", {}};
    Block fb;
    fb.kind = Block::Kind::Figure;
    // The Block holds no figure data itself; the one figure per report is set in r.figure below.
    fig.blocks.push_back(fb);
    r.sections.push_back(fig);
    r.figure = figure(preps, reps, dils);
    return r;
}

} // namespace

// Two preparations (Standard and Sample 1), 2 replicas and 3 dilutions; decimal sets the
// separator.
Report SmallReport(const std::string& decimal) { return skeleton(2, 2, 3, decimal); }

// Always uses "." as the separator.
Report LargeReport(int preps, int reps, int dils) { return skeleton(preps, reps, dils, "."); }

} // namespace valorin::report
