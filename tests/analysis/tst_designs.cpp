// The designs and the validity tests through whole runs: residual degrees of
// freedom and block sums of squares per design, the Latin-square halves, the
// 16-bit dilution count's 32-bit contrasts, the non-parallelism cases and the
// strict comparisons with 0.05.
#include <QtTest>

#include "analysis/AnalysisRun.h"
#include "analysis/Anova.h"
#include "analysis/Means.h"
#include "analysis/Transform.h"
#include "analysis/Validity.h"
#include "analysis/support/Assays.h"
#include "analysis/support/RecordingSink.h"
#include "assay/Failure.h"

using namespace valorin;

namespace {

QString Printed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// One sample and two dilutions as a 4 x 4 Latin square: treatment t = (s, j)
// with t = 2s + j - 1 stands in row r, column c where t = (r + c) mod 4.
constexpr int TreatmentAt(int r, int c) { return (r + c) % 4; }
float LatinResponse(int r, int c)
{
    const int t = TreatmentAt(r, c);
    return static_cast<float>(10 + 5 * (t % 2 + 1) + 2 * (t / 2) + r + 3 * c + ((r * c * 7) % 5) * 0.5);
}

// The record's layout: slots 1..4 hold each treatment's responses by rows,
// slots 5..8 by columns (or 0 when the second half is left empty).
std::unique_ptr<AssayData> LatinSquare(bool secondHalf)
{
    auto a = NewAssay(1, 0, 2, 3);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int t = TreatmentAt(r, c);
            const int s = t / 2, j = t % 2 + 1;
            a->RawDat(s, r + 1, j) = LatinResponse(r, c);
            a->RawDat(s, 4 + c + 1, j) = secondHalf ? LatinResponse(r, c) : 0.0f;
        }
    return a;
}

// Rows and columns sums of squares worked on the square itself, from the
// deviations of the row and column means from the grand mean.
void LatinSquareSS(double& rows, double& cols)
{
    double grand = 0, rowT[4] = {}, colT[4] = {};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            rowT[r] += LatinResponse(r, c);
            colT[c] += LatinResponse(r, c);
            grand += LatinResponse(r, c);
        }
    rows = cols = 0;
    for (int i = 0; i < 4; ++i) {
        rows += 4 * (rowT[i] / 4 - grand / 16) * (rowT[i] / 4 - grand / 16);
        cols += 4 * (colT[i] / 4 - grand / 16) * (colT[i] / 4 - grand / 16);
    }
}

} // namespace

class TestDesigns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    /*! ResDf for each design and count. */
    void residualDf_data()
    {
        QTest::addColumn<int>("smpN");
        QTest::addColumn<int>("repN");
        QTest::addColumn<int>("dilN");
        QTest::addColumn<int>("design");
        QTest::addColumn<double>("resDf");
        // clang-format off
        QTest::newRow("completely randomised 1,2,3") << 1 << 2 << 3 << 1 << 6.0;
        QTest::newRow("randomised blocks 1,2,3")     << 1 << 2 << 3 << 2 << 5.0;
        QTest::newRow("cross-over 1,2,3")            << 1 << 2 << 3 << 4 << 5.0;
        QTest::newRow("Latin square 1,-,2: k = 4")   << 1 << 0 << 2 << 3 << 6.0;
        QTest::newRow("Latin square 3,-,4: k = 16")  << 3 << 0 << 4 << 3 << 210.0;
        QTest::newRow("largest: 31,32,32")           << 31 << 32 << 32 << 1 << 31744.0;
        QTest::newRow("blocks 31,32,32")             << 31 << 32 << 32 << 2 << 31713.0;
        // clang-format on
    }
    void residualDf()
    {
        QFETCH(int, smpN);
        QFETCH(int, repN);
        QFETCH(int, dilN);
        QFETCH(int, design);
        QFETCH(double, resDf);
        QCOMPARE(ResidualDf(ShapeOf(*NewAssay(smpN, repN, dilN, design))), resDf);
    }

    /*! The worked example's layout as randomised blocks: the replica totals
        117 and 119 give SSBlock = 1/3, and ResVar = (3 - 1/3) / 5. */
    void randomisedBlocks()
    {
        auto a = WorkedExample();
        a->AssayDes = TaggedNum::I16(2);
        RecordingSink sink;
        RunAnalysisSteps(*a, sink, {});
        QCOMPARE(a->RepTotal(1), 117.0f);
        QCOMPARE(a->RepTotal(2), 119.0f);
        QCOMPARE(Printed(a->SSBlock.value(), 7), QString("0.3333333"));
        QCOMPARE(Printed(a->ResVar.value(), 7), QString("0.5333333"));
        QVERIFY(sink.shown);
    }

    /*! A cross-over assay is analysed exactly like randomised blocks. */
    void crossOverIsBlocks()
    {
        auto blocks = WorkedExample();
        blocks->AssayDes = TaggedNum::I16(2);
        auto cross = WorkedExample();
        cross->AssayDes = TaggedNum::I16(4);
        RecordingSink sb, sc;
        RunAnalysisSteps(*blocks, sb, {});
        RunAnalysisSteps(*cross, sc, {});
        QCOMPARE(sc.log, sb.log);
        QCOMPARE(sc.cells, sb.cells);
        for (auto f : {&AssayData::SSBlock, &AssayData::ResVar, &AssayData::CFactor, &AssayData::TQuant})
            QVERIFY(((*cross).*f).same((*blocks).*f));
        QCOMPARE(Bits(cross->HalfWidth(1)), Bits(blocks->HalfWidth(1)));
    }

    /*! Latin square, one sample, two dilutions: k = 4, eight slots, ResDf 6;
        slots 1..4 total the rows and 5..8 the columns; SSBlock is the rows'
        plus the columns' sum of squares. */
    void latinSquare()
    {
        auto a = LatinSquare(true);
        RecordingSink sink;
        RunAnalysisSteps(*a, sink, {});
        QCOMPARE(ResidualDf(ShapeOf(*a)), 6.0);
        for (int i = 0; i < 4; ++i) {
            float row = 0, col = 0;
            for (int k = 0; k < 4; ++k) {
                row += LatinResponse(i, k);
                col += LatinResponse(k, i);
            }
            QCOMPARE(a->RepTotal(i + 1), row);
            QCOMPARE(a->RepTotal(4 + i + 1), col);
        }
        double rows, cols;
        LatinSquareSS(rows, cols);
        QCOMPARE(Printed(a->SSBlock.value(), 6), Printed(rows + cols, 6));
        QVERIFY(sink.shown);
        QCOMPARE(sink.nonLinVisible, 0); // two dilutions
    }

    /*! A Latin square whose second half is empty: the means, CorrTerm, SSTot and
        SSTreat are unchanged, the column totals are 0, and SSBlock becomes the
        rows' sum of squares minus CorrTerm. No failure. */
    void latinSecondHalfEmpty()
    {
        auto full = LatinSquare(true);
        auto half = LatinSquare(false);
        RecordingSink sf, sh;
        RunAnalysisSteps(*full, sf, {});
        RunAnalysisSteps(*half, sh, {});
        for (int s = 0; s <= 1; ++s)
            for (int j = 1; j <= 2; ++j)
                QCOMPARE(Bits(half->DoseMean(s, j)), Bits(full->DoseMean(s, j)));
        QVERIFY(half->CorrTerm.same(full->CorrTerm));
        QVERIFY(half->SSTot.same(full->SSTot));
        QVERIFY(half->SSTreat.same(full->SSTreat));
        for (int i = 5; i <= 8; ++i)
            QCOMPARE(half->RepTotal(i), 0.0f);
        double rows, cols;
        LatinSquareSS(rows, cols);
        QCOMPARE(Printed(half->SSBlock.value(), 6), Printed(rows - half->CorrTerm.value(), 6));
        QVERIFY(sh.shown);
    }

    /*! DilN held as a 16-bit integer forms the contrast's products and sum as
        32-bit values; a double DilN forms them in double. These dose means
        give different contrasts (from an independent model: 62.941063 in
        double, 62.941048 in 32-bit). */
    void sixteenBitDilutionCount()
    {
        const float y[] = {13.436424255371094f, 84.74337005615234f, 76.3774642944336f};
        auto run = [&](TaggedNum dilN) {
            auto a = NewAssay(1, 1, 3);
            a->DilN = dilN;
            for (int s = 0; s <= 1; ++s)
                for (int j = 1; j <= 3; ++j)
                    a->RawDat(s, 1, j) = y[j - 1];
            const RunShape sh = ShapeOf(*a);
            TransformResponses(*a, sh);
            DoseMeans(*a, sh);
            PrepMeans(*a, sh);
            LinContrasts(*a, sh);
            return a->LinContr(1);
        };
        QCOMPARE(Bits(run(TaggedNum::F64(3))), Bits(62.941062927246094f));
        QCOMPARE(Bits(run(TaggedNum::I16(3))), Bits(62.94104766845703f));
    }

    /*! Two dilutions: SSNonPar is exactly 0, the non-parallelism box reads
        1.00000, regression 0.00056; the non-linearity box and caption are
        hidden and SSLin is not formed. */
    void twoDilutionsParallel()
    {
        auto a = NewAssay(1, 2, 2);
        SetResponses(*a, 0, 2, {9, 19, 11, 21});
        SetResponses(*a, 1, 2, {14, 24, 16, 26});
        a->SSLin = TaggedNum::F64(-5.5);
        RecordingSink sink;
        RunAnalysisSteps(*a, sink, {});
        QCOMPARE(a->SSNonPar.value(), 0.0);
        QCOMPARE(sink.test(ValidityTest::Regression).text, std::string("0.00056"));
        QVERIFY(!sink.test(ValidityTest::Regression).fails);
        QCOMPARE(sink.test(ValidityTest::NonParallelism).text, std::string("1.00000"));
        QVERIFY(!sink.test(ValidityTest::NonParallelism).fails);
        QVERIFY(!sink.test(ValidityTest::NonLinearity).written);
        QCOMPARE(sink.nonLinVisible, 0);
        QVERIFY(a->SSLin.same(TaggedNum::F64(-5.5)));
    }

    /*! Exactly parallel data with two samples (an even number): F = 0 with an
        even numerator is a division by zero in FProb, code 11, after the
        regression box was written. */
    void parallelEvenSamplesFail()
    {
        auto a = NewAssay(2, 2, 3);
        SetResponses(*a, 0, 2, {9, 19, 29, 11, 21, 31});
        SetResponses(*a, 1, 2, {14, 24, 34, 16, 26, 36});
        SetResponses(*a, 2, 2, {4, 14, 24, 6, 16, 26});
        RecordingSink sink;
        try {
            RunAnalysisSteps(*a, sink, {});
            QFAIL("no failure");
        } catch (const Failure& f) {
            QCOMPARE(f.code, 11);
        }
        for (int s = 0; s <= 2; ++s)
            QCOMPARE(a->LinContr(s), 20.0f);
        QCOMPARE(a->SSNonPar.value(), 0.0);
        QCOMPARE(sink.log, (std::vector<std::string>{"layout 3", "test 0 0.00000"}));
        QVERIFY(!sink.shown);
    }

    /*! The numerator degrees of freedom of the non-linearity test: (d - 2) x h. */
    void nonLinearityDf_data()
    {
        QTest::addColumn<int>("smpN");
        QTest::addColumn<int>("dilN");
        QTest::addColumn<int>("df1");
        QTest::newRow("one sample, three dilutions") << 1 << 3 << 2;
        QTest::newRow("two samples, four dilutions") << 2 << 4 << 6;
    }
    void nonLinearityDf()
    {
        QFETCH(int, smpN);
        QFETCH(int, dilN);
        QFETCH(int, df1);
        auto a = NewAssay(smpN, 2, dilN);
        for (int s = 0; s <= smpN; ++s)
            for (int r = 1; r <= 2; ++r)
                for (int j = 1; j <= dilN; ++j)
                    a->RawDat(s, r, j) =
                        static_cast<float>(10 * j + s + 0.7 * s * j + (r == 1 ? 0.5 * j * j : -0.25 * s - 0.1 * j));
        RecordingSink sink;
        RunDetails det;
        RunAnalysisSteps(*a, sink, {}, &det);
        QVERIFY(det.tests[2].made);
        QCOMPARE(det.tests[2].df1, df1);
        QCOMPARE(det.tests[1].df1, smpN);
        QCOMPARE(det.tests[0].df1, 1);
        QCOMPARE(sink.nonLinVisible, 1);
    }

    /*! p is compared with the double 0.05 as its exact value, strictly: the
        float nearest 0.05 lies above it. */
    void strictComparisons_data()
    {
        QTest::addColumn<float>("p");
        QTest::addColumn<bool>("regressionFails");
        QTest::addColumn<bool>("departureFails");
        // clang-format off
        QTest::newRow("0.0500001")              << 0.0500001f << true  << false;
        QTest::newRow("the float nearest 0.05") << 0.05f      << true  << false;
        QTest::newRow("0.049996, shown 0.05000") << 0.049996f << false << true;
        QTest::newRow("0.00056")                << 0.00056f   << false << true;
        QTest::newRow("1")                      << 1.0f       << true  << false;
        // clang-format on
    }
    void strictComparisons()
    {
        QFETCH(float, p);
        QFETCH(bool, regressionFails);
        QFETCH(bool, departureFails);
        QCOMPARE(RegressionFails(p), regressionFails);
        QCOMPARE(DepartureFails(p), departureFails);
    }
};

QTEST_GUILESS_MAIN(TestDesigns)
#include "tst_designs.moc"
