// The row sums that add whole rows as integer units inside a binade give,
// with every vector width this processor has, the bits of the plain loop
// that adds one element after the other: on tie-heavy, binade-crossing,
// mixed-sign, non-finite, subnormal and huge data, with short rows and
// strides.
#include <QtTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "analysis/OrderedSums.h"

using namespace valorin;

namespace {

float PlainSum(float acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < len; ++j)
            acc = acc + base[i * stride + j];
    return acc;
}

double PlainSquareSum(double acc, const float* base, int rows, std::ptrdiff_t stride, int len)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < len; ++j)
            acc += static_cast<double>(base[i * stride + j]) * base[i * stride + j];
    return acc;
}

enum Family { Ordinary, Ties, Crossing, MixedSign, NonFinite, Tiny, Huge, Cancelling, SquareTies, LowerEdge, BigSteps };

struct Case {
    float acc;
    double sqAcc;
    int rows, len, stride;
    std::vector<float> data;
};

// A random case of the family: rows of 1..32 elements (mostly 32), the
// start of the sum and the elements drawn to stress the family's edge.
Case MakeCase(Family f, std::mt19937_64& g)
{
    auto uni = [&g](double lo, double hi) { return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(g); };
    Case c;
    c.len = g() % 3 == 0 ? 1 + static_cast<int>(g() % 32) : 32;
    c.rows = 1 + static_cast<int>(g() % 48);
    c.stride = c.len + static_cast<int>(g() % 3) * 7;
    c.data.assign(static_cast<std::size_t>(c.rows) * c.stride + 32, 0.0f);
    c.acc = 0.0f;
    c.sqAcc = 0.0;
    const int e = static_cast<int>(g() % 40) - 10; // binade of a tie-heavy sum
    const float u = std::ldexp(1.0f, e - 23);
    for (std::size_t k = 0; k < c.data.size(); ++k) {
        float& x = c.data[k];
        switch (f) {
        case Ordinary: x = static_cast<float>(uni(0.01, 400.0)); break;
        case Ties: // half units of the sum's binade, and whole ones
            x = static_cast<float>(static_cast<int>(g() % 64) - 20) * (u / 2);
            break;
        case Crossing: // growing then shrinking by about a row's worth
            x = static_cast<float>(uni(0.5, 2.0) * std::ldexp(1.0, static_cast<int>(k / 64) % 12));
            if ((k / 500) % 2)
                x = -x;
            break;
        case MixedSign: x = static_cast<float>(uni(-1.0, 1.0) * std::ldexp(1.0, static_cast<int>(g() % 20) - 5)); break;
        case NonFinite: {
            const int pick = static_cast<int>(g() % 200);
            x = pick == 0   ? std::numeric_limits<float>::infinity()
                : pick == 1 ? -std::numeric_limits<float>::infinity()
                : pick == 2 ? std::numeric_limits<float>::quiet_NaN()
                            : static_cast<float>(uni(1.0, 100.0));
            break;
        }
        case Tiny: // subnormals and the smallest normals
            x = std::ldexp(static_cast<float>(uni(-1.0, 1.0)), -120 - static_cast<int>(g() % 30));
            break;
        case Huge: x = static_cast<float>(uni(0.5, 1.0) * 1e37 * (g() % 5 == 0 ? -1 : 1)); break;
        case Cancelling: x = static_cast<float>(static_cast<int>(g() % 200) - 100) * 0.25f; break;
        case LowerEdge: // small steps down onto the foot of the binade
            x = static_cast<float>(-uni(0.0, 0.7) * u);
            break;
        case BigSteps: // now and then a step of half the binade or more
            x = g() % 24 == 0 ? static_cast<float>(-uni(0.5, 0.9) * std::ldexp(1.0, e))
                              : static_cast<float>(uni(0.0, 8.0) * u);
            break;
        case SquareTies: // squares that are odd multiples of half the sum's unit
            x = std::ldexp(static_cast<float>(2 * (g() % 50) + 1), static_cast<int>(g() % 4));
            break;
        }
    }
    switch (f) {
    case Ties: c.acc = std::ldexp(static_cast<float>(uni(1.0, 2.0)), e); break;
    case BigSteps:
        c.acc = static_cast<float>(uni(1.3, 1.99) * std::ldexp(1.0, e));
        c.sqAcc = uni(1.0, 1.2) * std::ldexp(1.0, 2 * e);
        break;
    case LowerEdge: c.acc = std::ldexp(1.0f, e) + static_cast<float>(g() % 6) * u; break;
    case Crossing: c.acc = std::nextafter(std::ldexp(1.0f, 10), 0.0f); break;
    case Huge: c.acc = 3e38f; break;
    case Cancelling: c.acc = static_cast<float>(static_cast<int>(g() % 9) - 4); break;
    case SquareTies: {
        // Units of 2^(2a + 1) with a = 0..3: start the sum at 2^E, E - 52 odd.
        const int E = 52 + 1 + 2 * static_cast<int>(g() % 4);
        c.sqAcc = std::ldexp(uni(1.0, 1.5), E);
        c.acc = static_cast<float>(c.sqAcc);
        break;
    }
    default:
        if (g() % 2)
            c.acc = static_cast<float>(uni(-1000.0, 1000.0));
        break;
    }
    if (f != SquareTies && f != BigSteps && g() % 2)
        c.sqAcc = std::ldexp(uni(1.0, 2.0), static_cast<int>(g() % 60));
    return c;
}

} // namespace

class TestOrderedSums : public QObject {
    Q_OBJECT

private slots:
    void matchPlainLoops_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("ordinary responses") << int(Ordinary);
        QTest::newRow("ties at half a unit") << int(Ties);
        QTest::newRow("binade crossings") << int(Crossing);
        QTest::newRow("mixed signs") << int(MixedSign);
        QTest::newRow("infinities and NaN") << int(NonFinite);
        QTest::newRow("subnormal and tiny") << int(Tiny);
        QTest::newRow("huge, overflowing") << int(Huge);
        QTest::newRow("cancelling to zero") << int(Cancelling);
        QTest::newRow("square ties") << int(SquareTies);
        QTest::newRow("down onto a binade's foot") << int(LowerEdge);
        QTest::newRow("steps of half a binade") << int(BigSteps);
    }

    void matchPlainLoops()
    {
        QFETCH(int, family);
        std::mt19937_64 g(4242 + family);
        int isas = 0;
        for (const SumIsa isa : {SumIsa::Portable, SumIsa::Avx2, SumIsa::Avx512}) {
            if (!IsaAvailable(isa))
                continue;
            ++isas;
            for (int n = 0; n < 1500; ++n) {
                const Case c = MakeCase(static_cast<Family>(family), g);
                const float* p = c.data.data();
                const float want = PlainSum(c.acc, p, c.rows, c.stride, c.len);
                const float got = OrderedSumWith(isa, c.acc, p, c.rows, c.stride, c.len);
                if (std::bit_cast<std::uint32_t>(got) != std::bit_cast<std::uint32_t>(want))
                    QFAIL(qPrintable(QString("isa %1 case %2: sum %3, expected %4")
                                         .arg(int(isa)).arg(n).arg(double(got), 0, 'g', 9).arg(double(want), 0, 'g', 9)));
                const double wantSq = PlainSquareSum(c.sqAcc, p, c.rows, c.stride, c.len);
                const double gotSq = OrderedSquareSumWith(isa, c.sqAcc, p, c.rows, c.stride, c.len);
                if (std::bit_cast<std::uint64_t>(gotSq) != std::bit_cast<std::uint64_t>(wantSq))
                    QFAIL(qPrintable(QString("isa %1 case %2: squares %3, expected %4")
                                         .arg(int(isa)).arg(n).arg(gotSq, 0, 'g', 17).arg(wantSq, 0, 'g', 17)));
            }
        }
        QVERIFY(isas >= 1);
    }

    /*! The widest width serves OrderedSum and OrderedSquareSum. */
    void defaultIsWidest()
    {
        std::vector<float> y(32 * 40);
        for (std::size_t k = 0; k < y.size(); ++k)
            y[k] = static_cast<float>(0.37 * static_cast<double>(k % 97) + 1.0 / (1 + k % 13));
        const float want = PlainSum(0.0f, y.data(), 40, 32, 32);
        QCOMPARE(std::bit_cast<std::uint32_t>(OrderedSum(0.0f, y.data(), 40, 32, 32)),
                 std::bit_cast<std::uint32_t>(want));
        QCOMPARE(std::bit_cast<std::uint64_t>(OrderedSquareSum(0.0, y.data(), 40, 32, 32)),
                 std::bit_cast<std::uint64_t>(PlainSquareSum(0.0, y.data(), 40, 32, 32)));
    }
};

QTEST_APPLESS_MAIN(TestOrderedSums)
#include "tst_orderedsums.moc"
