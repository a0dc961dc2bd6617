// The shortcuts of the engine give exactly the results of the plain order
// of work: FProb's series in float with its early end, and the passes over
// the responses in storage order, checked bit for bit against plain loops
// written here from the formulas (32-bit running values that go on in double
// past the float range), on random data that includes sums beyond the float
// range and non-finite responses.
#include <QtTest>

#include <cmath>
#include <random>

#include "analysis/Anova.h"
#include "analysis/FProb.h"
#include "analysis/Means.h"
#include "analysis/ResponseSums.h"
#include "analysis/RunShape.h"
#include "analysis/Transform.h"
#include "analysis/support/Assays.h"
#include "assay/Failure.h"

using namespace valorin;

namespace {

constexpr double Limit = 0x1.ffffffp127;

// A 32-bit running value: rounded to float after every step, in double past the float range.
struct V32 {
    double v;
    bool wide = false;
    void set(double r, bool w = false)
    {
        wide = wide || w;
        if (!wide && std::fabs(r) < Limit)
            v = static_cast<float>(r);
        else {
            wide = true;
            v = r;
            if (!std::isfinite(v))
                throw Failure(6);
        }
    }
};

double SeriesRef(double z, int other, int last)
{
    V32 S{1}, T{1};
    for (int i = 2; i <= last; i += 2) {
        T.set(T.v * z);
        T.set(T.v * (other + i - 2));
        T.set(T.v / i);
        S.set(S.v + T.v, T.wide);
    }
    return S.v;
}

double F32(double v)
{
    if (!(std::fabs(v) < Limit))
        throw Failure(6);
    return static_cast<float>(v);
}

// FProb with every loop run to its end.
float FProbRef(int df1, int df2, float F)
{
    double P;
    if (df1 % 2 == 0) {
        const double x = F32(df1 / (df1 + df2 / static_cast<double>(F)));
        P = SeriesRef(x, df2, df1 - 2) * std::pow(F32(1 - x), df2 / 2.0);
    } else if (df2 % 2 == 0) {
        const double y = F32(df2 / (df2 + df1 * static_cast<double>(F)));
        P = 1 - SeriesRef(y, df1, df2 - 2) * std::pow(F32(1 - y), df1 / 2.0);
    } else {
        const double th = std::atan(std::sqrt((df1 * static_cast<double>(F)) / df2));
        const double cs = std::cos(th), sn = std::sin(th);
        double A = 0, T = (sn * cs) / 2;
        for (int i = 2; i <= df2 - 1; i += 2) {
            A = A + T;
            T = ((T * i) / (i + 1)) * (cs * cs);
        }
        V32 B{0}, w{1};
        for (int i = 1; i <= df1 - 2; i += 2) {
            B.set(B.v + w.v, w.wide);
            w.set(w.v * (i + df2));
            w.set(w.v / (i + 2));
            w.set(w.v * (sn * sn));
        }
        P = 1 + ((((T * df2) * B.v - th / 2) - A) / 3.14159265359) * 4;
    }
    if (!std::isfinite(P))
        throw Failure(6);
    return static_cast<float>(F32(P));
}

// Bits of the result, or 0x100000000 + the failure code.
template <class Fn>
qint64 Outcome(Fn fn)
{
    try {
        return Bits(fn());
    } catch (const Failure& f) {
        return 0x100000000LL + f.code;
    }
}

} // namespace

class TestExactPaths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    /*! FProb against every loop run to its end, over degrees of freedom up to
        the largest residual df of an assay (31744) and F from near 0 to large. */
    void fProbMatchesFullSeries()
    {
        std::mt19937 g(7);
        int compared = 0;
        for (int k = 0; k < 4000; ++k) {
            const int df1 = k % 4 == 0 ? 1 + static_cast<int>(g() % 960) : 1 + static_cast<int>(g() % 40);
            const int df2 = k % 3 == 0 ? 1 + static_cast<int>(g() % 31744) : 1 + static_cast<int>(g() % 300);
            const float F = static_cast<float>(std::pow(10.0, (g() % 10000) / 2000.0 - 3)); // 1e-3 .. 1e2
            const qint64 fast = Outcome([&] { return FProb(static_cast<std::int16_t>(df1), static_cast<std::int16_t>(df2), F); });
            const qint64 full = Outcome([&] { return FProbRef(df1, df2, F); });
            QVERIFY2(fast == full, qPrintable(QString("FProb(%1, %2, %3)").arg(df1).arg(df2).arg(double(F), 0, 'g', 9)));
            ++compared;
        }
        QCOMPARE(compared, 4000);
    }

    /*! The response passes (transformation, dose means, G and the squares,
        slot totals) against plain loops (over s, then r, then j). */
    void responsePassesMatchPlainLoops()
    {
        std::mt19937 g(11);
        auto a = std::make_unique<AssayData>();
        int throughSlots = 0, beyondFloat = 0;
        for (int k = 0; k < 300; ++k) {
            const int design = 1 + static_cast<int>(g() % 3);
            const int smpN = 1 + static_cast<int>(g() % (design == 3 ? 3 : 31));
            const int dilN = 1 + static_cast<int>(g() % (design == 3 ? 4 : 32));
            const int repN = 1 + static_cast<int>(g() % 32);
            StartAssay(*a);
            auto b = NewAssay(smpN, repN, dilN, design);
            *a = *b;
            a->LinMode = static_cast<std::int16_t>(1 + (k % 2) * 2); // none or ln
            const RunShape sh = ShapeOf(*a);
            if (!FitsRecord(sh))
                continue;
            const int kind = k % 5; // 0..2 ordinary, 3 near the float limit, 4 a non-finite response
            for (int s = 0; s <= smpN; ++s)
                for (int r = 1; r <= sh.repSlots; ++r)
                    for (int j = 1; j <= dilN; ++j)
                        a->RawDat(s, r, j) = kind == 3 ? static_cast<float>((g() % 3 + 1) * 1e38)
                                                       : static_cast<float>(0.01 + (g() % 100000) / 997.0);
            if (kind == 4)
                a->RawDat(smpN, 1, dilN) = std::numeric_limits<float>::infinity();

            qint64 trFail = 0, trFailRef = 0;
            try { TransformResponses(*a, sh); } catch (const Failure& f) { trFail = f.code; }
            for (int s = 0; s <= smpN && !trFailRef; ++s)
                for (int r = 1; r <= sh.repSlots && !trFailRef; ++r)
                    for (int j = 1; j <= dilN && !trFailRef; ++j) {
                        const float x = a->RawDat(s, r, j);
                        const double want = a->LinMode == 3 ? std::log(double(x)) : x;
                        if (a->LinMode == 3 && !(std::fabs(want) < Limit))
                            trFailRef = 6; // ln of an infinite response
                        else
                            QCOMPARE(Bits(a->TrDat(s, r, j)), Bits(static_cast<float>(want)));
                    }
            QCOMPARE(trFail, trFailRef);
            if (trFail)
                continue;

            // Dose means: A(s, j) over r in order, then f32(A / n).
            qint64 failFast = 0, failRef = 0;
            try { DoseMeans(*a, sh); } catch (const Failure& f) { failFast = f.code; }
            for (int s = 0; s <= smpN && !failRef; ++s)
                for (int j = 1; j <= dilN && !failRef; ++j) {
                    V32 A{0};
                    try {
                        for (int r = 1; r <= sh.repN; ++r)
                            A.set(A.v + a->TrDat(s, r, j), false);
                        const double m = A.v / sh.n;
                        if (!std::isfinite(m))
                            throw Failure(6);
                        QCOMPARE(Bits(a->DoseMean(s, j)), Bits(static_cast<float>(F32(m))));
                    } catch (const Failure& f) {
                        failRef = f.code;
                    }
                }
            QCOMPARE(failFast, failRef);
            if (failFast)
                continue;

            // G and the squares, through CorrTerm and SSTot (SSPrep, formed
            // after them, may fail for huge responses: that is no concern here).
            for (int s = 0; s <= smpN; ++s)
                a->PrepMean(s) = 0;
            a->CorrTerm = a->SSTot = TaggedNum();
            qint64 gFail = 0, gFailRef = 0;
            try { TotalsSS(*a, sh); } catch (const Failure& f) { gFail = f.code; }
            V32 G{0};
            double sq = 0;
            try {
                for (int s = 0; s <= smpN; ++s)
                    for (int r = 1; r <= sh.repN; ++r)
                        for (int j = 1; j <= dilN; ++j) {
                            const float y = a->TrDat(s, r, j);
                            G.set(G.v + y, false);
                            sq += double(y) * y;
                        }
                const double corr = ((G.v * G.v / (smpN + 1)) / sh.n) / dilN;
                QCOMPARE(std::bit_cast<quint64>(a->CorrTerm.value()), std::bit_cast<quint64>(corr));
                QCOMPARE(std::bit_cast<quint64>(a->SSTot.value()), std::bit_cast<quint64>(sq - corr));
            } catch (const Failure& f) {
                gFailRef = f.code;
            }
            if (gFailRef)
                QCOMPARE(gFail, gFailRef);

            // Slot totals, each over s then j.
            qint64 slotFail = 0;
            try { BlocksSS(*a, sh); } catch (const Failure& f) { slotFail = f.code; }
            qint64 slotFailRef = 0;
            for (int i = 1; i <= sh.repSlots && !slotFailRef; ++i) {
                V32 R{0};
                for (int s = 0; s <= smpN; ++s)
                    for (int j = 1; j <= dilN; ++j)
                        R.set(R.v + a->TrDat(s, i, j), false);
                if (!(std::fabs(R.v) < Limit))
                    slotFailRef = 6;
                else
                    QCOMPARE(Bits(a->RepTotal(i)), Bits(static_cast<float>(R.v)));
            }
            QCOMPARE(slotFail, slotFailRef);
            ++throughSlots;
            beyondFloat += kind == 3;
        }
        qInfo("%d assays compared through the slot totals, %d of them with sums beyond the float range",
              throughSlots, beyondFloat);
        QVERIFY(throughSlots > 100 && beyondFloat > 20);
    }

    /*! TrDat, whatever its storage order: every index of its ranges reaches
        its own element, and each index one past either end is code 9. */
    void trDatIndexes()
    {
        auto a = std::make_unique<AssayData>();
        float v = 0;
        for (int s = 0; s <= MaxPrep; ++s)
            for (int r = 1; r <= MaxSlot; ++r)
                for (int j = 1; j <= MaxDil; ++j)
                    a->TrDat(s, r, j) = v++;
        v = 0;
        for (int s = 0; s <= MaxPrep; ++s)
            for (int r = 1; r <= MaxSlot; ++r)
                for (int j = 1; j <= MaxDil; ++j) {
                    QCOMPARE(Bits(a->TrDat(s, r, j)), Bits(v));
                    QCOMPARE(Bits(a->TrDat.raw()[TrAt(s, r, j)]), Bits(v));
                    ++v;
                }
        const int bad[][3] = {{-1, 1, 1}, {32, 1, 1}, {0, 0, 1}, {0, 33, 1}, {0, 1, 0}, {0, 1, 33}};
        for (const auto& b : bad) {
            int code = 0;
            try { a->TrDat(b[0], b[1], b[2]) = 1; } catch (const Failure& f) { code = f.code; }
            QCOMPARE(code, 9);
        }
    }

    /*! The transformation into TrDat against the loops over s, r, j, element by
        element over the whole array: in range and before a failing element
        (s outer, r, j inner) the new value, everything else as it was. Every
        shape from 1 to 32 preparations and dilutions (the 4 x 4 blocks and
        their edges), "None" and ln, with and without a failing element. */
    void transformWritesExactlyItsRange()
    {
        std::mt19937 g(23);
        auto a = std::make_unique<AssayData>();
        constexpr float Mark = 777.0f;
        int failing = 0;
        for (int k = 0; k < 120; ++k) {
            const bool latin = k % 6 == 5;
            const int smpN = latin ? static_cast<int>(g() % 4) : static_cast<int>(g() % 32);
            const int dilN = latin ? 1 + static_cast<int>(g() % (16 / (smpN + 1))) : 1 + static_cast<int>(g() % 32);
            const int repN = 1 + static_cast<int>(g() % 32);
            auto b = NewAssay(smpN, repN, dilN, latin ? 3 : 1);
            *a = *b;
            a->LinMode = static_cast<std::int16_t>(k % 3 == 0 ? 3 : 1);
            const RunShape sh = ShapeOf(*a);
            QVERIFY(FitsRecord(sh));
            for (auto& x : a->RawDat.raw())
                x = static_cast<float>(0.5 + (g() % 100000) / 97.0);
            int fs = -1, fr = 0, fj = 0; // the failing element, if any
            if (a->LinMode == 3 && k % 2 == 0) {
                fs = static_cast<int>(g() % static_cast<unsigned>(smpN + 1));
                fr = 1 + static_cast<int>(g() % static_cast<unsigned>(sh.repSlots));
                fj = 1 + static_cast<int>(g() % static_cast<unsigned>(dilN));
                a->RawDat(fs, fr, fj) = k % 4 == 0 ? 0.0f : -1.5f;
                ++failing;
            }
            a->TrDat.fill(Mark);
            int code = 0;
            try { TransformResponses(*a, sh); } catch (const Failure& f) { code = f.code; }
            QCOMPARE(code, fs >= 0 ? 5 : 0);
            const auto beforeFailure = [&](int s, int r, int j) {
                return fs < 0 || s < fs || (s == fs && (r < fr || (r == fr && j < fj)));
            };
            for (int s = 0; s <= MaxPrep; ++s)
                for (int r = 1; r <= MaxSlot; ++r)
                    for (int j = 1; j <= MaxDil; ++j) {
                        const bool written = s <= smpN && r <= sh.repSlots && j <= dilN && beforeFailure(s, r, j);
                        const float x = a->RawDat(s, r, j);
                        const float want = !written ? Mark : a->LinMode == 3 ? static_cast<float>(std::log(double(x))) : x;
                        if (Bits(a->TrDat(s, r, j)) != Bits(want))
                            QFAIL(qPrintable(QString("shape %1 x %2 x %3, element (%4, %5, %6)")
                                                 .arg(smpN).arg(sh.repSlots).arg(dilN).arg(s).arg(r).arg(j)));
                    }
        }
        QVERIFY(failing > 10);
    }

    /*! Preparation means, differences and linear contrasts (their sums side
        by side) against plain loops over j, one s after the other, on dose means that
        include sums beyond the float range, infinite and NaN means, and
        DilN as a 16-bit count. The elements written before a failure are
        compared too, and the failure code. */
    void prepSumsMatchPlainLoops()
    {
        std::mt19937 g(31);
        auto a = std::make_unique<AssayData>();
        constexpr float Mark = -555.0f;
        int beyondFloat = 0, failed = 0;
        for (int k = 0; k < 600; ++k) {
            const int smpN = static_cast<int>(g() % 32);
            const int dilN = 1 + static_cast<int>(g() % 32);
            auto b = NewAssay(smpN, 1 + static_cast<int>(g() % 32), dilN);
            *a = *b;
            if (k % 4 == 3)
                a->DilN = TaggedNum::I16(static_cast<std::int16_t>(dilN));
            const RunShape sh = ShapeOf(*a);
            const int kind = k % 6; // 0..2 ordinary, 3 near the float limit, 4 infinite, 5 NaN
            for (int s = 0; s <= MaxPrep; ++s)
                for (int j = 1; j <= MaxDil; ++j)
                    a->DoseMean(s, j) = kind == 3 ? static_cast<float>((static_cast<int>(g() % 7) - 3) * 1.1e38)
                                                  : static_cast<float>((static_cast<int>(g() % 200001) - 100000) / 37.0);
            if (kind >= 4)
                a->DoseMean(static_cast<int>(g() % static_cast<unsigned>(smpN + 1)), 1 + static_cast<int>(g() % static_cast<unsigned>(dilN))) =
                    kind == 4 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
            a->PrepMean.fill(Mark);
            a->PrepDiff.fill(Mark);
            a->LinContr.fill(Mark);
            const auto dm = [&](int s, int j) { return double(a->DoseMean(s, j)); };
            const auto sum32 = [&](int s) {
                V32 B{0};
                for (int j = 1; j <= dilN; ++j)
                    B.set(B.v + dm(s, j));
                return B.v;
            };
            const auto stored = [](double v) {
                if (!(std::fabs(v) < Limit))
                    throw Failure(6);
                return static_cast<float>(v);
            };

            // PrepMean(s) = f32(B / d), s in order.
            int code = 0, codeRef = 0, writtenRef = 0;
            try { PrepMeans(*a, sh); } catch (const Failure& f) { code = f.code; }
            float wantMean[MaxPrep + 1];
            try {
                for (int s = 0; s <= smpN; ++s, ++writtenRef)
                    wantMean[s] = stored(sum32(s) / dilN);
            } catch (const Failure& f) {
                codeRef = f.code;
            }
            QCOMPARE(code, codeRef);
            for (int s = 0; s <= MaxPrep; ++s)
                QCOMPARE(Bits(a->PrepMean(s)), Bits(s < writtenRef ? wantMean[s] : Mark));
            beyondFloat += kind == 3;
            if (code) {
                ++failed;
                continue;
            }

            // PrepDiff(s) = f32(f32(Q - Q0) / d), s = 1.. in order.
            code = codeRef = 0;
            writtenRef = 1;
            try { PrepDiffs(*a, sh); } catch (const Failure& f) { code = f.code; }
            float wantDiff[MaxPrep + 1];
            try {
                for (int s = 1; s <= smpN; ++s, ++writtenRef) {
                    const double q = sum32(s), q0 = sum32(0);
                    const double diff = q - q0;
                    if (!std::isfinite(diff))
                        throw Failure(6);
                    wantDiff[s] = stored(stored(diff) / dilN);
                }
            } catch (const Failure& f) {
                codeRef = f.code;
            }
            QCOMPARE(code, codeRef);
            for (int s = 1; s <= MaxPrep; ++s)
                QCOMPARE(Bits(a->PrepDiff(s)), Bits(s < writtenRef ? wantDiff[s] : Mark));
            QCOMPARE(Bits(a->PrepDiff(0)), Bits(Mark));

            // LinContr(s) = f32(S - T); S in double, or in 32-bit steps for a
            // 16-bit DilN.
            code = codeRef = 0;
            writtenRef = 0;
            try { LinContrasts(*a, sh); } catch (const Failure& f) { code = f.code; }
            float wantContr[MaxPrep + 1];
            try {
                for (int s = 0; s <= smpN; ++s, ++writtenRef) {
                    double S = 0;
                    if (sh.dil16) {
                        V32 S32{0};
                        for (int j = 1; j <= dilN; ++j) {
                            V32 p{0};
                            p.set(j * dm(s, j));
                            S32.set(S32.v + p.v, p.wide);
                        }
                        S = S32.v;
                    } else {
                        for (int j = 1; j <= dilN; ++j) {
                            S = S + j * dm(s, j);
                            if (!std::isfinite(S))
                                throw Failure(6);
                        }
                    }
                    const double T = ((0.5 * (dilN + 1)) * a->PrepMean(s)) * dilN;
                    if (!std::isfinite(T) || !std::isfinite(S - T))
                        throw Failure(6);
                    wantContr[s] = stored(S - T);
                }
            } catch (const Failure& f) {
                codeRef = f.code;
            }
            QCOMPARE(code, codeRef);
            for (int s = 0; s <= MaxPrep; ++s)
                QCOMPARE(Bits(a->LinContr(s)), Bits(s < writtenRef ? wantContr[s] : Mark));
            failed += code != 0;
        }
        qInfo("%d sets of dose means near the float limit, %d runs of the three steps ended in a failure",
              beyondFloat, failed);
        QVERIFY(beyondFloat > 50 && failed > 20);
    }
};

QTEST_GUILESS_MAIN(TestExactPaths)
#include "tst_exactpaths.moc"
