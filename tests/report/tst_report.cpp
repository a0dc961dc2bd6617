// The report model: the double-precision analysis of variance of the
// examples against an independent reference and the published table of the
// worked example, the sections' texts, SHA-256 and "changed since", figures
// that are not finite, and estimates without Fieller limits.
#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include "analysis/AnalysisRun.h"
#include "analysis/support/Assays.h"
#include "assay/Failure.h"
#include "assay/ParamForm.h"
#include "datafile/Sha256.h"
#include "datafile/StoredSnapshot.h"
#include "datafile/VldFile.h"
#include "report/AnovaTable.h"
#include "report/FigureData.h"
#include "report/Report.h"
#include "report/ReportNumbers.h"

using namespace valorin;
using namespace valorin::report;

namespace {

// Prefix built at compile time from VALORIN_SOURCE_DIR, so every example is read from the source
// tree's examples folder and not from a copy beside the test binary.
const std::string Examples = VALORIN_SOURCE_DIR "/examples/";

// An assay after a run, with what its results window shows.
struct Ran {
    // Owned here so that loadAndRun and ranAssay can hand the assay over by move. It stays alive
    // for reportOf, which stores only a raw pointer to it in ReportInput.
    std::unique_ptr<AssayData> a;
    // Filled by RunAnalysisSteps. The report's validity and estimates tables take their texts from
    // these cells and tests, so several tests compare against it directly.
    RecordedWindow window;
    // Filled through the pointer RunAnalysisSteps takes. anovaRowsByDesign checks its ResDf
    // against the report's residual row.
    RunDetails details;
    // Stays 0 when the run throws no Failure; otherwise it holds that Failure's code. Every test
    // checks it is 0 before trusting the report.
    int failure = 0;
};

// Runs the analysis with the default DisplaySymbols. Only Failure is caught and recorded, so any
// other exception escapes and fails the test that caused it.
void run(Ran& r)
{
    try {
        // window and details are written in place, so the Ran holds what the run produced and
        // reportOf can read it without copying.
        RunAnalysisSteps(*r.a, r.window, DisplaySymbols{}, &r.details);
    } catch (const Failure& f) {
        // Recording the code rather than rethrowing lets a test state which failure it expects, or
        // QCOMPARE it with 0 for a run that must complete.
        r.failure = f.code;
    }
}

// "Load Data" of an example, then "Analyze", as the program does it.
std::unique_ptr<Ran> loadAndRun(const std::string& file)
{
    // The Ran is returned on the heap and the assay is reached through a unique_ptr in it, so
    // tests can move the assay out, as regionalSymbols and figuresThatAreNotFinite do.
    auto r = std::make_unique<Ran>();
    r->a = std::make_unique<AssayData>();
    // The assay is first put into the state StartAssay sets, and only then filled from the file,
    // in the same order as the program.
    StartAssay(*r->a);
    // qFatal aborts the whole test binary, so a missing example stops every test at once instead
    // of failing one data row.
    if (!ReadVldFile(Examples + file, *r->a))
        qFatal("cannot read %s", file.c_str());
    // The parameters make a round trip through a ParamForm: ShowLoadedAssay fills the form from
    // the assay and CaptureParams writes the form back. After this the counts are stored as
    // doubles, as storedFieldsDiffer notes.
    ParamForm form;
    ShowLoadedAssay(*r->a, form);
    CaptureParams(form, *r->a);
    run(*r);
    return r;
}

// For assays built in code: no form round trip, and the caller's pointer is null after the move.
std::unique_ptr<Ran> ranAssay(std::unique_ptr<AssayData> a)
{
    auto r = std::make_unique<Ran>();
    r->a = std::move(a);
    run(*r);
    return r;
}

// A 6 x 6 Latin square, one sample, three dilutions (the reference script's
// --latin6 builds the same): row r, column c holds treatment (r + c) mod 6,
// treatment t being preparation t / 3 at dilution t % 3 + 1; each response
// typed with one decimal.
std::unique_ptr<Ran> latinSquare6()
{
    // The square's responses go into replica slots 1 to 12 of each preparation below; every other
    // stored value is whatever NewAssay leaves.
    auto a = NewAssay(1, 0, 3, 3);
    // Mean level of each treatment t. Through t / 3 and t % 3 + 1, entries 0 to 2 are the standard
    // at dilutions 1 to 3 and entries 3 to 5 the sample.
    const double level[6] = {20.0, 26.0, 32.0, 22.0, 28.5, 34.5};
    // Row and column effects give the Rows and Columns lines of the analysis of variance something
    // to find; the reference rows show F ratios of about 18.6 and 10.8 for them.
    const double rowEffect[6] = {0.0, 1.0, -0.5, 0.4, 0.8, -0.3};
    const double colEffect[6] = {0.3, -0.6, 0.8, 0.0, -0.2, 0.5};
    char typed[32];
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            // (r + c) mod 6 places each treatment once in every row and once in every column. For
            // example r = 2, c = 5 gives t = 1, the standard at dilution 2.
            const int t = (r + c) % 6;
            // Deterministic noise: (r * 7 + c * 3) % 11 runs from 0 to 10, so the value lies
            // between -0.5 and 0.5. For example r = 1, c = 2 gives 13 % 11 = 2, so -0.3.
            const double noise = ((r * 7 + c * 3) % 11 - 5) / 10.0;
            // Printing with one decimal and parsing it back stores exactly what typing that text
            // would store. For example r = 0, c = 0 gives 20.0 + 0.0 + 0.3 - 0.5, so "19.8".
            std::snprintf(typed, sizeof typed, "%.1f", level[t] + rowEffect[r] + colEffect[c] + noise);
            // The value goes through the same parse and 32-bit storage as typed data, and the
            // reference sums of squares are taken from these stored values.
            const float v = ToStoredFloat(ParseNum(typed));
            // Each response is stored twice in preparation t / 3 at dilution t % 3 + 1: under its
            // row in slot r + 1 (1 to 6), and under its column in slot 6 + c + 1 (7 to 12). This
            // is the layout latin-square.vld shows, with 8 slots for 4 rows.
            a->RawDat(t / 3, r + 1, t % 3 + 1) = v;
            a->RawDat(t / 3, 6 + c + 1, t % 3 + 1) = v;
        }
    return ranAssay(std::move(a));
}

// The input points into r, so r must live until BuildReport returns. The run time and user are
// fixed so that header texts can be compared literally.
Report reportOf(const Ran& r, FileOrigin origin = {}, const DisplaySymbols& sym = {})
{
    ReportInput in;
    in.data = r.a.get();
    in.details = &r.details;
    in.window = &r.window;
    in.origin = std::move(origin);
    // A fixed time stamp keeps the header field and rep.runTime stable between runs;
    // workedExampleSections compares both with this text.
    in.runTime = "2026-12-13T14:05:09+01:00";
    in.user = "qc-analyst";
    // The symbols used to format the report's own numbers. regionalSymbols passes "," as decimal
    // and "." as grouping symbol; every other test uses the defaults.
    in.sym = sym;
    return BuildReport(in);
}

// Linear search that returns the first section with this exact title, or nullptr. Callers that
// dereference the result rely on the section being present.
const Section* section(const Report& r, const char* title)
{
    for (const Section& s : r.sections)
        if (s.title == title)
            return &s;
    return nullptr;
}

// The first Table-kind block of the named section. It returns nullptr when the section is missing
// or holds no table, so later tables, such as the weights, need their own loop.
const Table* firstTable(const Report& r, const char* title)
{
    if (const Section* s = section(r, title))
        for (const Block& b : s->blocks)
            if (b.kind == Block::Kind::Table)
                return &b.table;
    return nullptr;
}

// Every text of the report, for searching.
QStringList allTexts(const Report& r)
{
    // Collects titles, lines, field keys and values, and every block's table caption, header and
    // cells, whatever the block's kind, so empty tables of non-table blocks add empty strings.
    QStringList out;
    auto add = [&](const std::string& s) { out << QString::fromStdString(s); };
    for (const Section& s : r.sections) {
        add(s.title);
        for (const Block& b : s.blocks) {
            for (const auto& l : b.lines)
                add(l);
            for (const auto& [k, v] : b.fields) {
                add(k);
                add(v);
            }
            add(b.table.caption);
            for (const auto& h : b.table.header)
                add(h);
            for (const auto& row : b.table.rows)
                for (const auto& c : row)
                    add(c);
        }
    }
    return out;
}

// Finds an analysis-of-variance row by its source text; nullptr when the design has no such row.
const AnovaRow* row(const std::vector<AnovaRow>& rows, const QString& source)
{
    for (const AnovaRow& r : rows)
        if (QString::fromStdString(r.source) == source)
            return &r;
    return nullptr;
}

// Agreement to `rel` relative to the reference (absolute near 0).
bool near(double got, double want, double rel)
{
    // Relative tolerance around the reference. For example, want 312.5 with rel 1e-12 allows
    // 3.125e-10. For want 0 the 1e-300 floor leaves a tolerance so small that the check is
    // practically exact.
    return std::fabs(got - want) <= rel * std::max(std::fabs(want), 1e-300);
}

} // namespace

// QtTest runs the private slots in the order they are declared, and feeds each slot named with
// "_data" as the rows of the slot of the same name.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    void anovaAgainstReference_data();
    void anovaAgainstReference();
    void anovaRowsByDesign_data();
    void anovaRowsByDesign();
    void crossOverAsRandomisedBlocks();
    void transformDouble_data();
    void transformDouble();
    void workedExampleAgreesWithThePublishedTable();
    void workedExampleSections();
    void regionalSymbols();
    void assayAndResponses();
    void figureData();
    void resultsText();
    void originInTheHeader_data();
    void originInTheHeader();
    void sha256Vectors_data();
    void sha256Vectors();
    void sha256OfFiles();
    void storedFieldsDiffer_data();
    void storedFieldsDiffer();
    void numberTexts_data();
    void numberTexts();
    void figuresThatAreNotFinite();
    void noFiellerLimits();
};

// The rows of tests/report/reference/anova.py's output (exact rational sums
// of squares of the stored responses; p by its own continued fraction),
// pasted from
//   python3 tests/report/reference/anova.py examples/*.vld --latin6
// Residual error has no F or p (-1 here), Total no mean square either.
void TestReport::anovaAgainstReference_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("ss");
    QTest::addColumn<double>("ms");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("p");
    struct R {
        const char* file;
        const char* source;
        int df;
        double ss, ms, f, p;
    };
    // In this table -1 marks a figure the row has no value for: residual rows have no F or p, and
    // Total has no mean square either. The test turns "value >= 0" into the expected has_value.
    const R rows[] = {
        {"angular-transformation.vld", "Preparations", 1, 66.32882845271389, 66.32882845271389, 32.29486580787935, 0.00010184870494893982},
        {"angular-transformation.vld", "Regression", 1, 3139.320469353329, 3139.320469353329, 1528.504809307338, 5.056802854876894e-14},
        {"angular-transformation.vld", "Non-parallelism", 1, 0.0967166357907479, 0.0967166357907479, 0.04709039564114217, 0.8318514636619643},
        {"angular-transformation.vld", "Non-linearity", 2, 0.06692986824673246, 0.03346493412336623, 0.0162937531386387, 0.9838599992426071},
        {"angular-transformation.vld", "Treatments", 5, 3205.81294431008, 641.162588862016, 312.17587060342714, 2.863297634999933e-12},
        {"angular-transformation.vld", "Residual error", 12, 24.646206804747603, 2.0538505670623, -1, -1},
        {"angular-transformation.vld", "Total", 17, 3230.459151114828, -1, -1, -1},
        {"latin-square.vld", "Preparations", 1, 32.20563257694289, 32.20563257694289, 107.72600024449171, 4.682843424440392e-05},
        {"latin-square.vld", "Regression", 1, 548.7306562757497, 548.7306562757497, 1835.4726823295564, 1.0822791389197393e-08},
        {"latin-square.vld", "Non-parallelism", 1, 0.030624899864278632, 0.030624899864278632, 0.10243853966801916, 0.7597748799528525},
        {"latin-square.vld", "Treatments", 3, 580.9669137525568, 193.65563791751893, 647.7670403712387, 6.371814554293813e-08},
        {"latin-square.vld", "Rows", 3, 4.951876826288526, 1.650625608762842, 5.521248319166823, 0.03678301325474704},
        {"latin-square.vld", "Columns", 3, 5.101874155998985, 1.7006247186663284, 5.688492484075526, 0.03452857142268571},
        {"latin-square.vld", "Residual error", 6, 1.793752622608281, 0.29895877043471347, -1, -1},
        {"latin-square.vld", "Total", 15, 592.8144173574526, -1, -1, -1},
        {"randomised-blocks.vld", "Preparations", 2, 64.41499774614996, 32.20749887307498, 313.37030709442615, 6.33344416213515e-18},
        {"randomised-blocks.vld", "Regression", 1, 1521.6337257003786, 1521.6337257003786, 14805.087156475556, 5.209528099843041e-35},
        {"randomised-blocks.vld", "Non-parallelism", 2, 0.0774999237060759, 0.03874996185303795, 0.3770267133638015, 0.6898886709258922},
        {"randomised-blocks.vld", "Non-linearity", 3, 0.1337495104478421, 0.044583170149280704, 0.4337822621986565, 0.7307655413390234},
        {"randomised-blocks.vld", "Treatments", 8, 1586.2599728806824, 198.2824966100853, 1929.2353963597166, 8.889502714323432e-32},
        {"randomised-blocks.vld", "Blocks", 3, 13.553331811693347, 4.517777270564449, 43.956758525094166, 6.627184596043955e-10},
        {"randomised-blocks.vld", "Residual error", 24, 2.466666290501103, 0.10277776210421263, -1, -1},
        {"randomised-blocks.vld", "Total", 35, 1602.2799709828769, -1, -1, -1},
        {"worked-example.vld", "Preparations", 1, 16.333333333333332, 16.333333333333332, 32.666666666666664, 0.0012426384951669484},
        {"worked-example.vld", "Regression", 1, 312.5, 312.5, 625.0, 2.696313564005911e-07},
        {"worked-example.vld", "Non-parallelism", 1, 0.5, 0.5, 1.0, 0.3559176837495821},
        {"worked-example.vld", "Non-linearity", 2, 0.3333333333333333, 0.16666666666666666, 0.3333333333333333, 0.7289999999999998},
        {"worked-example.vld", "Treatments", 5, 329.6666666666667, 65.93333333333334, 131.86666666666667, 4.764142166493999e-06},
        {"worked-example.vld", "Residual error", 6, 3.0, 0.5, -1, -1},
        {"worked-example.vld", "Total", 11, 332.6666666666667, -1, -1, -1},
        {"latin square 6 x 6", "Preparations", 1, 54.26775154961797, 54.26775154961797, 384.4232885795565, 1.5773521048393173e-14},
        {"latin square 6 x 6", "Regression", 1, 900.3750233650209, 900.3750233650209, 6378.0996550116515, 1.5718335714380689e-26},
        {"latin square 6 x 6", "Non-parallelism", 1, 0.02666648864775804, 0.02666648864775804, 0.18890075538633078, 0.6684863908711938},
        {"latin square 6 x 6", "Non-linearity", 2, 0.13388915803736584, 0.06694457901868292, 0.4742237237414572, 0.6291896071518799},
        {"latin square 6 x 6", "Treatments", 5, 954.803330561324, 190.9606661122648, 1352.7320583588155, 1.4019586466476696e-24},
        {"latin square 6 x 6", "Rows", 5, 13.106664047243815, 2.621332809448763, 18.569064505066553, 6.666336299958699e-07},
        {"latin square 6 x 6", "Columns", 5, 7.656672757468995, 1.531334551493799, 10.847706923374286, 3.7494682924657096e-05},
        {"latin square 6 x 6", "Residual error", 20, 2.823333193477285, 0.14116665967386427, -1, -1},
        {"latin square 6 x 6", "Total", 35, 978.3900005595141, -1, -1, -1},
    };
    // Row names join file and source, for example "worked-example.vld Total", so a failing
    // comparison names both the assay and the line.
    for (const R& r : rows)
        QTest::addRow("%s %s", r.file, r.source) << r.file << r.source << r.df << r.ss << r.ms << r.f << r.p;
}

void TestReport::anovaAgainstReference()
{
    QFETCH(QString, file);
    QFETCH(QString, source);
    QFETCH(int, df);
    QFETCH(double, ss);
    QFETCH(double, ms);
    QFETCH(double, f);
    QFETCH(double, p);
    // Files that do not end in ".vld" stand for the square built in code; only "latin square 6 x
    // 6" does so here.
    const auto r = file.endsWith(".vld") ? loadAndRun(file.toStdString()) : latinSquare6();
    QCOMPARE(r->failure, 0);
    const Report rep = reportOf(*r);
    // The row is found by its source text, not its position, so designs with different row sets
    // share one data table.
    const AnovaRow* got = row(rep.anova, source);
    QVERIFY(got);
    QCOMPARE(got->df, df);
    // Double sums of squares from the same stored responses: all but the
    // last few bits agree.
    QVERIFY2(near(got->ss, ss, 1e-12), qPrintable(QString::number(got->ss, 'g', 17)));
    // For example a Total row has ms = -1, so the report's row must hold no mean square.
    QCOMPARE(got->ms.has_value(), ms >= 0);
    if (got->ms)
        QVERIFY2(near(*got->ms, ms, 1e-12), qPrintable(QString::number(*got->ms, 'g', 17)));
    QCOMPARE(got->f.has_value(), f >= 0);
    // The data give F and p together or neither, so checking p only inside the F branch still
    // covers every row.
    QCOMPARE(got->p.has_value(), p >= 0);
    if (got->f) {
        QVERIFY2(near(*got->f, f, 1e-12), qPrintable(QString::number(*got->f, 'g', 17)));
        // Two different algorithms for the tail of F.
        QVERIFY2(near(*got->p, p, 1e-10), qPrintable(QString::number(*got->p, 'g', 17)));
    }
}

void TestReport::anovaRowsByDesign_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sources");
    // The three lines every design opens with; each data row appends its own tail.
    const QStringList head = {"Preparations", "Regression", "Non-parallelism"};
    QTest::newRow("completely randomised")
        << "worked-example.vld" << head + QStringList{"Non-linearity", "Treatments", "Residual error", "Total"};
    QTest::newRow("randomised blocks")
        << "randomised-blocks.vld" << head + QStringList{"Non-linearity", "Treatments", "Blocks", "Residual error", "Total"};
    QTest::newRow("Latin square, two dilutions")
        << "latin-square.vld" << head + QStringList{"Treatments", "Rows", "Columns", "Residual error", "Total"};
    // An empty file name makes the test build the 6 x 6 square. With three dilutions it gains a
    // Non-linearity line, which the two-dilution latin-square.vld lacks.
    QTest::newRow("Latin square, three dilutions")
        << "" << head + QStringList{"Non-linearity", "Treatments", "Rows", "Columns", "Residual error", "Total"};
}

void TestReport::anovaRowsByDesign()
{
    QFETCH(QString, file);
    QFETCH(QStringList, sources);
    const auto r = file.isEmpty() ? latinSquare6() : loadAndRun(file.toStdString());
    QCOMPARE(r->failure, 0);
    const Report rep = reportOf(*r);
    QStringList got;
    for (const AnovaRow& a : rep.anova)
        got << QString::fromStdString(a.source);
    QCOMPARE(got, sources);
    // The table of the section holds the same rows in the same order.
    const Table* t = firstTable(rep, SectionAnova);
    QVERIFY(t);
    QCOMPARE(t->header, (std::vector<std::string>{"Source", "df", "Sum of squares", "Mean square", "F", "p"}));
    QCOMPARE(int(t->rows.size()), sources.size());
    for (int i = 0; i < sources.size(); ++i)
        QCOMPARE(QString::fromStdString(t->rows[static_cast<std::size_t>(i)][0]), sources[i]);
    // The degrees of freedom add up to the total's.
    int sum = 0;
    for (const AnovaRow& a : rep.anova)
        if (a.source != "Treatments" && a.source != "Total")
            sum += a.df;
    // back() is Total because the order comparison above has already passed.
    QCOMPARE(sum, rep.anova.back().df);
    // The residual's degrees of freedom are the run's.
    QCOMPARE(row(rep.anova, "Residual error")->df, r->details.ResDf);
}

// A cross-over assay is analysed exactly as randomised blocks.
void TestReport::crossOverAsRandomisedBlocks()
{
    const auto r = loadAndRun("randomised-blocks.vld");
    // AnovaTable is called on TransformedResponses directly, so the design can be changed and the
    // table recomputed without another run.
    const std::vector<AnovaRow> blocks = AnovaTable(TransformedResponses(*r->a));
    r->a->AssayDes = TaggedNum::I16(4);
    const std::vector<AnovaRow> cross = AnovaTable(TransformedResponses(*r->a));
    QCOMPARE(cross.size(), blocks.size());
    for (std::size_t i = 0; i < cross.size(); ++i) {
        QCOMPARE(cross[i].source, blocks[i].source);
        QCOMPARE(cross[i].df, blocks[i].df);
        // bit_cast compares the exact bit patterns, so even a last-bit difference fails, which
        // QCOMPARE's fuzzy comparison of doubles would let through.
        QCOMPARE(std::bit_cast<quint64>(cross[i].ss), std::bit_cast<quint64>(blocks[i].ss));
    }
}

// The transformations in double: the run's steps without its 32-bit rounding.
void TestReport::transformDouble_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    // A NaN here means any non-finite result passes, an infinity as well as a NaN.
    QTest::addColumn<double>("want"); // NaN: not finite
    QTest::addColumn<double>("tol");
    // The expected value is the float 12.3f widened to double, not 12.3, so the function must
    // widen the stored value and not reparse it.
    QTest::newRow("none") << 12.3f << 1 << 0.0 << 0.0 << double(12.3f) << 0.0;
    QTest::newRow("angular 0") << 0.0f << 2 << 0.0 << 100.0 << 0.0 << 0.0;
    // asin(sqrt(50 / 100)) = asin(0.7071...) = 45 degrees; 75 gives asin(sqrt(0.75)) = 60 degrees.
    QTest::newRow("angular 50") << 50.0f << 2 << 0.0 << 100.0 << 45.0 << 1e-11;
    QTest::newRow("angular 75") << 75.0f << 2 << 0.0 << 100.0 << 60.0 << 1e-11;
    // 99.9 as stored (99.90000152587890625); asin(sqrt(x / 100)) * 180 / 3.14159265359 in Python.
    QTest::newRow("angular stored 99.9") << 99.9f << 2 << 0.0 << 100.0 << 88.1878600832906 << 1e-11;
    // 15 within the bounds 10 to 20 is halfway, the same as 50 within 0 to 100, so it must also
    // give 45 degrees.
    QTest::newRow("angular bounds 10..20") << 15.0f << 2 << 10.0 << 20.0 << 45.0 << 1e-11;
    // 0.5 lies below the minimum of 1, so the value under the square root is negative and the
    // result must be non-finite.
    QTest::newRow("angular below the minimum") << 0.5f << 2 << 1.0 << 2.0 << std::nan("") << 0.0;
    QTest::newRow("ln 1") << 1.0f << 3 << 0.0 << 0.0 << 0.0 << 0.0;
    // Tolerance 0: the result must equal the double log of the exact float, so the logarithm is
    // taken in double after widening.
    QTest::newRow("ln e") << 2.7182817f << 3 << 0.0 << 0.0 << std::log(double(2.7182817f)) << 0.0;
    QTest::newRow("ln 0") << 0.0f << 3 << 0.0 << 0.0 << std::nan("") << 0.0;
    QTest::newRow("ln of a negative") << -1.0f << 3 << 0.0 << 0.0 << std::nan("") << 0.0;
}

void TestReport::transformDouble()
{
    QFETCH(float, x);
    QFETCH(int, mode);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(double, want);
    QFETCH(double, tol);
    const double got = TransformDouble(x, mode, lo, hi);
    // For expected non-finite results only non-finiteness is checked; otherwise the absolute
    // difference must stay within tol.
    if (std::isnan(want))
        QVERIFY2(!std::isfinite(got), qPrintable(QString::number(got, 'g', 17)));
    else
        QVERIFY2(std::fabs(got - want) <= tol, qPrintable(QString::number(got, 'g', 17)));
}

// The worked example's published table: Preparations 16.33333, Regression
// 312.5, Non-parallelism 0.5, Treatments 329.6667, Total 332.6667, residual
// variance 0.5 on 6 degrees of freedom. The run's own 32-bit means give
// 16.33349, 312.4999 and 0.4999962; the report's double table gives the
// published figures to every printed digit.
void TestReport::workedExampleAgreesWithThePublishedTable()
{
    const auto r = loadAndRun("worked-example.vld");
    const Report rep = reportOf(*r);
    // Fixed decimals as in the published table, so that digit-for-digit equality shows the double
    // figures match it.
    auto printed = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    QCOMPARE(printed(row(rep.anova, "Preparations")->ss, 5), QString("16.33333"));
    QCOMPARE(printed(row(rep.anova, "Regression")->ss, 4), QString("312.5000"));
    QCOMPARE(printed(row(rep.anova, "Non-parallelism")->ss, 7), QString("0.5000000"));
    QCOMPARE(printed(row(rep.anova, "Treatments")->ss, 4), QString("329.6667"));
    QCOMPARE(printed(row(rep.anova, "Total")->ss, 4), QString("332.6667"));
    QCOMPARE(printed(*row(rep.anova, "Residual error")->ms, 7), QString("0.5000000"));
    QCOMPARE(row(rep.anova, "Residual error")->df, 6);
    // Where the run's 32-bit figure is off in the sixth digit.
    QCOMPARE(QString::number(double(r->a->SSPrep), 'f', 5), QString("16.33349"));
    // The section's texts, six significant digits at least.
    const Table* t = firstTable(rep, SectionAnova);
    // Figures show at least six significant digits; p shows four decimals, and values under 0.0001
    // show as "< 0.0001". rows[4], Treatments, is not checked.
    QCOMPARE(t->rows[0], (std::vector<std::string>{"Preparations", "1", "16.3333", "16.3333", "32.6667", "0.0012"}));
    QCOMPARE(t->rows[1], (std::vector<std::string>{"Regression", "1", "312.500", "312.500", "625.000", "< 0.0001"}));
    QCOMPARE(t->rows[2], (std::vector<std::string>{"Non-parallelism", "1", "0.500000", "0.500000", "1.00000", "0.3559"}));
    QCOMPARE(t->rows[3], (std::vector<std::string>{"Non-linearity", "2", "0.333333", "0.166667", "0.333333", "0.7290"}));
    // Residual error has empty F and p cells, and Total also an empty mean square, matching the
    // rows whose optional values are absent.
    QCOMPARE(t->rows[5], (std::vector<std::string>{"Residual error", "6", "3.00000", "0.500000", "", ""}));
    QCOMPARE(t->rows[6], (std::vector<std::string>{"Total", "11", "332.667", "", "", ""}));
}

void TestReport::workedExampleSections()
{
    const auto r = loadAndRun("worked-example.vld");
    // A loaded, unchanged origin with a 64-character digest of 'a', so that the 12-character short
    // form can be checked.
    const Report rep = reportOf(*r, {FileOrigin::State::Unchanged, "/lab/assays/worked-example.vld",
                                     std::string(64, 'a') + "", FileOrigin::Event::Loaded});
    QStringList titles;
    for (const Section& s : rep.sections)
        titles << QString::fromStdString(s.title);
    QCOMPARE(titles, (QStringList{SectionHeader, SectionAssay, SectionResponses, SectionAnova, SectionValidity,
                                  SectionEstimates, SectionFigure}));
    QCOMPARE(rep.title, std::string("worked-example.vld"));
    // The title is the last component of the origin path, and fileName holds the same text.
    QCOMPARE(rep.fileName, rep.title);
    // sha12 is the first 12 characters of the origin's digest.
    QCOMPARE(rep.sha12, std::string(12, 'a'));
    QCOMPARE(rep.version, std::string("1.0"));
    QCOMPARE(rep.runTime, std::string("2026-12-13T14:05:09+01:00"));

    // The header's first block holds exactly these five fields in this order; originInTheHeader
    // shows the digest field is dropped for an unsaved assay.
    const auto& head = section(rep, SectionHeader)->blocks[0].fields;
    const std::vector<std::pair<std::string, std::string>> wantHead = {
        {"Program", "Valorin 1.0"}, {"Date and time of the run", "2026-12-13T14:05:09+01:00"}, {"User", "qc-analyst"},
        {"Data file", "/lab/assays/worked-example.vld"}, {"SHA-256", std::string(64, 'a')}};
    QCOMPARE(head, wantHead);

    // The ANOVA's closing line.
    const auto& anovaBlocks = section(rep, SectionAnova)->blocks;
    // The closing line is the first line of the section's last block.
    QCOMPARE(anovaBlocks.back().lines.at(0),
             std::string("The validity decisions are those of the analysis run, shown in the next section."));

    // Validity and estimates: the window's very texts.
    const Table* v = firstTable(rep, SectionValidity);
    // The validity table holds three rows here, with the p texts and decisions as the window shows
    // them, to five decimals.
    QCOMPARE(v->rows.size(), std::size_t(3));
    QCOMPARE(v->rows[0], (std::vector<std::string>{"Significance of regression (p<0.05)", "0.00000", "passes"}));
    QCOMPARE(v->rows[1], (std::vector<std::string>{"Non-parallelism (p>0.05)", "0.35592", "passes"}));
    QCOMPARE(v->rows[2], (std::vector<std::string>{"Non-linearity (p>0.05)", "0.72904", "passes"}));
    const Table* e = firstTable(rep, SectionEstimates);
    QCOMPARE(e->header, (std::vector<std::string>{"Sample", "Potency", "% of Standard", "Lower Confidence Limit",
                                                  "Upper Confidence Limit", "\u00b1%"}));
    QCOMPARE(e->rows.size(), std::size_t(1));
    // The estimates row uses the window's texts, so the precision differs from the analysis of
    // variance's six significant digits.
    QCOMPARE(e->rows[0], (std::vector<std::string>{"Sample 1", "1.295", "129.534", "1.158", "1.456", "12.1"}));
    // With a significant regression the last block holds only the confidence-level line;
    // noFiellerLimits shows a second line being added.
    const auto& estLines = section(rep, SectionEstimates)->blocks.back().lines;
    QCOMPARE(estLines, (std::vector<std::string>{"Confidence level of the limits: 95 % (two-sided)."}));
    // The figure section refers to the figure.
    QCOMPARE(section(rep, SectionFigure)->blocks.at(0).kind, Block::Kind::Figure);
    QCOMPARE(rep.figure.title, std::string("Responses and fitted parallel lines"));
}

void TestReport::regionalSymbols()
{
    // A run and its report under "," as decimal and "." as grouping symbol.
    auto a = loadAndRun("randomised-blocks.vld");
    // The assay is moved out of the first run's Ran, leaving that one's pointer null, and
    // reanalysed so that the window texts use the regional symbols as well.
    Ran r;
    r.a = std::move(a->a);
    const DisplaySymbols de{",", "."};
    RunAnalysisSteps(*r.a, r.window, de, &r.details);
    const Report rep = reportOf(r, {}, de);
    const Table* t = firstTable(rep, SectionAnova);
    // "." groups the thousands and "," marks the decimal, with six significant digits: 1521.63...
    // becomes "1.521,63".
    QCOMPARE(t->rows[1][2], std::string("1.521,63")); // Regression 1521.63...
    QCOMPARE(t->rows[2][5], std::string("0,6899"));   // Non-parallelism p
    // The validity p is the window's very text, not reformatted by the report.
    QCOMPARE(firstTable(rep, SectionValidity)->rows[1][1], r.window.tests[1]->text);
    QCOMPARE(firstTable(rep, SectionEstimates)->rows[0][1], std::string("116,202"));
    // The weights with the regional decimal symbol.
    const Table* w = nullptr;
    // The loop does not break, so w ends on the last table of the Assay section, the weights
    // table.
    for (const Block& b : section(rep, SectionAssay)->blocks)
        if (b.kind == Block::Kind::Table)
            w = &b.table;
    QCOMPARE(w->rows[2], (std::vector<std::string>{"Sample 2", "1,25"}));
    // Responses as the editor shows them, with the regional decimal symbol.
    const Table* resp = firstTable(rep, SectionResponses);
    QCOMPARE(resp->rows[0][1], std::string("10,2"));
}

void TestReport::assayAndResponses()
{
    const auto r = loadAndRun("latin-square.vld");
    const Report rep = reportOf(*r);
    const Section* s = section(rep, SectionAssay);
    const auto& f = s->blocks[0].fields;
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Design", "Latin square"}, {"Transformation", "None"}, {"Samples", "1"},
        {"Replicas", "4 (a square of 4 rows and 4 columns)"}, {"Dilutions", "2"},
        {"Dilution factor", "2"}, {"Potency of the standard", "1"}};
    QCOMPARE(f, want);
    const auto& comment = s->blocks.back().lines;
    QCOMPARE(comment.size(), std::size_t(2));
    QCOMPARE(comment[0], std::string("Comment:"));
    QVERIFY(comment[1].starts_with("Latin square: one sample"));
    // The stored comment is padded to its fixed width; the report line must not carry that
    // padding.
    QVERIFY(!comment[1].ends_with(" ")); // the padding is not a part of it

    // The square as stored: 8 replica slots, dilutions down, dose means of
    // replicas 1..4.
    const Section* resp = section(rep, SectionResponses);
    std::vector<const Table*> tables;
    for (const Block& b : resp->blocks)
        if (b.kind == Block::Kind::Table)
            tables.push_back(&b.table);
    QCOMPARE(tables.size(), std::size_t(2));
    QCOMPARE(tables[0]->caption, std::string("Standard"));
    QCOMPARE(tables[1]->caption, std::string("Sample 1"));
    // Columns: the dilution label, the 8 stored replica slots of the 4 x 4 square, and the mean.
    QCOMPARE(tables[0]->header.size(), std::size_t(10)); // label, 8 replicas, mean
    QCOMPARE(tables[0]->header[8], std::string("Replica 8"));
    QCOMPARE(tables[0]->header[9], std::string("Mean"));
    QCOMPARE(tables[0]->rows.size(), std::size_t(2));
    QCOMPARE(tables[0]->rows[1][0], std::string("Dilution 2"));
    double sum = 0;
    for (int rr = 1; rr <= 4; ++rr) {
        QCOMPARE(tables[1]->rows[0][static_cast<std::size_t>(rr)],
                 QString::number(double(r->a->RawDat(1, rr, 1))).toStdString());
        sum += r->a->RawDat(1, rr, 1);
    }
    // The mean is taken over slots 1 to 4 only, not all 8, and formatted with FmtSig at default
    // symbols.
    QCOMPARE(tables[1]->rows[0][9], FmtSig(sum / 4, {}));

    // The angular transformation names its bounds and adds the transformed means.
    const auto ang = loadAndRun("angular-transformation.vld");
    const Report arep = reportOf(*ang);
    QCOMPARE(section(arep, SectionAssay)->blocks[0].fields[1],
             (std::pair<std::string, std::string>{"Transformation", "Angular transformation (minimum 0, maximum 100)"}));
    const Table* at = firstTable(arep, SectionResponses);
    QCOMPARE(at->header.back(), std::string("Transformed mean"));
    // Standard, dilution 1: 18, 22, 20; their angles' mean.
    const double want0 =
        (TransformDouble(18, 2, 0, 100) + TransformDouble(22, 2, 0, 100) + TransformDouble(20, 2, 0, 100)) / 3;
    QCOMPARE(at->rows[0].back(), FmtSig(want0, {}));
    // asin(sqrt(0.25)) = 30 degrees and asin(sqrt(0.5)) = 45 degrees, checking the degree scale
    // directly.
    QVERIFY(std::fabs(TransformDouble(25, 2, 0, 100) - 30) < 1e-11);
    QVERIFY(std::fabs(TransformDouble(50, 2, 0, 100) - 45) < 1e-11);
}

void TestReport::figureData()
{
    const auto r = loadAndRun("worked-example.vld");
    const Figure& fig = reportOf(*r).figure;
    QCOMPARE(fig.yTitle, std::string("Response"));
    QCOMPARE(fig.series.size(), std::size_t(2));
    const FigureSeries& st = fig.series[0];
    QCOMPARE(st.name, std::string("Standard"));
    const double l2 = std::log(2.0);
    // x is the natural log of the dose step, so each dilution is ln 2 further right, with two
    // responses at each dose.
    QCOMPARE(st.px, (std::vector<double>{0, 0, l2, l2, 2 * l2, 2 * l2}));
    QCOMPARE(st.py, (std::vector<double>{12, 13, 18, 19, 25, 24}));
    QCOMPARE(st.mx, (std::vector<double>{0, l2, 2 * l2}));
    // Dose means of the pairs above: (12 + 13) / 2 = 12.5, (18 + 19) / 2 = 18.5, (25 + 24) / 2 =
    // 24.5.
    QCOMPARE(st.my, (std::vector<double>{12.5, 18.5, 24.5}));
    // Common slope: contrasts 12 (standard) and 13 (sample) over 2 log steps.
    const double slope = (12.0 + 13.0) / 2 / (2 * l2);
    for (int s = 0; s < 2; ++s) {
        const FigureSeries& se = fig.series[static_cast<std::size_t>(s)];
        QVERIFY(se.hasLine);
        // The sample's mean response is (14.5 + 20.5 + 27.5) / 3, about 20.83.
        const double mean = s == 0 ? 18.5 : (14.5 + 20.5 + 27.5) / 3;
        QCOMPARE(se.lineX0, 0.0);
        QCOMPARE(se.lineX1, 2 * l2);
        QVERIFY(std::fabs((se.lineY1 - se.lineY0) / (2 * l2) - slope) < 1e-12);
        // The line's ends sit at 0 and 2 ln 2, symmetric about the mean x of ln 2, so the mean of
        // the end values must equal the mean response.
        QVERIFY(std::fabs((se.lineY0 + se.lineY1) / 2 - mean) < 1e-12); // through (mean x, mean y)
    }
    // Transformed responses name the axis so and are the double angles.
    const auto ang = loadAndRun("angular-transformation.vld");
    const Figure& af = reportOf(*ang).figure;
    QCOMPARE(af.yTitle, std::string("Transformed response"));
    // The sample's first point is its first response of 24 after the double angular
    // transformation, with the default bounds.
    QCOMPARE(af.series[1].py[0], TransformDouble(24, 2, 0, 100));
    // No slope (a dilution factor of 1): points, no lines.
    Responses y = TransformedResponses(*r->a);
    // A factor of 1 puts every dose at ln 1 = 0, so there is no slope to fit: series of points
    // only.
    const Figure flat = FigureData(y, 1.0);
    QCOMPARE(flat.series.size(), std::size_t(2));
    QVERIFY(!flat.series[0].hasLine && !flat.series[1].hasLine);
}

void TestReport::resultsText()
{
    const auto r = loadAndRun("worked-example.vld");
    // One tab-separated line per row, each ending in a newline: the validity table with its
    // header, then the estimates table with its header.
    QCOMPARE(ResultsText(reportOf(*r)),
             std::string("Test\tp\tResult\n"
                         "Significance of regression (p<0.05)\t0.00000\tpasses\n"
                         "Non-parallelism (p>0.05)\t0.35592\tpasses\n"
                         "Non-linearity (p>0.05)\t0.72904\tpasses\n"
                         "Sample\tPotency\t% of Standard\tLower Confidence Limit\tUpper Confidence Limit\t\u00b1%\n"
                         "Sample 1\t1.295\t129.534\t1.158\t1.456\t12.1\n"));
}

void TestReport::originInTheHeader_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("event");
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("changedLine");
    const QString path = "/home/u/assay 1.vld";
    // Never saved: the data file field reads "not saved", and no path or digest is set below.
    QTest::newRow("never saved") << int(FileOrigin::State::NotSaved) << 0 << "not saved" << "";
    QTest::newRow("as loaded") << int(FileOrigin::State::Unchanged) << 0 << path << "";
    QTest::newRow("changed since loaded")
        << int(FileOrigin::State::Changed) << int(FileOrigin::Event::Loaded) << path
        << "The assay has changed since it was loaded: its parameters, weights or responses differ from that file's.";
    QTest::newRow("changed since saved")
        << int(FileOrigin::State::Changed) << int(FileOrigin::Event::Saved) << path
        << "The assay has changed since it was saved: its parameters, weights or responses differ from that file's.";
}

void TestReport::originInTheHeader()
{
    QFETCH(int, state);
    QFETCH(int, event);
    QFETCH(QString, dataFile);
    QFETCH(QString, changedLine);
    const auto r = loadAndRun("worked-example.vld");
    FileOrigin o;
    o.state = static_cast<FileOrigin::State>(state);
    o.last = static_cast<FileOrigin::Event>(event);
    // Path and digest are set only for a saved origin; the digest's first 12 characters become
    // sha12.
    if (o.state != FileOrigin::State::NotSaved) {
        o.path = "/home/u/assay 1.vld";
        o.sha256 = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    }
    const Report rep = reportOf(*r, o);
    const Section* h = section(rep, SectionHeader);
    const auto& f = h->blocks[0].fields;
    // Field 3 is the data file: the path, or "not saved".
    QCOMPARE(QString::fromStdString(f[3].second), dataFile);
    const bool saved = o.state != FileOrigin::State::NotSaved;
    // The SHA-256 field is added only when there is a file, giving 5 fields instead of 4.
    QCOMPARE(f.size(), std::size_t(saved ? 5 : 4));
    QCOMPARE(rep.title, saved ? std::string("assay 1.vld") : std::string("Untitled assay"));
    QCOMPARE(rep.sha12, saved ? std::string("0123456789ab") : std::string());
    if (saved)
        QCOMPARE(f[4], (std::pair<std::string, std::string>{"SHA-256", o.sha256}));
    // Only the Changed state adds a second block, whose line names the last event, loaded or
    // saved.
    if (changedLine.isEmpty()) {
        QCOMPARE(h->blocks.size(), std::size_t(1));
    } else {
        QCOMPARE(h->blocks.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(h->blocks[1].lines.at(0)), changedLine);
    }
}

// FIPS 180-2 examples (one and two blocks) and the empty message.
void TestReport::sha256Vectors_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("digest");
    QTest::newRow("empty") << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << QByteArray("abc") << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                              << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
}

void TestReport::sha256Vectors()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, digest);
    const auto* p = reinterpret_cast<const std::uint8_t*>(message.constData());
    // The digest of the bytes in memory; an empty QByteArray gives a span of size 0.
    QCOMPARE(QString::fromStdString(Sha256Hex({p, static_cast<std::size_t>(message.size())})), digest);
    // The same bytes as a file.
    QTemporaryDir dir;
    const std::string path = dir.filePath("m.bin").toStdString();
    // The temporary ofstream is flushed and closed at the end of this statement, before
    // Sha256OfFile opens the file.
    std::ofstream(path, std::ios::binary).write(message.constData(), message.size());
    // value_or("") makes a failed hash compare as an empty text, so it fails the comparison
    // instead of throwing.
    QCOMPARE(QString::fromStdString(Sha256OfFile(path).value_or("")), digest);
}

void TestReport::sha256OfFiles()
{
    // One million "a" (FIPS 180-2): many read blocks.
    QTemporaryDir dir;
    const std::string big = dir.filePath("a.bin").toStdString();
    // One million bytes, written and closed in this statement, so the file is read in many blocks.
    std::ofstream(big, std::ios::binary) << std::string(1000000, 'a');
    QCOMPARE(QString::fromStdString(Sha256OfFile(big).value_or("")),
             QString("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"));
    // A data file: its bytes as Qt reads them hashed by Qt.
    QFile f(QString::fromStdString(Examples + "worked-example.vld"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A second, independent digest of the same bytes, from QCryptographicHash.
    QCOMPARE(QString::fromStdString(Sha256OfFile(Examples + "worked-example.vld").value_or("")),
             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    // What cannot be hashed says why.
    std::string why;
    // A missing file gives an empty optional, and the reason names the file.
    QVERIFY(!Sha256OfFile(dir.filePath("missing.vld").toStdString(), &why));
    QVERIFY2(QString::fromStdString(why).contains("missing.vld"), why.c_str());
    // A folder cannot be hashed either.
    QVERIFY(!Sha256OfFile(dir.path().toStdString(), &why));
}

void TestReport::storedFieldsDiffer_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("differs");
    // 0 nothing: loaded, restored into the window, captured and analysed.
    QTest::newRow("load, capture, run") << 0 << false;
    QTest::newRow("a count's kind only") << 1 << false;
    QTest::newRow("the comment") << 2 << false;
    QTest::newRow("a response") << 3 << true;
    QTest::newRow("a response beyond the counts") << 4 << true;
    QTest::newRow("a weight") << 5 << true;
    QTest::newRow("the dilution factor") << 6 << true;
    QTest::newRow("the transformation") << 7 << true;
    QTest::newRow("the design") << 8 << true;
    QTest::newRow("the replicas") << 9 << true;
    QTest::newRow("0 typed as -0") << 10 << true;
}

void TestReport::storedFieldsDiffer()
{
    QFETCH(int, change);
    QFETCH(bool, differs);
    AssayData a;
    StartAssay(a);
    QVERIFY(ReadVldFile(Examples + "randomised-blocks.vld", a));
    // The snapshot is taken right after reading, before the form round trip, so the changes below
    // are measured against the file's values.
    const StoredSnapshot snap = TakeSnapshot(a);
    QVERIFY(!StoredFieldsDiffer(a, snap));
    ParamForm form;
    ShowLoadedAssay(a, form);
    // The counts come back in a different numeric kind; row 0 expects this alone not to count as a
    // change.
    CaptureParams(form, a); // the counts come back as doubles
    switch (change) {
    // randomised-blocks.vld has 3 dilutions (9 treatments, Treatments df 8), so this changes only
    // the kind of DilN, not its value.
    case 1: a.DilN = TaggedNum::I16(3); break;
    // The comment is not among the compared fields.
    case 2: a.CommText = FixText(U"another comment", CommWidth); break;
    case 3: a.RawDat(1, 2, 3) = 27.5f; break;
    // Slots outside the assay's counts are compared too, so the whole stored array is covered.
    case 4: a.RawDat(31, 32, 32) = 1.0f; break;
    case 5: a.SmpWeight(2) = 1.0f; break;
    case 6: a.DilFactor = TaggedNum::F64(3); break;
    case 7: a.LinMode = 3; break;
    case 8: a.AssayDes = TaggedNum::I16(1); break;
    // The file has 4 replicas (Blocks df 3, Total df 35 over 36 responses), so 3 is a new value.
    case 9: a.RepN = TaggedNum::F64(3); break;
    // Replica slot 5 of a 4-replica assay holds 0 as read. -0.0f compares equal to 0.0f as a
    // float, so the expected difference means the comparison goes beyond float equality.
    case 10: a.RawDat(0, 5, 1) = -0.0f; break;
    default: break;
    }
    QCOMPARE(StoredFieldsDiffer(a, snap), differs);
    if (change == 0) // and the run leaves the stored fields alone
        QCOMPARE(StoredFieldsDiffer(*loadAndRun("randomised-blocks.vld")->a, snap), false);
}

void TestReport::numberTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QString>("comma");
    QTest::addColumn<QString>("p");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("0") << 0.0 << "0" << "0" << "1.0000";
    // Integer parts longer than six digits are kept whole and rounded: 1234567.891 gives
    // 1,234,568.
    QTest::newRow("integer part") << 1234567.891 << "1,234,568" << "1.234.568" << "";
    // Six significant digits: 3139.3176... gives 3,139.32, or 3.139,32 with the regional symbols.
    QTest::newRow("six digits") << 3139.3176829634904 << "3,139.32" << "3.139,32" << "";
    QTest::newRow("small") << 0.0967166357907479 << "0.0967166" << "0,0967166" << "0.9033";
    QTest::newRow("negative") << -0.5 << "-0.500000" << "-0,500000" << "";
    // Below 1E-04 the text switches to an exponent with six significant digits: 1.2345678e-7 gives
    // 1.23457E-07.
    QTest::newRow("exponent below 1E-04") << 1.2345678e-7 << "1.23457E-07" << "1,23457E-07" << "< 0.0001";
    QTest::newRow("exponent from 1E+15") << 2.5e15 << "2.50000E+15" << "2,50000E+15" << "";
    QTest::newRow("not a number") << std::nan("") << "not finite" << "not finite" << "not finite";
    QTest::newRow("infinite") << inf << "infinite" << "infinite" << "";
    QTest::newRow("minus infinite") << -inf << "minus infinite" << "minus infinite" << "";
    QTest::newRow("p just below 0.0001") << 0.0000999 << "9.99000E-05" << "9,99000E-05" << "< 0.0001";
    // 0.0001 itself stays in plain notation, and its p text is 0.0001, not "< 0.0001".
    QTest::newRow("p 0.0001") << 0.0001 << "0.000100000" << "0,000100000" << "0.0001";
}

void TestReport::numberTexts()
{
    QFETCH(double, value);
    QFETCH(QString, point);
    QFETCH(QString, comma);
    QFETCH(QString, p);
    QCOMPARE(QString::fromStdString(FmtSig(value, {".", ","})), point);
    QCOMPARE(QString::fromStdString(FmtSig(value, {",", "."})), comma);
    if (!p.isEmpty()) {
        // Most values are used as p directly; 0 is turned into p = 1 ("1.0000"), and 0.0967...
        // into 1 - 0.0967... = 0.9033, to reach a p away from the small end.
        const double prob = value == 0.0 ? 1.0 : value == 0.0967166357907479 ? 1 - value : value;
        QCOMPARE(QString::fromStdString(FmtP(prob, {".", ","})), p);
    }
}

// Responses whose replicas agree exactly: the run's 32-bit sums leave a
// residual variance of about 5E-05 and complete; in double the residual is
// exactly 0, so every F ratio is infinite. The report says so in words.
void TestReport::figuresThatAreNotFinite()
{
    auto a = NewAssay(1, 3, 3);
    // Every replica at a dilution gets the same value, so in exact arithmetic there is no residual
    // variation.
    const float st[3] = {21.0f, 21.4f, 44.2f}, sm[3] = {26.8f, 25.8f, 32.4f};
    for (int r = 1; r <= 3; ++r)
        for (int j = 1; j <= 3; ++j) {
            a->RawDat(0, r, j) = st[j - 1];
            a->RawDat(1, r, j) = sm[j - 1];
        }
    const auto r = ranAssay(std::move(a));
    QCOMPARE(r->failure, 0);
    // The run's 32-bit sums still leave a nonzero residual variance, so the run completes.
    QVERIFY(r->a->ResVar.value() != 0);
    const Report rep = reportOf(*r);
    // In double the residual sum of squares is exactly 0, so every F ratio divides by 0.
    QCOMPARE(row(rep.anova, "Residual error")->ss, 0.0);
    QVERIFY(std::isinf(*row(rep.anova, "Regression")->f));
    const Table* t = firstTable(rep, SectionAnova);
    // Regression F is shown as "infinite" and its p as "< 0.0001".
    QCOMPARE(t->rows[1][4], std::string("infinite"));
    QCOMPARE(t->rows[1][5], std::string("< 0.0001"));
    for (const QString& s : allTexts(rep)) {
        // No text may show "nan" in any case, nor "inf" as a whole word.
        QVERIFY2(!s.contains("nan", Qt::CaseInsensitive) && !s.contains(QRegularExpression("\\binf\\b")),
                 qPrintable(s));
    }
    // An ANOVA row 0 / 0 names itself too.
    Responses y = TransformedResponses(*r->a);
    for (int s = 0; s < 2; ++s) // both preparations identical: no preparations' SS at all
        for (int rr = 1; rr <= 3; ++rr)
            for (int j = 1; j <= 3; ++j)
                y.y[static_cast<std::size_t>((s * y.slotCount + rr - 1) * y.d + j - 1)] = st[j - 1];
    const auto rows = AnovaTable(y);
    // With identical preparations and a zero residual, the Preparations F is 0 / 0, and its p is
    // NaN as well.
    QVERIFY(std::isnan(*rows[0].f));
    QVERIFY(std::isnan(*rows[0].p));
    QCOMPARE(FmtSig(*rows[0].f, {}), std::string("not finite"));
    // A window cell that is not finite is named as well.
    Ran odd;
    odd.a = std::move(r->a);
    // The window is copied, and one cell's value and text are set to infinity and "inf".
    odd.window = r->window;
    odd.window.cells[0][1]->value = std::numeric_limits<double>::infinity();
    odd.window.cells[0][1]->text = "inf";
    // The report does not copy "inf" but names the value "infinite", unlike finite cells, whose
    // window text it copies.
    QCOMPARE(firstTable(reportOf(odd), SectionEstimates)->rows[0][1], std::string("infinite"));
}

// A flat dose-response: the regression is not significant (CFactor < 0),
// the run completes, and the report marks every sample's limits.
void TestReport::noFiellerLimits()
{
    auto a = NewAssay(1, 2, 3);
    SetResponses(*a, 0, 2, {12, 14, 13, 14, 10, 10});
    SetResponses(*a, 1, 2, {11, 14, 10, 11, 10, 11});
    const auto r = ranAssay(std::move(a));
    QCOMPARE(r->failure, 0);
    // A negative CFactor goes with the regression not being significant, and the window's first
    // test fails.
    QVERIFY(r->a->CFactor.value() < 0);
    QVERIFY(r->window.tests[0]->fails);
    const Report rep = reportOf(*r);
    QCOMPARE(firstTable(rep, SectionValidity)->rows[0][2], std::string("fails"));
    const Table* e = firstTable(rep, SectionEstimates);
    // Potency and % of Standard still come from the window's texts; only the limits and ±% are
    // replaced.
    QCOMPARE(e->rows[0][1], r->window.cells[0][1]->text); // potency as the window shows it
    QCOMPARE(e->rows[0][2], r->window.cells[0][2]->text);
    // Columns 3 to 5 are the lower limit, the upper limit and ±%.
    for (std::size_t c = 3; c <= 5; ++c)
        QCOMPARE(e->rows[0][c], std::string("not defined"));
    const auto& lines = section(rep, SectionEstimates)->blocks.back().lines;
    // The confidence-level line comes first and the "not defined" explanation second.
    QCOMPARE(lines.size(), std::size_t(2));
    QCOMPARE(lines[1], std::string("The regression is not significant, so Fieller's confidence limits do not exist: "
                                   "the limits and \u00b1% of every sample are marked \"not defined\"."));
}

// QTEST_GUILESS_MAIN builds the test on a QCoreApplication, without a GUI application: building
// the report model needs no widgets.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
