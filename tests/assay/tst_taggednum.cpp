// Tagged numbers: the kind of every arithmetic result, and the failures.
#include <QtTest>

#include <cfloat>

#include "assay/AssayData.h"
#include "assay/Failure.h"
#include "assay/TaggedNum.h"

using namespace valorin;

Q_DECLARE_METATYPE(valorin::TaggedNum)

namespace {
// Helpers that build a tagged number of each kind, so the table rows stay short. i16 narrows with
// static_cast, so every value passed to it here fits in 16 bits (down to -32768).
TaggedNum i16(int v) { return TaggedNum::I16(static_cast<std::int16_t>(v)); }
TaggedNum i32(int v) { return TaggedNum::I32(v); }
TaggedNum f(float v) { return TaggedNum::F32(v); }
TaggedNum d(double v) { return TaggedNum::F64(v); }

// Runs fn and returns the code of the Failure it throws, or 0 if it finishes normally. So an
// expected 0 means "no failure". Exceptions of other types pass straight through.
int failureCode(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Failure& e) {
        return e.code;
    }
    return 0;
}
} // namespace

class TestTaggedNum : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void failures();
    void comparisonsByValue();
    void recordStart();
    void checkedIndexes();
};

void TestTaggedNum::kinds_data()
{
    QTest::addColumn<TaggedNum>("result");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    // The kinds are held as ints because kinds() compares int(result.kind()) against this column.
    const int I16 = int(NumKind::Int16), I32 = int(NumKind::Int32), F = int(NumKind::Float), D = int(NumKind::Double);
    QTest::newRow("int16+int16") << i16(3) + i16(4) << I16 << 7.0;
    // 300 * 300 = 90000 is above the int16 maximum of 32767, so the product is expected to widen
    // to Int32.
    QTest::newRow("int16*int16 promoted") << i16(300) * i16(300) << I32 << 90000.0;
    // -32768 - 1 = -32769 is below the int16 minimum, so the kind becomes Int32.
    QTest::newRow("int16-int16 promoted") << i16(-32768) - i16(1) << I32 << -32769.0;
    QTest::newRow("int32+int16") << i32(5) + i16(1) << I32 << 6.0;
    // 1e10 is beyond the int32 range (about 2.1e9), so the product is expected as Double.
    QTest::newRow("int32*int32 to double") << i32(100000) * i32(100000) << D << 1e10;
    QTest::newRow("float+int16") << f(1.5f) + i16(1) << F << 2.5;
    QTest::newRow("float*float") << f(0.1f) * f(3.0f) << F << double(0.1f * 3.0f);
    // FLT_MAX * 2 does not fit a float; the result keeps the exact double value 2 * FLT_MAX.
    QTest::newRow("float overflow to double") << f(FLT_MAX) * i16(2) << D << double(FLT_MAX) * 2;
    QTest::newRow("float+int32") << f(1.0f) + i32(1) << D << 2.0;
    QTest::newRow("double+int16") << d(1.0) + i16(1) << D << 2.0;
    // Dividing two int16 values gives a Float. The expected value is computed in float and then
    // widened, so it carries the same rounding.
    QTest::newRow("int16/int16") << i16(1) / i16(3) << F << double(1.0f / 3.0f);
    QTest::newRow("float/int16") << f(1.0f) / i16(3) << F << double(1.0f / 3.0f);
    QTest::newRow("int32/int16") << i32(1) / i16(4) << D << 0.25;
    QTest::newRow("double/int16") << d(1.0) / i16(3) << D << 1.0 / 3;
    QTest::newRow("float/float to double") << f(FLT_MAX) / f(0.5f) << D << double(FLT_MAX) * 2;
    QTest::newRow("power") << Pow(i16(2), i16(3)) << D << 8.0;
    // A default-constructed TaggedNum acts as int16 0: 0 + 2 gives 2 of kind Int16.
    QTest::newRow("unset counts as int16 0") << TaggedNum() + i16(2) << I16 << 2.0;
    // The Latin-square products of the captures.
    QTest::newRow("(int16+1)*int16") << (i16(1) + i16(1)) * i16(32) << I16 << 64.0;
    QTest::newRow("(double+1)*int16") << (d(1) + i16(1)) * i16(3) << D << 6.0;
}

void TestTaggedNum::kinds()
{
    QFETCH(TaggedNum, result);
    QFETCH(int, kind);
    QFETCH(double, value);
    QCOMPARE(int(result.kind()), kind);
    QCOMPARE(result.value(), value);
}

void TestTaggedNum::failures()
{
    QCOMPARE(failureCode([] { (void)(d(1) / i16(0)); }), int(DivisionByZero));
    // A zero divided by a double zero is expected to report Overflow, not DivisionByZero.
    QCOMPARE(failureCode([] { (void)(i16(0) / d(0)); }), int(Overflow));
    QCOMPARE(failureCode([] { (void)(d(DBL_MAX) * i16(2)); }), int(Overflow));
    // A negative base with a fractional exponent has no real power.
    QCOMPARE(failureCode([] { (void)Pow(d(-8), d(1.0 / 3)); }), int(InvalidArgument));
    QCOMPARE(failureCode([] { (void)d(1e12).toInt(); }), int(Overflow));
    QCOMPARE(failureCode([] { (void)(i16(2) * i16(3)); }), 0);
}

void TestTaggedNum::comparisonsByValue()
{
    // == compares values across kinds; same() also requires the kinds to match.
    QVERIFY(i16(3) == d(3.0));
    QVERIFY(f(0.5f) < i32(1));
    QVERIFY(!i16(3).same(d(3.0)));
    QVERIFY(i16(3).same(i16(3)));
}

void TestTaggedNum::recordStart()
{
    auto a = std::make_unique<AssayData>();
    // RawDat and SmpN are set before StartAssay so the checks below can see it reset them.
    a->RawDat(5, 5, 5) = 7.0f;
    a->SmpN = d(3);
    StartAssay(*a);
    // Preparations run from 0 through MaxPrep inclusive; every weight must come back as 1.
    for (int p = 0; p <= MaxPrep; ++p)
        QCOMPARE(a->SmpWeight(p), 1.0f);
    QCOMPARE(a->RawDat(5, 5, 5), 0.0f);
    QVERIFY(a->SmpN.isUnset() && a->RepN.isUnset() && a->DilN.isUnset() && a->StdPot.isUnset());
    QCOMPARE(a->LinMode, std::int16_t(0));
    QVERIFY(a->CommText.empty());
}

void TestTaggedNum::checkedIndexes()
{
    auto a = std::make_unique<AssayData>();
    // The file order: preparation fastest, then replica, then dilution.
    a->RawDat(1, 2, 3) = 9.0f;
    // Preparation is 0-based with stride 1; replica and dilution are 1-based with strides 32 and
    // 1024. For (1, 2, 3): 1 + 32 + 2048 = 2081.
    QCOMPARE(a->RawDat.raw()[1 + 32 * (2 - 1) + 1024 * (3 - 1)], 9.0f);
    // Replica 33 is past the top, replica 0 below the 1-based start.
    QCOMPARE(failureCode([&] { a->RawDat(0, 33, 1) = 1; }), int(OutOfBounds));
    QCOMPARE(failureCode([&] { a->RawDat(0, 0, 1) = 1; }), int(OutOfBounds));
    // Preparation 32 is one past the 32 slots that the replica stride leaves.
    QCOMPARE(failureCode([&] { a->RawDat(32, 1, 1) = 1; }), int(OutOfBounds));
    QCOMPARE(failureCode([&] { a->DoseMean(0, 33) = 1; }), int(OutOfBounds));
    QCOMPARE(failureCode([&] { a->RepTotal(0) = 1; }), int(OutOfBounds));
    // LogPot accepts index 32.
    QCOMPARE(failureCode([&] { a->LogPot(32) = d(1); }), 0);
}

QTEST_APPLESS_MAIN(TestTaggedNum)
#include "tst_taggednum.moc"
