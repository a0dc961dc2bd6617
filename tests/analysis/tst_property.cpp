// Random assays, seeded and deterministic: every design and transformation,
// counts over their whole range in both kinds, Latin squares that fit the 32
// replica slots and squares that do not, and degenerate data. Whatever the
// data, a run never crashes (the sanitizer build watches every access) and
// either completes, with a full results window, or ends with one of the
// codes 5, 6, 9, 11 without showing it. A second run of the same record
// gives the same outcome and the same texts.
#include <QtTest>

#include <random>

#include "analysis/AnalysisRun.h"
#include "analysis/Validity.h"
#include "analysis/support/Assays.h"
#include "analysis/support/RecordingSink.h"
#include "assay/Failure.h"

using namespace valorin;

namespace {

struct Rng {
    std::mt19937 g;
    explicit Rng(unsigned seed) : g(seed) {}
    int pick(int lo, int hi) { return lo + static_cast<int>(g() % static_cast<unsigned>(hi - lo + 1)); }
    double unit() { return (g() >> 8) * (1.0 / 16777216.0); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
};

TaggedNum Count(Rng& rng, int v)
{
    return rng.chance(20) ? TaggedNum::I16(static_cast<std::int16_t>(v)) : TaggedNum::F64(v);
}

// One response of the given flavour of data.
float Response(Rng& rng, int flavour, int s, int j, float base)
{
    switch (flavour) {
    case 0: return static_cast<float>(10 * j + s + 4 * rng.unit());       // ordinary, rising
    case 1: return static_cast<float>(rng.pick(0, 3));                    // small integers, empty cells
    case 2: return base;                                                   // one constant
    case 3: return static_cast<float>(100 * rng.unit());                   // inside 0..100
    case 4: return static_cast<float>((rng.chance(50) ? 1 : -1) * 3e38 * rng.unit()); // huge, both signs
    case 5: return rng.chance(50) ? 1e-42f : -static_cast<float>(rng.unit()); // tiny and negative
    default: return static_cast<float>(50 - 5 * j + rng.unit());           // falling with dose
    }
}

void RandomAssay(Rng& rng, AssayData& a, bool& latinTooLarge)
{
    StartAssay(a);
    const int design = rng.pick(1, 4);
    int smpN, dilN, repN;
    if (design == 3) {
        smpN = rng.pick(1, 4);
        dilN = rng.pick(1, 9);
        repN = (smpN + 1) * dilN; // k, as the capture sets it
    } else {
        const bool large = rng.chance(5);
        smpN = large ? 31 : rng.pick(1, 6);
        dilN = large ? rng.pick(20, 32) : rng.pick(1, 6);
        repN = large ? 32 : rng.pick(1, 5);
    }
    latinTooLarge = design == 3 && 2 * repN > MaxSlot;
    a.SmpN = Count(rng, smpN);
    a.DilN = Count(rng, dilN);
    a.RepN = Count(rng, repN);
    a.AssayTyp = TaggedNum::I16(static_cast<std::int16_t>(rng.pick(1, 2)));
    a.AssayDes = TaggedNum::I16(static_cast<std::int16_t>(design));
    a.LinMode = static_cast<std::int16_t>(rng.pick(1, 3));
    const double lo = rng.chance(70) ? 0 : rng.pick(-2, 3), hi = rng.chance(70) ? 100 : rng.pick(-2, 3);
    a.LinMin = TaggedNum::F64(lo);
    a.LinMax = TaggedNum::F64(hi);
    const double factors[] = {2, 2, 2, 1.5, 0.5, 1, 0, -2, 10};
    a.DilFactor = TaggedNum::F64(factors[rng.pick(0, 8)]);
    a.StdPot = TaggedNum::F64(rng.chance(90) ? 1 + 99 * rng.unit() : (rng.chance(50) ? 0 : 1e307));
    for (int s = 0; s <= 31; ++s)
        a.SmpWeight(s) = rng.chance(95) ? static_cast<float>(0.5 + rng.unit()) : 0.0f;

    const int flavour = rng.pick(0, 6);
    const float base = static_cast<float>(1 + 10 * rng.unit());
    const int slotN = std::min(MaxSlot, design == 3 ? 2 * repN : repN);
    const bool sameAsStandard = rng.chance(5);
    for (int s = 0; s <= smpN; ++s)
        for (int r = 1; r <= slotN; ++r)
            for (int j = 1; j <= dilN; ++j)
                a.RawDat(s, r, j) = (sameAsStandard && s > 0) ? a.RawDat(0, r, j) : Response(rng, flavour, s, j, base);
}

struct Outcome {
    int code = 0; // 0: completed
    std::vector<std::string> log;
    std::map<std::pair<int, int>, std::string> cells;
};

Outcome Run(AssayData& a)
{
    Outcome o;
    RecordingSink sink;
    try {
        RunAnalysisSteps(a, sink, {});
    } catch (const Failure& f) {
        o.code = f.code;
        if (sink.shown)
            o.code = -1; // a failing run must not show the window
    }
    o.log = sink.log;
    o.cells = sink.cells;
    if (o.code == 0) {
        // A completed run: the grid, the tests with their colours, every column.
        const int smpN = a.SmpN.toInt();
        if (!sink.shown || sink.cols != smpN + 1 || sink.cells.size() != static_cast<std::size_t>(6 * smpN))
            o.code = -2;
        const bool nonLin = a.DilN.value() > 2;
        if (sink.nonLinVisible != (nonLin ? 1 : 0) || sink.tests[2].written != nonLin)
            o.code = -3;
        for (int t = 0; t < 3; ++t) {
            const RecordingSink::Test& x = sink.tests[t];
            if (t < 2 && !x.written)
                o.code = -4;
            if (x.written && x.fails != (t == 0 ? RegressionFails(x.p) : DepartureFails(x.p)))
                o.code = -5;
        }
    }
    return o;
}

} // namespace

class TestProperty : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    /*! 3000 random assays; the outcome tally is printed for the record. */
    void randomAssays()
    {
        Rng rng(20240611u);
        auto a = std::make_unique<AssayData>();
        std::map<int, int> tally;
        for (int i = 0; i < 3000; ++i) {
            bool latinTooLarge = false;
            RandomAssay(rng, *a, latinTooLarge);
            const Outcome first = Run(*a);
            const QByteArray where = "assay " + QByteArray::number(i) + " code " + QByteArray::number(first.code);
            QVERIFY2(first.code == 0 || first.code == 5 || first.code == 6 || first.code == 9 || first.code == 11,
                     where.constData());
            if (latinTooLarge)
                QVERIFY2(first.code != 0, where.constData());
            const Outcome again = Run(*a);
            QVERIFY2(again.code == first.code && again.log == first.log && again.cells == first.cells,
                     where.constData());
            ++tally[first.code];
        }
        QString summary;
        for (auto [code, count] : tally)
            summary += QString(" %1:%2").arg(code == 0 ? QString("done") : QString::number(code)).arg(count);
        qInfo("outcomes%s", qPrintable(summary));
        QVERIFY(tally[0] > 300); // the generator reaches complete runs as well as failures
        for (int code : {5, 6, 9, 11})
            QVERIFY2(tally[code] > 0, qPrintable(QString("no run ended with %1").arg(code)));
    }
};

QTEST_GUILESS_MAIN(TestProperty)
#include "tst_property.moc"
