// The worked example end to end: one sample, two replicas, three dilutions,
// completely randomised, no transformation, dilution factor 2, potency of the
// standard 1, both weights 1. Every figure is compared as printed, and
// exactly with the values of an independent model of the formulas
// (reference/worked_example.py): 32-bit values bit for bit, doubles to the
// last bit.
#include <QtTest>

#include <bit>
#include <cfloat>
#include <cmath>

#include "analysis/support/Assays.h"
#include "analysis/support/RecordingSink.h"
#include "analysis/AnalysisRun.h"
#include "analysis/Anova.h"
#include "analysis/Potency.h"
#include "analysis/RunShape.h"

using namespace valorin;

namespace {
// v written with as many decimals as the printed figure has.
QString AsPrinted(double v, const char* printed)
{
    const QString p(printed);
    const qsizetype point = p.indexOf('.');
    return QString::number(v, 'f', point < 0 ? 0 : int(p.size() - point - 1));
}

// A 32-bit value: its printed digits and its bits.
#define CHECK_F32(actual, printed, bits)                              \
    do {                                                               \
        const float v_ = (actual);                                     \
        QCOMPARE(AsPrinted(v_, printed), QString(printed));                           \
        QCOMPARE(Bits(v_), quint32(bits));                             \
    } while (0)

// A double: its printed digits and its exact value.
#define CHECK_F64(actual, printed, exact)                                            \
    do {                                                                              \
        const double v_ = (actual);                                                   \
        QCOMPARE(AsPrinted(v_, printed), QString(printed));                                          \
        QCOMPARE(std::bit_cast<quint64>(v_), std::bit_cast<quint64>(double(exact)));  \
    } while (0)
} // namespace

class TestWorkedExample : public QObject {
    Q_OBJECT

    std::unique_ptr<AssayData> a;
    RecordingSink sink;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(FLT_EVAL_METHOD, 0); // floats really round as 32-bit values
        a = WorkedExample();
        RunAnalysisSteps(*a, sink, DisplaySymbols{});
    }

    /*! The means and contrasts; the sample's PrepMean is the 32-bit 20.833334 and
        its LinContr 12.999996, not 13. */
    void meansAndContrasts()
    {
        QCOMPARE(Bits(a->DoseMean(0, 1)), Bits(12.5f));
        QCOMPARE(Bits(a->DoseMean(1, 3)), Bits(27.5f));
        QCOMPARE(Bits(a->PrepMean(0)), Bits(18.5f));
        CHECK_F32(a->PrepMean(1), "20.833334", 0x41a6aaab);
        QCOMPARE(Bits(a->LinContr(0)), Bits(12.0f));
        CHECK_F32(a->LinContr(1), "12.999996", 0x414ffffc);
        CHECK_F32(a->PrepDiff(1), "2.333333", 0x40155555);
    }

    /*! The analysis of variance as printed. */
    void analysisOfVariance()
    {
        CHECK_F64(a->CorrTerm.value(), "4641.333", 4641.333333333333);
        CHECK_F64(a->SSTot.value(), "332.6667", 332.66666666666697);
        CHECK_F64(a->SSTreat.value(), "329.6667", 329.66666666666697);
        CHECK_F32(a->SSPrep, "16.33349", 0x4182aafe);
        CHECK_F64(a->SSReg.value(), "312.4999", 312.49990463257564);
        CHECK_F64(a->SSNonPar.value(), "0.4999962", 0.49999618531001033);
        CHECK_F64(a->SSLin.value(), "0.3332736", 0.3332735697285898);
        QCOMPARE(a->SSBlock.value(), 0.0);
        QVERIFY(!std::signbit(a->SSBlock.value()));
        QCOMPARE(ResidualDf(ShapeOf(*a)), 6.0);
        CHECK_F64(a->ResVar.value(), "0.5", 0.5);
        for (const TaggedNum* v : {&a->CorrTerm, &a->SSTot, &a->SSTreat, &a->SSReg, &a->SSNonPar, &a->SSLin,
                                   &a->SSBlock, &a->ResVar})
            QCOMPARE(v->kind(), NumKind::Double);
    }

    /*! The estimates: 32-bit ones bit for bit, doubles as printed. */
    void estimates()
    {
        QCOMPARE(a->TQuant.kind(), NumKind::Float);
        CHECK_F32(static_cast<float>(a->TQuant.value()), "2.446912", 0x401c9a35);
        const RunShape sh = ShapeOf(*a);
        CHECK_F32(CommonSlope(CommonContrast(*a, sh), std::log(2.0), sh), "9.016842", 0x411044fc);
        QCOMPARE(a->LogPot(1).kind(), NumKind::Float);
        CHECK_F32(static_cast<float>(a->LogPot(1).value()), "0.2587751", 0x3e847e2b);
        QCOMPARE(a->CFactor.kind(), NumKind::Double);
        CHECK_F64(a->CFactor.value(), "1.009672", 1.0096724690569359);
        QCOMPARE(a->VarTerm(1).kind(), NumKind::Double);
        CHECK_F64(a->VarTerm(1).value(), "0.6406045", 0.6406045304092437);
        CHECK_F32(a->HalfWidth(1), "0.1142210", 0x3de9ecb1);
    }

    /*! What the results window receives: the layout, the tests, the column, show. */
    void resultsShown()
    {
        const std::vector<std::string> expected = {
            "layout 2",        "test 0 0.00000", "test 1 0.35592", "nonlin 1",   "test 2 0.72904",
            "cell 1 0",        "cell 1 1",       "cell 1 2",       "cell 1 3",   "cell 1 4",
            "cell 1 5",        "show"};
        QCOMPARE(sink.log, expected);
        QCOMPARE(sink.cell(1, 0), std::string("Sample 1"));
        const char* texts[] = {"1.295", "129.534", "1.158", "1.456", "12.1"};
        const char* figures[] = {"1.295342", "129.5342", "1.158420", "1.455718", "12.09998"};
        for (int row = 1; row <= 5; ++row) {
            QCOMPARE(sink.cell(1, row), std::string(texts[row - 1]));
            QCOMPARE(AsPrinted(sink.values.at({1, row}), figures[row - 1]), QString(figures[row - 1]));
        }
    }

    /*! Regional symbols reach the texts. */
    void regionalSymbols()
    {
        auto b = WorkedExample();
        RecordingSink s;
        RunAnalysisSteps(*b, s, DisplaySymbols{",", "."});
        QCOMPARE(s.cell(1, 2), std::string("129,534"));
        QCOMPARE(s.test(ValidityTest::NonParallelism).text, std::string("0,35592"));
    }
};

QTEST_GUILESS_MAIN(TestWorkedExample)
#include "tst_workedexample.moc"
