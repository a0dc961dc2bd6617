// TQuantile and FProb: the published values, the 5 % points of F, the
// special cases and the failures. Exact bits come from an independent model
// of the formulas (reference/distributions.py).
#include <QtTest>

#include "analysis/FProb.h"
#include "analysis/TQuantile.h"
#include "analysis/support/Assays.h"
#include "assay/Failure.h"
#include "assay/NumberText.h"

using namespace valorin;

// Checks TQuantile and FProb against expected printed values and exact float bit patterns, and
// checks the Failure codes they throw for bad input. Each *_data slot fills a table whose rows
// QtTest feeds one at a time into the slot of the same name without the suffix, where QFETCH reads
// the columns by name and type. initTestCase sets the default locale to C before any other slot
// runs, so any formatting that goes through the default locale does not depend on the machine.
class TestDistributions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    /*! The t series against the published two-sided 5 % points. */
    void tQuantile_data()
    {
        QTest::addColumn<int>("df");
        QTest::addColumn<QString>("printed");
        // The float's raw bit pattern, compared through Bits so that a result one unit off in the
        // last place fails even when its printed text matches.
        QTest::addColumn<quint32>("bits");
        // clang-format off
        QTest::newRow("1: the float nearest 12.706204") << 1   << "12.706204" << 0x414b4c9du;
        QTest::newRow("2")                              << 2   << "4.302652"  << 0x4089af54u;
        QTest::newRow("6: the worked example")          << 6   << "2.446912"  << 0x401c9a35u;
        QTest::newRow("10")                             << 10  << "2.228139"  << 0x400e99d4u;
        QTest::newRow("30")                             << 30  << "2.042273"  << 0x4002b498u;
        QTest::newRow("120")                            << 120 << "1.979931"  << 0x3ffd6e5du;
        // 32767 is the largest value an int16_t holds, the type TQuantile takes.
        QTest::newRow("32767: near the normal point")   << 32767 << "1.960036" << 0x3ffae279u;
        // clang-format on
    }
    void tQuantile()
    {
        QFETCH(int, df);
        QFETCH(QString, printed);
        QFETCH(quint32, bits);
        const float t = TQuantile(static_cast<std::int16_t>(df));
        // The decimal count comes from the expected text: "12.706204" has size 9 and its point at
        // index 2, so 9 - 2 - 1 = 6 decimals are printed.
        QCOMPARE(QString::number(t, 'f', printed.size() - printed.indexOf('.') - 1), printed);
        QCOMPARE(Bits(t), bits);
    }

    /*! FProb in all three cases: published values, the 5 % points (0.05 to six
        decimals), F = 0, and degrees of freedom large enough that a 32-bit
        step leaves the float range and goes on in double. */
    void fProb_data()
    {
        QTest::addColumn<int>("df1");
        QTest::addColumn<int>("df2");
        QTest::addColumn<float>("F");
        // With F distributed symmetrically for equal degrees of freedom, P(F > 1) is exactly 1/2.
        QTest::addColumn<QString>("printed"); // as many decimals as given
        QTest::addColumn<quint32>("bits");
        // clang-format off
        QTest::newRow("1,1 at 1: both odd")          << 1 << 1  << 1.0f      << "0.5000000" << 0x3f000000u;
        QTest::newRow("2,2 at 1: df1 even")          << 2 << 2  << 1.0f      << "0.5000000" << 0x3f000000u;
        QTest::newRow("3,3 at 1: the B loop")        << 3 << 3  << 1.0f      << "0.5000000" << 0x3f000000u;
        QTest::newRow("5,5 at 1: both loops")        << 5 << 5  << 1.0f      << "0.5000000" << 0x3f000000u;
        QTest::newRow("1,2 at 1: odd, even")         << 1 << 2  << 1.0f      << "0.4226497" << 0x3ed8658cu;
        QTest::newRow("2,1 at 1: even, odd")         << 2 << 1  << 1.0f      << "0.5773503" << 0x3f13cd3au;
        QTest::newRow("5 % point of 1,10")           << 1 << 10 << 4.964603f << "0.050000"  << 0x3d4cccbeu;
        QTest::newRow("5 % point of 2,10")           << 2 << 10 << 4.102821f << "0.050000"  << 0x3d4ccccfu;
        QTest::newRow("5 % point of 3,10")           << 3 << 10 << 3.708265f << "0.050000"  << 0x3d4cccaeu;
        QTest::newRow("5 % point of 3,5")            << 3 << 5  << 5.409451f << "0.050000"  << 0x3d4cccceu;
        QTest::newRow("5 % point of 4,12")           << 4 << 12 << 3.259167f << "0.050000"  << 0x3d4cccc6u;
        QTest::newRow("5 % point of 1,1")            << 1 << 1  << 161.4476f << "0.050000"  << 0x3d4cccceu;
        // For df1 odd, F = 0 gives exactly 1. The failures table shows that with df1 even the same
        // F divides df2 by zero.
        QTest::newRow("1,5 at 0 is 1")               << 1 << 5  << 0.0f      << "1.0000000" << 0x3f800000u;
        QTest::newRow("3,4 at 0 is 1")               << 3 << 4  << 0.0f      << "1.0000000" << 0x3f800000u;
        // The last three rows expect results slightly off 0.5, because the intermediate values
        // take the wider double path.
        QTest::newRow("301,301: w past the float range") << 301 << 301 << 1.0f << "0.5000001" << 0x3f000002u;
        QTest::newRow("300,300: S past the float range") << 300 << 300 << 1.0f << "0.4999999" << 0x3efffffcu;
        QTest::newRow("301,300: S past the float range") << 301 << 300 << 1.0f << "0.5000252" << 0x3f0001a7u;
        // clang-format on
    }
    void fProb()
    {
        QFETCH(int, df1);
        QFETCH(int, df2);
        QFETCH(float, F);
        QFETCH(QString, printed);
        QFETCH(quint32, bits);
        const float p = FProb(static_cast<std::int16_t>(df1), static_cast<std::int16_t>(df2), F);
        // printed.size() - 2 counts decimals on the assumption of one digit before the point:
        // "0.050000" gives 6 and "0.5000000" gives 7.
        QCOMPARE(QString::number(p, 'f', printed.size() - 2), printed);
        QCOMPARE(Bits(p), bits);
    }

    /*! Shown with "##0.00000", every tabulated 5 % point reads 0.05000. */
    void fivePercentPointsAsShown()
    {
        // The same F values as the 5 % rows of fProb_data, which print as 0.050000 to six
        // decimals.
        const struct { int df1, df2; float F; } points[] = {
            {1, 10, 4.964603f}, {2, 10, 4.102821f}, {3, 10, 3.708265f},
            {3, 5, 5.409451f},  {4, 12, 3.259167f}, {1, 1, 161.4476f}};
        // Each result differs from 0.05 only beyond the fifth decimal, so five decimals round
        // every one to "0.05000".
        for (const auto& pt : points)
            QCOMPARE(FmtProb(FProb(static_cast<std::int16_t>(pt.df1), static_cast<std::int16_t>(pt.df2), pt.F)),
                     std::string("0.05000"));
    }

    /*! The failures the functions themselves raise. */
    void failures_data()
    {
        QTest::addColumn<int>("which"); // 0: TQuantile(df1), 1: FProb
        QTest::addColumn<int>("df1");
        QTest::addColumn<int>("df2");
        QTest::addColumn<float>("F");
        QTest::addColumn<int>("code");
        // clang-format off
        QTest::newRow("t with df 0: division by zero")            << 0 << 0 << 0 << 0.0f << 11;
        QTest::newRow("df1 even at F 0: df2 / 0")                 << 1 << 2 << 5 << 0.0f << 11;
        QTest::newRow("both odd, negative F: sqrt")               << 1 << 1 << 1 << -1.0f << 5;
        QTest::newRow("df1 even, negative F: fractional power")   << 1 << 2 << 3 << -4.0f << 5;
        QTest::newRow("odd, even, negative F: fractional power")  << 1 << 1 << 2 << -1.0f << 5;
        // With both degrees of freedom at 3000 the series leaves the double range, and the
        // overflow is reported as code 6 rather than returned.
        QTest::newRow("series beyond the double range")           << 1 << 3000 << 3000 << 1.0f << 6;
        // clang-format on
    }
    void failures()
    {
        QFETCH(int, which);
        QFETCH(int, df1);
        QFETCH(int, df2);
        QFETCH(float, F);
        QFETCH(int, code);
        try {
            // Rows with which 0 pass only df1 to TQuantile; their df2 and F columns are not read.
            if (which == 0)
                TQuantile(static_cast<std::int16_t>(df1));
            else
                FProb(static_cast<std::int16_t>(df1), static_cast<std::int16_t>(df2), F);
            // Reached only when the call returns normally, so a missing failure fails the row
            // rather than passing silently.
            QFAIL("no failure");
        } catch (const Failure& f) {
            // The code alone separates the causes: 11 for a division by zero, 5 for a square root
            // or fractional power of a negative, and 6 for leaving the double range.
            QCOMPARE(f.code, code);
        }
    }

    /*! A negative F with df1 even and an integer power is no failure: the result
        leaves 0..1 and is returned unclamped. */
    void unclampedOutsideRange()
    {
        // With df1 = 2 the series loop has no steps and stays at 1, so p = 1 × 4 = 4.
        const float p = FProb(2, 4, -1.0f); // x = 2 / (2 - 4) = -1, (1 - x)^2 = 4
        // Comparing bits with 4.0f shows the result is neither clamped to 1 nor rejected.
        QCOMPARE(Bits(p), Bits(4.0f));
    }
};

// Provides main for a test that needs no GUI and runs each private slot as a test function.
QTEST_GUILESS_MAIN(TestDistributions)
#include "tst_distributions.moc"
