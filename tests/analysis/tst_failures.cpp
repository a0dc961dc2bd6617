// One whole run per failure: the code it ends with, the step it ends at, and
// what stays written: every record result of the earlier steps carries its
// new value, the results of the later steps keep what they held, and the
// results window has exactly the calls made before the failure.
#include <QtTest>

#include <functional>

#include "analysis/AnalysisRun.h"
#include "analysis/support/Assays.h"
#include "analysis/support/RecordingSink.h"
#include "assay/Failure.h"

using namespace valorin;

namespace {

constexpr double Mark = -999.0; // what every result held before the run

void MarkResults(AssayData& a)
{
    const TaggedNum m = TaggedNum::F64(Mark);
    const float mf = static_cast<float>(Mark);
    a.DoseMean.fill(mf);
    a.PrepMean.fill(mf);
    a.PrepDiff.fill(mf);
    a.LinContr.fill(mf);
    a.RepTotal.fill(mf);
    a.LogPot.fill(m);
    a.VarTerm.fill(m);
    a.HalfWidth.fill(mf);
    a.SSPrep = mf;
    for (TaggedNum* f : {&a.CorrTerm, &a.SSTot, &a.SSTreat, &a.SSBlock, &a.SSReg, &a.SSNonPar, &a.SSLin,
                         &a.ResVar, &a.TQuant, &a.CFactor})
        *f = m;
}

// One result field of each step, by the step that writes it.
struct StepField {
    int step;
    const char* name;
    std::function<double(const AssayData&)> get;
};
const StepField Fields[] = {
    {5, "DoseMean", [](const AssayData& a) { return a.DoseMean(0, 1); }},
    {6, "SSReg", [](const AssayData& a) { return a.SSReg.value(); }},
    {7, "CorrTerm", [](const AssayData& a) { return a.CorrTerm.value(); }},
    {7, "SSTreat", [](const AssayData& a) { return a.SSTreat.value(); }},
    {8, "RepTotal", [](const AssayData& a) { return a.RepTotal(1); }},
    {8, "SSBlock", [](const AssayData& a) { return a.SSBlock.value(); }},
    {9, "ResVar", [](const AssayData& a) { return a.ResVar.value(); }},
    {10, "TQuant", [](const AssayData& a) { return a.TQuant.value(); }},
    {11, "SSNonPar", [](const AssayData& a) { return a.SSNonPar.value(); }},
    {12, "LogPot", [](const AssayData& a) { return a.LogPot(1).value(); }},
    {12, "HalfWidth", [](const AssayData& a) { return a.HalfWidth(1); }},
};

// Three samples with distinct potencies and slopes, two replicas, three
// dilutions: an assay that runs to the end.
std::unique_ptr<AssayData> ThreeSamples()
{
    auto a = NewAssay(3, 2, 3);
    for (int s = 0; s <= 3; ++s)
        for (int r = 1; r <= 2; ++r)
            for (int j = 1; j <= 3; ++j)
                a->RawDat(s, r, j) =
                    static_cast<float>(10 * j + 2 * s + 0.4 * s * j + (r == 1 ? 0.5 : -0.5) * (j + s % 2));
    return a;
}

std::unique_ptr<AssayData> Build(const QString& kase)
{
    if (kase == "ln of an empty cell") {
        auto a = WorkedExample();
        a->LinMode = 3;
        a->RawDat(1, 2, 3) = 0;
        return a;
    }
    if (kase == "Latin square of 27 treatments")
        return NewAssay(2, 0, 9, 3);
    if (kase == "sample minus standard beyond the float range") {
        auto a = NewAssay(1, 2, 3);
        for (int r = 1; r <= 2; ++r)
            for (int j = 1; j <= 3; ++j) {
                a->RawDat(0, r, j) = -3e38f;
                a->RawDat(1, r, j) = 3e38f;
            }
        return a;
    }
    if (kase == "one dilution") {
        auto a = NewAssay(1, 2, 1);
        SetResponses(*a, 0, 2, {12, 13});
        SetResponses(*a, 1, 2, {14, 16});
        return a;
    }
    if (kase == "one replica, completely randomised") {
        auto a = NewAssay(1, 1, 3);
        SetResponses(*a, 0, 1, {12, 18, 25});
        SetResponses(*a, 1, 1, {14, 21, 27});
        return a;
    }
    auto a = kase.startsWith("three samples") ? ThreeSamples() : WorkedExample();
    if (kase == "dilution factor 0")
        a->DilFactor = TaggedNum::F64(0);
    else if (kase == "dilution factor 1")
        a->DilFactor = TaggedNum::F64(1);
    else if (kase == "sample equal to the standard")
        SetResponses(*a, 1, 2, {12, 18, 25, 13, 19, 24});
    else if (kase == "three samples, weight 0 for sample 2")
        a->SmpWeight(2) = 0;
    else if (kase == "three samples, weights 0 for the standard and sample 1")
        a->SmpWeight(0) = a->SmpWeight(1) = 0;
    else if (kase == "potency of the standard 1.5e308")
        a->StdPot = TaggedNum::F64(1.5e308);
    return a;
}

QStringList Column(int s)
{
    QStringList l;
    for (int row = 0; row <= 5; ++row)
        l << QString("cell %1 %2").arg(s).arg(row);
    return l;
}

// The sink's log without the tests' texts ("test 0 0.00000 red" -> "test 0").
QStringList Calls(const RecordingSink& sink)
{
    QStringList l;
    for (const std::string& e : sink.log) {
        const QString q = QString::fromStdString(e);
        l << (q.startsWith("test") ? q.left(6) : q);
    }
    return l;
}

} // namespace

class TestFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void failures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("calls");
        const QStringList tests3 = {"layout 4", "test 0", "test 1", "nonlin 1", "test 2"};
        // clang-format off
        QTest::newRow("ln of an empty cell")                           << 5  << 4  << QStringList{};
        QTest::newRow("Latin square of 27 treatments")                 << 9  << 4  << QStringList{};
        QTest::newRow("sample minus standard beyond the float range")  << 6  << 5  << QStringList{};
        QTest::newRow("one dilution")                                  << 6  << 6  << QStringList{};
        QTest::newRow("one replica, completely randomised")            << 6  << 9  << QStringList{};
        QTest::newRow("dilution factor 0")                             << 5  << 12 << QStringList{};
        QTest::newRow("dilution factor 1")                             << 11 << 12 << QStringList{};
        QTest::newRow("sample equal to the standard")                  << 6  << 12 << QStringList{};
        QTest::newRow("three samples, weight 0 for sample 2")          << 11 << 15 << tests3 + Column(1);
        QTest::newRow("three samples, weights 0 for the standard and sample 1") << 6 << 15 << tests3;
        QTest::newRow("potency of the standard 1.5e308")                 << 6  << 15
            << QStringList{"layout 2", "test 0", "test 1", "nonlin 1", "test 2", "cell 1 0"};
        // clang-format on
    }
    /*! Each failure ends the run with its code at its step; earlier results
        stay written, later ones untouched, the window not shown. */
    void failures()
    {
        QFETCH(int, code);
        QFETCH(int, step);
        QFETCH(QStringList, calls);
        auto a = Build(QTest::currentDataTag());
        MarkResults(*a);
        RecordingSink sink;
        try {
            RunAnalysisSteps(*a, sink, {});
            QFAIL("no failure");
        } catch (const Failure& f) {
            QCOMPARE(f.code, code);
        }
        for (const StepField& f : Fields) {
            if (f.step == step)
                continue; // the failing step may have written part of its results
            QVERIFY2((f.get(*a) != Mark) == (f.step < step), f.name);
        }
        QCOMPARE(Calls(sink), calls);
        QVERIFY(!sink.shown);
    }

    /*! Within the failing step: the column of sample 1 keeps its figures while
        column 2 is not touched at all, header included, because WtRatio is
        formed before anything of a column is written. */
    void weightZeroLeavesLaterColumns()
    {
        auto a = Build("three samples, weight 0 for sample 2");
        RecordingSink sink;
        sink.cells[{2, 0}] = "Sample  2 earlier";
        QVERIFY_THROWS_EXCEPTION(Failure, RunAnalysisSteps(*a, sink, {}));
        QCOMPARE(sink.cell(1, 0), std::string("Sample 1"));
        QVERIFY(!sink.cell(1, 5).empty());
        QCOMPARE(sink.cell(2, 0), std::string("Sample  2 earlier"));
        QVERIFY(sink.cell(3, 0).empty());
    }

    /*! Responses whose sums leave the float range go on in double: the dose
        mean of 3e38 and 3e38 is 3e38, and the step after them is reached. */
    void sumsBeyondTheFloatRange()
    {
        auto a = Build("sample minus standard beyond the float range");
        QVERIFY_THROWS_EXCEPTION(Failure, RunAnalysisSteps(*a, *std::make_unique<RecordingSink>(), {}));
        QCOMPARE(a->DoseMean(1, 2), 3e38f);
        QCOMPARE(a->PrepMean(1), 3e38f);
        QCOMPARE(a->PrepMean(0), -3e38f);
    }

    /*! A standard's weight of 0 alone is no failure: every potency, per-cent
        figure and limit is 0, the half-width in per cent stays. */
    void standardWeightZero()
    {
        auto a = WorkedExample();
        a->SmpWeight(0) = 0;
        RecordingSink sink;
        RunAnalysisSteps(*a, sink, {});
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(sink.cell(1, row), std::string("0.0"));
        QCOMPARE(sink.cell(1, 5), std::string("12.1"));
        QVERIFY(sink.shown);
    }

    /*! Doubling the standard's weight doubles potency and limits and leaves
        the half-width in per cent unchanged. */
    void standardWeightDoubled()
    {
        auto one = WorkedExample();
        auto two = WorkedExample();
        two->SmpWeight(0) = 2;
        RecordingSink s1, s2;
        RunAnalysisSteps(*one, s1, {});
        RunAnalysisSteps(*two, s2, {});
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(s2.values.at({1, row}), 2 * s1.values.at({1, row}));
        QCOMPARE(s2.values.at({1, 5}), s1.values.at({1, 5}));
    }
};

QTEST_GUILESS_MAIN(TestFailures)
#include "tst_failures.moc"
