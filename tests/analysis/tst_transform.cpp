// The response transformation: values of the angular and ln transformations
// on stored 32-bit responses, the exact copy of "None", the range and order
// of the elements written, and every failure of the step with its code.
#include <QtTest>

#include <cmath>
#include <limits>

#include "analysis/Transform.h"
#include "analysis/support/Assays.h"
#include "assay/Failure.h"

using namespace valorin;

namespace {
constexpr float Mark = 777.0f; // what TrDat held before the run
}

class TestTransform : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    /*! Angular transformation with bounds 0 and 100, on the stored float. The
        double results for 25, 50, 75 lie just below the round values and round
        to them; 99.9 stored as a float (99.90000152587890625) gives 88.18786. */
    void angularValues_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<quint32>("bits");
        // clang-format off
        QTest::newRow("0 gives 0")                  << 0.0f  << 0.0 << 100.0 << Bits(0.0f);
        QTest::newRow("25 gives 30")                << 25.0f << 0.0 << 100.0 << Bits(30.0f);
        QTest::newRow("50 gives 45")                << 50.0f << 0.0 << 100.0 << Bits(45.0f);
        QTest::newRow("75 gives 60")                << 75.0f << 0.0 << 100.0 << Bits(60.0f);
        QTest::newRow("stored 99.9 gives 88.18786") << 99.9f << 0.0 << 100.0 << 0x42b0602fu;
        QTest::newRow("stored 0.1 above the double 0.1") << 0.1f << 0.1 << 3.0 << 0x3aaa3ba2u;
        QTest::newRow("0.5 between 0.1 and 3")      << 0.5f  << 0.1 << 3.0   << 0x41ae6949u;
        // clang-format on
    }
    void angularValues()
    {
        QFETCH(float, x);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(quint32, bits);
        QCOMPARE(Bits(AngularResponse(x, lo, hi)), bits);
    }

    void stored999PrintsAsCorrected()
    {
        QCOMPARE(QString::number(AngularResponse(99.9f, 0, 100), 'f', 5), QString("88.18786"));
    }

    /*! ln: 1 gives 0, others the 32-bit logarithm of the stored value. */
    void lnValues()
    {
        QCOMPARE(Bits(LnResponse(1.0f)), Bits(0.0f));
        QCOMPARE(Bits(LnResponse(2.5f)), 0x3f6a9208u);
    }

    /*! Every failure of the step, at the element that raises it. */
    void failures_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<float>("x");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("code");
        // clang-format off
        QTest::newRow("ln of an empty cell")                 << 3 << 0.0f  << 0.0 << 3.0 << 5;
        QTest::newRow("ln of a negative response")           << 3 << -2.0f << 0.0 << 3.0 << 5;
        QTest::newRow("angular below the minimum")           << 2 << -1.0f << 0.0 << 3.0 << 5;
        QTest::newRow("angular: stored 0.7 below double 0.7") << 2 << 0.7f << 0.7 << 3.0 << 5;
        QTest::newRow("angular at the maximum")              << 2 << 3.0f  << 0.0 << 3.0 << 11;
        QTest::newRow("angular above the maximum")           << 2 << 3.5f  << 0.0 << 3.0 << 5;
        QTest::newRow("angular, equal bounds, x elsewhere")  << 2 << 1.0f  << 2.0 << 2.0 << 11;
        QTest::newRow("angular, equal bounds, x on them")    << 2 << 2.0f  << 2.0 << 2.0 << 6;
        // clang-format on
    }
    void failures()
    {
        QFETCH(int, mode);
        QFETCH(float, x);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, code);
        auto a = NewAssay(1, 2, 3);
        a->LinMode = static_cast<std::int16_t>(mode);
        a->LinMin = TaggedNum::F64(lo);
        a->LinMax = TaggedNum::F64(hi);
        a->RawDat.fill(x);
        try {
            TransformResponses(*a, ShapeOf(*a));
            QFAIL("no failure");
        } catch (const Failure& f) {
            QCOMPARE(f.code, code);
        }
    }

    /*! A failure part-way: the elements before the failing one (s outer, r, j
        inner) keep their new values, it and those after keep what they held. */
    void failureKeepsEarlierElements()
    {
        auto a = NewAssay(1, 2, 3);
        a->LinMode = 3;
        a->RawDat.fill(2.0f);
        a->RawDat(1, 2, 2) = 0.0f; // an empty cell
        a->TrDat.fill(Mark);
        QVERIFY_THROWS_EXCEPTION(Failure, TransformResponses(*a, ShapeOf(*a)));
        for (int s = 0; s <= 1; ++s)
            for (int r = 1; r <= 2; ++r)
                for (int j = 1; j <= 3; ++j) {
                    const bool before = s < 1 || r < 2 || j < 2;
                    QCOMPARE(Bits(a->TrDat(s, r, j)), Bits(before ? LnResponse(2.0f) : Mark));
                }
    }

    /*! "None" copies every element bit for bit over the range, whatever it holds,
        and leaves elements outside the range alone. */
    void noneCopiesExactly()
    {
        auto a = NewAssay(2, 3, 4);
        const float odd[] = {-0.0f, 1e-45f, -3.5f, std::numeric_limits<float>::max(), 0.1f};
        int k = 0;
        for (int s = 0; s <= 3; ++s)
            for (int r = 1; r <= 4; ++r)
                for (int j = 1; j <= 5; ++j)
                    a->RawDat(s, r, j) = odd[k++ % 5];
        a->TrDat.fill(Mark);
        TransformResponses(*a, ShapeOf(*a));
        for (int s = 0; s <= 3; ++s)
            for (int r = 1; r <= 4; ++r)
                for (int j = 1; j <= 5; ++j) {
                    const bool inRange = s <= 2 && r <= 3 && j <= 4;
                    QCOMPARE(Bits(a->TrDat(s, r, j)), Bits(inRange ? a->RawDat(s, r, j) : Mark));
                }
    }

    /*! Angular with minimum 0: empty cells give 0 and do not fail. */
    void angularEmptyCells()
    {
        auto a = NewAssay(1, 2, 3);
        a->LinMode = 2;
        a->LinMin = TaggedNum::F64(0);
        a->LinMax = TaggedNum::F64(100);
        a->RawDat(1, 2, 3) = 50.0f;
        TransformResponses(*a, ShapeOf(*a));
        QCOMPARE(Bits(a->TrDat(0, 1, 1)), Bits(0.0f));
        QCOMPARE(Bits(a->TrDat(1, 2, 3)), Bits(45.0f));
    }

    /*! A Latin square transforms both halves: a bad response in slot k + 1.. 2k
        ends the step. */
    void latinSecondHalf()
    {
        auto a = NewAssay(1, 0, 2, 3); // k = 4, slots 1..8
        a->LinMode = 3;
        for (int s = 0; s <= 1; ++s)
            for (int r = 1; r <= 8; ++r)
                for (int j = 1; j <= 2; ++j)
                    a->RawDat(s, r, j) = 2.0f;
        TransformResponses(*a, ShapeOf(*a));
        QCOMPARE(Bits(a->TrDat(1, 8, 2)), Bits(LnResponse(2.0f)));
        a->RawDat(1, 8, 2) = 0.0f;
        QVERIFY_THROWS_EXCEPTION(Failure, TransformResponses(*a, ShapeOf(*a)));
    }

    /*! A Latin square that needs more than 32 slots (2 samples, 9 dilutions:
        k = 27, 54 slots) fails with code 9 at slot 33 of the standard: the
        standard's slots 1..32 are written, nothing after. */
    void latinTooLarge()
    {
        auto a = NewAssay(2, 0, 9, 3);
        a->TrDat.fill(Mark);
        for (int r = 1; r <= 32; ++r)
            a->RawDat(0, r, 9) = static_cast<float>(r);
        try {
            TransformResponses(*a, ShapeOf(*a));
            QFAIL("no failure");
        } catch (const Failure& f) {
            QCOMPARE(f.code, 9);
        }
        QCOMPARE(a->TrDat(0, 32, 9), 32.0f);
        QCOMPARE(a->TrDat(1, 1, 1), Mark);
    }
};

QTEST_GUILESS_MAIN(TestTransform)
#include "tst_transform.moc"
