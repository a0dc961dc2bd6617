// The number text rules: reading typed text, writing numbers back into boxes
// and cells, and the two display patterns under different regional symbols.
#include <QtTest>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "assay/NumberText.h"

using namespace valorin;

// Each slot whose name ends in _data fills a table of rows, and QtTest runs the slot of the same
// name once per row, reading the columns back with QFETCH.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void parseExtremes();
    void numText_data();
    void numText();
    void numTextReadsBack();
    void display_data();
    void display();
    void displayNonFinite();
    void displayLongSymbols();
    void fixedDecimals_data();
    void fixedDecimals();
    void indexLabel();
    void fixTextAndJoin();
    void storedFloat();
};

// The rows show how reading works. Blanks, tabs and line feeds are skipped even between digits ("1
// 234.5" is 1234.5). Reading stops at the first other character, so a comma, a letter or a
// carriage return ends the number. Text with no leading number gives 0. An exponent with no digits
// is dropped. The whole value is the floor of the number: -0.5 gives -1 and 2.9 gives 2.
void TestNumberText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("num");
    QTest::addColumn<double>("whole");
    QTest::newRow("empty") << "" << 0.0 << 0.0;
    QTest::newRow("letters") << "abc" << 0.0 << 0.0;
    QTest::newRow("leading blank") << " 3" << 3.0 << 3.0;
    QTest::newRow("2.9") << "2.9" << 2.9 << 2.0;
    QTest::newRow("-0.5") << "-0.5" << -0.5 << -1.0;
    QTest::newRow(".5") << ".5" << 0.5 << 0.0;
    QTest::newRow("comma ends") << "1,5" << 1.0 << 1.0;
    QTest::newRow("grouping comma") << "1,234.5" << 1.0 << 1.0;
    QTest::newRow("inner blank") << "1 234.5" << 1234.5 << 1234.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0 << 12.0;
    QTest::newRow("exponent") << "1e3" << 1000.0 << 1000.0;
    QTest::newRow("two points") << "1.2.3" << 1.2 << 1.0;
    QTest::newRow("tab and line feed") << "\t1\n2" << 12.0 << 12.0;
    QTest::newRow("plus sign") << "+7" << 7.0 << 7.0;
    QTest::newRow("lone sign") << "-" << 0.0 << 0.0;
    QTest::newRow("lone point") << "." << 0.0 << 0.0;
    QTest::newRow("minus point five") << "-.5" << -0.5 << -1.0;
    QTest::newRow("exponent without digits") << "2e" << 2.0 << 2.0;
    QTest::newRow("exponent sign without digits") << "2E-x" << 2.0 << 2.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5 << 2.0;
    QTest::newRow("exponent with blank") << "1 E 2" << 100.0 << 100.0;
    QTest::newRow("letter first") << "x12" << 0.0 << 0.0;
    QTest::newRow("negative zero is zero") << "-0" << 0.0 << 0.0;
    QTest::newRow("hex is not read") << "0x1A" << 0.0 << 0.0;
    QTest::newRow("carriage return stops") << "1\r2" << 1.0 << 1.0;
}

// The values are compared bit for bit, so a negative zero from "-0" would fail against the
// expected 0.0, which QCOMPARE on doubles would let pass.
void TestNumberText::parse()
{
    QFETCH(QString, text);
    QFETCH(double, num);
    QFETCH(double, whole);
    const std::string s = text.toStdString();
    // Exact: the nearest double of the decimal number, and a positive zero.
    QCOMPARE(std::bit_cast<quint64>(ParseNum(s)), std::bit_cast<quint64>(num));
    QCOMPARE(std::bit_cast<quint64>(ParseWhole(s)), std::bit_cast<quint64>(whole));
}

// Overflow and underflow are decided on the whole decimal number, not on its exponent alone.
void TestNumberText::parseExtremes()
{
    // Beyond the double range: the largest double of that sign, never infinity.
    QCOMPARE(ParseNum("1e999"), DBL_MAX);
    QCOMPARE(ParseNum("-123456e400"), -DBL_MAX);
    QCOMPARE(ParseNum("99999999999999999999999999e99999999999999999999"), DBL_MAX);
    // Too small for a double: 0.
    QCOMPARE(ParseNum("1e-999"), 0.0);
    QCOMPARE(ParseNum("0.000001e-400"), 0.0);
    // In range although the exponent alone is out of it.
    QCOMPARE(ParseNum("0.001e310"), 1e307);
    // A long run of digits is read to the nearest double.
    QCOMPARE(ParseNum(std::string(400, '1').insert(1, ".")), 1.1111111111111112);
    // The whole part is built on the same reading, so overflowing text gives a finite value there
    // too.
    QVERIFY(std::isfinite(ParseWhole("1e999")));
}

// The expected texts show the written form. A non-negative value starts with a blank and a
// negative one with '-'. There is no zero before the point (" .5"). Doubles keep up to 15
// significant digits and floats 7. Exponent form ("E+07", "E-07") is used once the magnitude is
// too large or too small for those digits. Negative zero is written " 0". Rounding at the digit
// limit can carry into a new power of ten, so 0.99999999999999994 becomes " 1".
void TestNumberText::numText_data()
{
    QTest::addColumn<int>("kind"); // 0 double, 1 float, 2 integer
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << 0.0 << " 0";
    QTest::newRow("negative zero") << 0 << -0.0 << " 0";
    QTest::newRow("one") << 0 << 1.0 << " 1";
    QTest::newRow("half") << 0 << 0.5 << " .5";
    QTest::newRow("quarter") << 0 << 0.25 << " .25";
    QTest::newRow("minus quarter") << 0 << -0.25 << "-.25";
    QTest::newRow("1234.5678 double") << 0 << 1234.5678 << " 1234.5678";
    QTest::newRow("1234.5678 float") << 1 << double(1234.5678f) << " 1234.568";
    QTest::newRow("12.3 float") << 1 << double(12.3f) << " 12.3";
    QTest::newRow("12.3456789 float") << 1 << double(12.3456789f) << " 12.34568";
    QTest::newRow("one third") << 0 << 1.0 / 3 << " .333333333333333";
    QTest::newRow("million") << 0 << 1e6 << " 1000000";
    QTest::newRow("12345678 float") << 1 << double(12345678.0f) << " 1.234568E+07";
    QTest::newRow("ten million float") << 1 << 1e7 << " 1E+07";
    QTest::newRow("9999999 float") << 1 << 9999999.0 << " 9999999";
    QTest::newRow("1e15 double") << 0 << 1e15 << " 1E+15";
    QTest::newRow("15 digits double") << 0 << 999999999999999.0 << " 999999999999999";
    QTest::newRow("-2.5") << 0 << -2.5 << "-2.5";
    QTest::newRow("31 int16") << 2 << 31.0 << " 31";
    QTest::newRow("-40000 int32") << 2 << -40000.0 << "-40000";
    QTest::newRow("0.0001") << 0 << 0.0001 << " .0001";
    QTest::newRow("1e-7") << 0 << 1e-7 << " 1E-07";
    QTest::newRow("-1.5e-5") << 0 << -1.5e-5 << "-1.5E-05";
    QTest::newRow("largest double") << 0 << DBL_MAX << " 1.79769313486232E+308";
    QTest::newRow("largest float") << 1 << double(FLT_MAX) << " 3.402823E+38";
    QTest::newRow("rounds up to a power of ten") << 0 << 0.99999999999999994 << " 1";
    QTest::newRow("float 999999.9375") << 1 << double(999999.9375f) << " 999999.9";
}

// Kind 2 stores the value as a 16-bit integer when it lies in -32768..32767 and as a 32-bit one
// otherwise, so 31 is tested as I16 and -40000 as I32.
void TestNumberText::numText()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    const TaggedNum n = kind == 0 ? TaggedNum::F64(value)
        : kind == 1               ? TaggedNum::F32(static_cast<float>(value))
        : value >= -32768 && value <= 32767 ? TaggedNum::I16(static_cast<std::int16_t>(value))
                                            : TaggedNum::I32(static_cast<std::int32_t>(value));
    QCOMPARE(QString::fromStdString(NumText(n)), text);
}

// The list holds DBL_MAX, whose 15-digit text " 1.79769313486232E+308" lies above DBL_MAX. It
// reads back clamped to DBL_MAX and then writes the same text again.
void TestNumberText::numTextReadsBack()
{
    // Whatever NumText writes reads back through ParseNum as the value at the
    // written precision: written again, it gives the same text, and a value
    // that has no more digits than the limit comes back exactly.
    const double doubles[] = {0.1, 2.0 / 3, 1e-300, 123456789012345.0, 6.02214076e23, -7.5e-5, DBL_MAX};
    for (double d : doubles)
        QCOMPARE(NumText(ParseNum(NumText(d))), NumText(d));
    // 123456789012345 has exactly 15 digits, so its text loses nothing and the value must return
    // unchanged.
    QCOMPARE(ParseNum(NumText(123456789012345.0)), 123456789012345.0);
    const float floats[] = {0.1f, 12.3456789f, 1e-30f, FLT_MAX, -99.9f, 1.17549435e-38f};
    for (float f : floats) {
        // ParseNum yields a double, so ToStoredFloat narrows it to a float before the float text
        // is written again.
        const float back = ToStoredFloat(ParseNum(NumTextF(f)));
        QCOMPARE(NumTextF(back), NumTextF(f));
    }
    // -99.9f has no more than 7 digits, so it must come back with the same bits.
    QCOMPARE(std::bit_cast<quint32>(ToStoredFloat(ParseNum(NumTextF(-99.9f)))), std::bit_cast<quint32>(-99.9f));
}

void TestNumberText::display_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("value_pc");   // "." decimal, "," grouping
    QTest::addColumn<QString>("prob_pc");
    QTest::addColumn<QString>("value_eu");   // "," decimal, "." grouping
    QTest::addColumn<QString>("prob_eu");
    QTest::newRow("0") << 0.0 << "0.0" << "0.00000" << "0,0" << "0,00000";
    QTest::newRow("1") << 1.0 << "1.0" << "1.00000" << "1,0" << "1,00000";
    QTest::newRow("0.5") << 0.5 << "0.5" << "0.50000" << "0,5" << "0,50000";
    QTest::newRow("0.25") << 0.25 << "0.25" << "0.25000" << "0,25" << "0,25000";
    QTest::newRow("1234.5678") << 1234.5678 << "1,234.568" << "1234.56780" << "1.234,568" << "1234,56780";
    QTest::newRow("1/3") << 1.0 / 3 << "0.333" << "0.33333" << "0,333" << "0,33333";
    QTest::newRow("1000000") << 1e6 << "1,000,000.0" << "1000000.00000" << "1.000.000,0" << "1000000,00000";
    QTest::newRow("12345678") << 12345678.0 << "12,345,678.0" << "12345678.00000" << "12.345.678,0" << "12345678,00000";
    QTest::newRow("1e-7") << 1e-7 << "0.0" << "0.00000" << "0,0" << "0,00000";
    QTest::newRow("-2.5") << -2.5 << "-2.5" << "-2.50000" << "-2,5" << "-2,50000";
    QTest::newRow("tiny negative") << -1e-7 << "0.0" << "0.00000" << "0,0" << "0,00000";
    QTest::newRow("worked potency") << 1.295342 << "1.295" << "1.29534" << "1,295" << "1,29534";
    QTest::newRow("rounds up") << 12.09998 << "12.1" << "12.09998" << "12,1" << "12,09998";
    QTest::newRow("999.9996") << 999.9996 << "1,000.0" << "999.99960" << "1.000,0" << "999,99960";
    QTest::newRow("tie 62.5 to even") << 0.0625 << "0.062" << "0.06250" << "0,062" << "0,06250";
    QTest::newRow("tie 187.5 to even") << 0.1875 << "0.188" << "0.18750" << "0,188" << "0,18750";
    QTest::newRow("tie 1562.5 to even") << 0.015625 << "0.016" << "0.01562" << "0,016" << "0,01562";
    QTest::newRow("tie 4687.5 to even") << -0.046875 << "-0.047" << "-0.04688" << "-0,047" << "-0,04688";
    QTest::newRow("-1234567.25") << -1234567.25 << "-1,234,567.25" << "-1234567.25000" << "-1.234.567,25" << "-1234567,25000";
}

// A default-constructed DisplaySymbols gives "." as the decimal symbol and "," for grouping. The
// braced pair lists the decimal symbol first, then the grouping symbol.
void TestNumberText::display()
{
    QFETCH(double, value);
    QFETCH(QString, value_pc);
    QFETCH(QString, prob_pc);
    QFETCH(QString, value_eu);
    QFETCH(QString, prob_eu);
    const DisplaySymbols pc;
    const DisplaySymbols eu{",", "."};
    QCOMPARE(QString::fromStdString(FmtValue(value, pc)), value_pc);
    QCOMPARE(QString::fromStdString(FmtProb(value, pc)), prob_pc);
    QCOMPARE(QString::fromStdString(FmtValue(value, eu)), value_eu);
    QCOMPARE(QString::fromStdString(FmtProb(value, eu)), prob_eu);
}

// These calls pass no symbols, so the default symbols apply.
void TestNumberText::displayNonFinite()
{
    // Never garbled: a value that is not finite is named.
    const double inf = std::numeric_limits<double>::infinity();
    QCOMPARE(QString::fromStdString(FmtValue(inf)), QString("inf"));
    QCOMPARE(QString::fromStdString(FmtValue(-inf)), QString("-inf"));
    QCOMPARE(QString::fromStdString(FmtProb(std::nan(""))), QString("nan"));
}

// Symbols of more than one byte (as regional settings may give) are written
// whole, and a symbol longer than the text buffer still works.
void TestNumberText::displayLongSymbols()
{
    // A two-byte decimal symbol and a two-byte no-break space used as the grouping symbol.
    const DisplaySymbols nbsp{"\xd9\xab", "\xc2\xa0"};
    QCOMPARE(FmtValue(-1234567.25, nbsp), std::string("-1\xc2\xa0" "234\xc2\xa0" "567\xd9\xab" "25"));
    QCOMPARE(FmtValue(999.9996, nbsp), std::string("1\xc2\xa0" "000\xd9\xab" "0"));
    QCOMPARE(FmtProb(0.5, nbsp), std::string("0\xd9\xab" "50000"));
    // A 300-character grouping symbol; with three groups the result is over 600 bytes long.
    const DisplaySymbols huge{".", std::string(300, '_')};
    QCOMPARE(FmtValue(1234567.0, huge), "1" + std::string(300, '_') + "234" + std::string(300, '_') + "567.0");
}

// The digits under both display patterns against the standard library's
// exact fixed-precision conversion, text for text, on families of hard
// values: halfway cases of both precisions and their neighbours, values
// next to powers of ten and to every k/1000, huge and tiny magnitudes,
// subnormals, and random bit patterns over the whole exponent range.
void TestNumberText::fixedDecimals_data()
{
    // Only the family index is stored per row; fixedDecimals builds that family's values itself,
    // so a failing row names which family broke.
    QTest::addColumn<int>("family");
    QTest::newRow("halfway cases and neighbours") << 0;
    QTest::newRow("next to powers of ten") << 1;
    QTest::newRow("next to k / 1000 and k / 100000") << 2;
    QTest::newRow("huge, tiny, subnormal") << 3;
    QTest::newRow("random bit patterns") << 4;
    QTest::newRow("random figures") << 5;
}

// FixedDecimals is expected to give only the digits of the magnitude, since the reference converts
// the absolute value. The sign is left to the display patterns.
void TestNumberText::fixedDecimals()
{
    QFETCH(int, family);
    std::vector<double> values;
    // Each family has its own fixed seed, so every run checks the same values and a failure can be
    // repeated.
    std::mt19937_64 rng(1234567 + family);
    // Each value is checked together with the double just below it (towards zero), the next one
    // above and the one after that. A value that is a rounding boundary in decimal is thereby also
    // checked from both sides.
    auto withNeighbours = [&values](double v) {
        values.push_back(v);
        values.push_back(std::nextafter(v, 0.0));
        values.push_back(std::nextafter(v, INFINITY));
        values.push_back(std::nextafter(std::nextafter(v, INFINITY), INFINITY));
    };
    switch (family) {
    // For example, 1/16 = 0.0625 lies exactly halfway between 0.062 and 0.063. 1/64 = 0.015625
    // lies halfway between 0.01562 and 0.01563.
    case 0: // odd multiples of 1/16 are ties at 3 decimals, of 1/64 at 5
        for (int t = 0; t < 20000; ++t) {
            withNeighbours((2.0 * t + 1) / 16);
            withNeighbours((2.0 * t + 1) / 64);
        }
        for (int i = 0; i < 20000; ++i) { // large odd numerators up to 2^52
            // The shift runs from 12 to 51 bits, so the random numerator has between 52 and 13
            // bits. Forcing the low bit keeps it odd, and dividing by 16 or 64 stays exact below
            // 2^53.
            const double odd = static_cast<double>((rng() >> (12 + i % 40)) | 1);
            withNeighbours(odd / 16);
            withNeighbours(odd / 64);
        }
        break;
    case 1:
        // Powers of ten from 1e-30 to 1e35, each also scaled by factors just under and over the
        // points where 3 or 5 decimals carry into the next digit, such as 0.9995 and 9.99995.
        for (int k = -30; k <= 35; ++k) {
            const double p = std::pow(10.0, k);
            withNeighbours(p);
            for (const double f : {0.5, 0.9995, 0.99995, 0.999995, 1.0005, 1.000005, 9.9995, 9.99995})
                withNeighbours(p * f);
        }
        break;
    case 2:
        // k/1000 + 0.0005 lies near the midpoint between two 3-decimal figures, and k/100000 +
        // 0.000005 near one between 5-decimal figures. Neither sum is exact in binary, so the true
        // value falls on either side.
        for (int k = 0; k < 200000; ++k) {
            withNeighbours(k / 1000.0 + 0.0005);
            withNeighbours(k / 100000.0 + 0.000005);
        }
        for (int k = 0; k < 20000; ++k)
            withNeighbours(static_cast<double>(rng() >> 20) / 1000.0 + 0.0005);
        break;
    case 3:
        // Limits and exponents around 2^53, 2^64 and 2^110, where an integer needs more than 64
        // bits. The list also has the smallest normal and subnormal doubles and values near 5e-4
        // and 5e-6, which decide whether a single last decimal rounds up.
        for (const double v : {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0.0, 0x1p52, 0x1p53, 0x1p63, 0x1p64, 0x1p100,
                               0x1p109, 0x1p110, 0x1p111, 0x1p200, 1e300, 5e-4, 5e-6, 4.99999e-4, 1e-320})
            withNeighbours(v);
        for (int i = 0; i < 20000; ++i) {
            // e is spread over -1074..1023. A 53-bit significand scaled by 2^(e-52) gives values
            // from the subnormal range up to near the largest binade.
            const int e = static_cast<int>(rng() % 2098) - 1074;
            withNeighbours(std::ldexp(static_cast<double>(rng() >> 11), e - 52));
        }
        break;
    case 4:
        for (int i = 0; i < 200000; ++i) {
            // Any 64-bit pattern is taken as a double; infinities and NaNs are skipped because the
            // reference conversion only covers finite values.
            const double v = std::bit_cast<double>(rng());
            if (std::isfinite(v))
                values.push_back(v);
        }
        break;
    default:
        for (int i = 0; i < 200000; ++i) {
            // A 53-bit significand scaled by 2^-80 to 2^-1 gives values below 2^52 with many
            // fraction bits. Odd positions are negated, to check that the sign never reaches the
            // digits.
            const double v = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 80) - 80);
            values.push_back(i % 2 ? -v : v);
        }
        break;
    }
    // DBL_MAX in fixed notation has 309 integer digits plus the point and 5 decimals, so 400 bytes
    // hold every value.
    char buf[400];
    for (const double v : values)
        for (const int decimals : {3, 5}) {
            const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, decimals);
            const std::string expected(buf, res.ptr);
            const std::string got = FixedDecimals(v, decimals);
            // The first mismatch ends the row, printing the value to 17 significant digits, enough
            // to identify the double exactly.
            if (got != expected)
                QFAIL(qPrintable(QString("%1 at %2 decimals: %3, expected %4")
                                     .arg(v, 0, 'g', 17).arg(decimals).arg(QString::fromStdString(got),
                                                                       QString::fromStdString(expected))));
        }
    // This guards against a family that produces no values and would pass without checking
    // anything.
    QVERIFY(values.size() > 1000);
}

// IndexLabel gives a blank and the digit below 10 and two digits from 10 to 99, so labels line up.
// 100 gives "00". NumTextI keeps the leading blank of a non-negative number, hence the two blanks
// in "Error  11".
void TestNumberText::indexLabel()
{
    QCOMPARE(QString::fromStdString("Replica" + IndexLabel(9)), QString("Replica 9"));
    QCOMPARE(QString::fromStdString("Replica" + IndexLabel(10)), QString("Replica10"));
    QCOMPARE(QString::fromStdString("Sample" + IndexLabel(12)), QString("Sample12"));
    QCOMPARE(QString::fromStdString(IndexLabel(0)), QString(" 0"));
    QCOMPARE(QString::fromStdString(IndexLabel(100)), QString("00"));
    QCOMPARE(QString::fromStdString("Error " + NumTextI(11)), QString("Error  11"));
    QCOMPARE(QString::fromStdString("Sample" + NumTextI(12)), QString("Sample 12"));
}

// FixText cuts or pads with blanks to exactly the given length, counted in 32-bit characters.
void TestNumberText::fixTextAndJoin()
{
    const std::u32string longText(500, U'x');
    QCOMPARE(FixText(longText, 450), std::u32string(450, U'x'));
    const std::u32string shortText = FixText(U"abc", 450);
    QCOMPARE(shortText.size(), std::size_t(450));
    QVERIFY(shortText.starts_with(U"abc"));
    QCOMPARE(shortText.find_first_not_of(U' ', 3), std::u32string::npos);
    // Characters, not bytes: an accented letter counts once.
    QCOMPARE(FixText(U"\u00e9t\u00e9", 4), std::u32string(U"\u00e9t\u00e9 "));

    // JoinLines separates lines with a carriage return only and keeps empty lines, so "a", "", "b"
    // gives two returns in a row.
    QCOMPARE(QString::fromStdString(JoinLines({"a", "", "b"})), QString("a\r\rb"));
    QCOMPARE(QString::fromStdString(JoinLines({"only"})), QString("only"));
}

// Narrowing clamps out-of-range values to the largest float of that sign instead of giving
// infinity. It gives 0 for values too small for a float, and otherwise the nearest float, the same
// as a 0.1f literal.
void TestNumberText::storedFloat()
{
    QCOMPARE(ToStoredFloat(1e300), FLT_MAX);
    QCOMPARE(ToStoredFloat(-DBL_MAX), -FLT_MAX);
    QCOMPARE(std::bit_cast<quint32>(ToStoredFloat(0.1)), std::bit_cast<quint32>(0.1f));
    QCOMPARE(ToStoredFloat(1e-50), 0.0f);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
