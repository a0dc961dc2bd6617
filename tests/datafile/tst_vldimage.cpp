// The .vld layout at the byte level: EncodeAssay and DecodeAssay.
#include <QtTest>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "assay/ParamForm.h"
#include "datafile/CodePage1252.h"
#include "datafile/VldImage.h"
#include "support/StoredFields.h"

using namespace valorin;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr std::size_t Size = 132071;

// Writes bytes at a 1-based position, as the layout counts them.
void At(Bytes& b, std::size_t pos, std::initializer_list<int> bytes)
{
    std::size_t i = pos - 1;
    for (int v : bytes)
        b[i++] = static_cast<std::uint8_t>(v);
}

// The first position (1-based) at which two images differ, or 0.
std::size_t FirstDiff(const Bytes& a, const Bytes& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i + 1;
    return a.size() == b.size() ? 0 : n + 1;
}

AssayData Captured(const ParamForm& form)
{
    AssayData a;
    StartAssay(a);
    CaptureParams(form, a);
    return a;
}

// A valid image with a code-5 double 1.0 in every tagged slot.
Bytes ValidImage()
{
    AssayData a;
    test::FillDistinct(a, 0);
    for (TaggedNum* v : {&a.SmpN, &a.RepN, &a.DilN, &a.AssayTyp, &a.AssayDes, &a.LinMin, &a.LinMax,
                         &a.DilFactor, &a.StdPot})
        *v = TaggedNum::F64(1.0);
    Bytes b;
    EncodeAssay(a, b);
    return b;
}

const std::size_t SlotPos[] = {1, 11, 21, 31, 41, 61, 71, 81, 91};

} // namespace

class TestVldImage : public QObject {
    Q_OBJECT

private slots:
    void newFileBytes();
    void clampedCountTakesFourBytes_data();
    void clampedCountTakesFourBytes();
    void overwriteKeepsUncoveredBytes();
    void roundTripEveryField();
    void responseOrder();
    void commentBytes();
    void codePageEveryByteSurvives();
    void acceptedTypeCodes_data();
    void acceptedTypeCodes();
    void refusedImages_data();
    void refusedImages();
};

// Saving right after start, without input: the whole new file, byte by byte.
void TestVldImage::newFileBytes()
{
    Bytes expected(Size, 0);
    At(expected, 1, {5, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});     // SmpN double 1
    At(expected, 11, {5, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40});    // RepN double 2
    At(expected, 21, {5, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x40});    // DilN double 3
    At(expected, 31, {2, 0, 1, 0});                           // AssayTyp int16 1
    At(expected, 41, {2, 0, 1, 0});                           // AssayDes int16 1
    At(expected, 51, {1, 0});                                 // LinMode 1
    At(expected, 61, {5, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00});    // LinMin 0
    At(expected, 71, {5, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x40});    // LinMax 3
    At(expected, 81, {5, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x40});    // DilFactor 2
    At(expected, 91, {5, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F});    // StdPot 1
    for (std::size_t p = 0; p < 32; ++p)
        At(expected, 111 + 4 * p, {0x00, 0x00, 0x80, 0x3F}); // weight 1.0f
    for (std::size_t i = 450; i <= 899; ++i)
        At(expected, i, {' '});

    Bytes image;
    EncodeAssay(Captured(ParamForm{}), image);
    QCOMPARE(image.size(), Size);
    QCOMPARE(FirstDiff(image, expected), std::size_t(0));
}

// A clamped count is a 16-bit integer: code 2 and four bytes; the other six
// bytes of its slot keep what they held.
void TestVldImage::clampedCountTakesFourBytes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("value");
    QTest::newRow("samples 0 -> 1") << "SmpN" << "0" << 1 << 1;
    QTest::newRow("samples 99 -> 31") << "SmpN" << "99" << 1 << 31;
    QTest::newRow("replicas -5 -> 1") << "RepN" << "-5" << 11 << 1;
    QTest::newRow("dilutions 99 -> 32") << "DilN" << "99" << 21 << 32;
}

void TestVldImage::clampedCountTakesFourBytes()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, value);
    ParamForm form;
    (box == "SmpN" ? form.TxtSmpN : box == "RepN" ? form.TxtRepN : form.TxtDilN) = text.toStdString();
    const AssayData a = Captured(form);

    for (const std::uint8_t fill : {std::uint8_t(0x00), std::uint8_t(0xA7)}) {
        Bytes image(Size, fill);
        EncodeAssay(a, image);
        const std::size_t o = std::size_t(pos) - 1;
        QCOMPARE(image[o], std::uint8_t(2));
        QCOMPARE(image[o + 1], std::uint8_t(0));
        QCOMPARE(image[o + 2], std::uint8_t(value));
        QCOMPARE(image[o + 3], std::uint8_t(0));
        for (std::size_t i = o + 4; i < o + 10; ++i)
            QCOMPARE(image[i], fill);
    }
}

// Over an existing, longer image: its length and every byte outside the
// fields stay; a code-2 value over a code-5 slot keeps the old value's last
// six bytes; decoding gives exactly the fields written last.
void TestVldImage::overwriteKeepsUncoveredBytes()
{
    std::mt19937 gen(7);
    Bytes old(Size + 5000);
    for (auto& b : old)
        b = static_cast<std::uint8_t>(gen());
    AssayData first;
    test::FillDistinct(first, 1);
    first.SmpN = TaggedNum::F64(-2.75); // code 5 in the slot the next save shortens
    EncodeAssay(first, old);

    AssayData second;
    test::FillDistinct(second, 2);
    second.SmpN = TaggedNum::I16(31);
    Bytes image = old;
    EncodeAssay(second, image);

    QCOMPARE(image.size(), old.size());
    // Bytes that no field covers, 1-based inclusive ranges, plus the tail.
    const std::pair<std::size_t, std::size_t> gaps[] = {{53, 60}, {101, 110}, {239, 449}, {900, 999}};
    for (auto [from, to] : gaps)
        for (std::size_t p = from; p <= to; ++p)
            QVERIFY2(image[p - 1] == old[p - 1], qPrintable(QString("byte %1").arg(p)));
    for (std::size_t i = Size; i < image.size(); ++i)
        QCOMPARE(image[i], old[i]);
    // SmpN slot: new code 2 value, then the old double's last six bytes.
    QCOMPARE(image[0], std::uint8_t(2));
    QCOMPARE(image[2], std::uint8_t(31));
    for (std::size_t i = 4; i < 10; ++i)
        QCOMPARE(image[i], old[i]);

    AssayData back;
    test::FillDistinct(back, 9);
    QVERIFY(DecodeAssay(image, back));
    const std::string d = test::StoredDiff(back, second);
    QVERIFY2(d.empty(), d.c_str());
}

// Every stored field, with every accepted kind, data beyond the counts and a
// comment with a line break and accented letters, comes back bit for bit.
void TestVldImage::roundTripEveryField()
{
    AssayData saved;
    test::FillDistinct(saved, 3);
    saved.RawDat(31, 32, 32) = -0.0f;
    saved.RawDat(0, 1, 1) = std::bit_cast<float>(0x00000001u); // smallest subnormal
    saved.SmpWeight(31) = std::numeric_limits<float>::infinity();
    Bytes image;
    EncodeAssay(saved, image);

    AssayData loaded;
    StartAssay(loaded);
    loaded.CurSmp = TaggedNum::I16(5);
    loaded.TrDat(2, 2, 2) = 9.0f;
    QVERIFY(DecodeAssay(image, loaded));
    const std::string d = test::StoredDiff(loaded, saved);
    QVERIFY2(d.empty(), d.c_str());
    // What the file does not hold stays in memory as it was.
    QCOMPARE(loaded.CurSmp.value(), 5.0);
    QCOMPARE(std::bit_cast<quint32>(loaded.TrDat(2, 2, 2)), std::bit_cast<quint32>(9.0f));
}

// The preparation varies fastest, then the replica, then the dilution.
void TestVldImage::responseOrder()
{
    AssayData a;
    StartAssay(a);
    CaptureParams(ParamForm{}, a);
    a.RawDat(1, 2, 3) = 1.5f;  // position 9324
    a.RawDat(31, 1, 1) = 2.0f; // position 1000 + 4 * 31
    a.RawDat(31, 32, 32) = -1.0f; // the last element, ending at 132071
    Bytes image;
    EncodeAssay(a, image);
    const Bytes one5 = {0x00, 0x00, 0xC0, 0x3F}, two = {0x00, 0x00, 0x00, 0x40}, m1 = {0x00, 0x00, 0x80, 0xBF};
    QCOMPARE(Bytes(image.begin() + 9323, image.begin() + 9327), one5);
    QCOMPARE(Bytes(image.begin() + 999 + 124, image.begin() + 999 + 128), two);
    QCOMPARE(Bytes(image.begin() + 999 + 4 * (31 + 32 * 31 + 1024 * 31), image.end()), m1);
    int nonZero = 0;
    for (std::size_t i = 999; i < Size; ++i)
        nonZero += image[i] != 0;
    QCOMPARE(nonZero, 2 + 1 + 2); // nothing else written in the response array
}

// The comment: one byte per character in Windows-1252, CR LF as bytes 13 10,
// blanks to 450 characters, '?' for a character the code page cannot hold.
void TestVldImage::commentBytes()
{
    AssayData a;
    StartAssay(a);
    CaptureParams(ParamForm{}, a);
    a.CommText = U"\u00C9t\u00E9\r\n\u20AC\u4E2D\U0001F600\u0080x"; // shorter than 450
    Bytes image(Size, 0x55);
    EncodeAssay(a, image);
    const Bytes head = {0xC9, 't', 0xE9, 13, 10, 0x80, '?', '?', '?', 'x', ' '};
    QCOMPARE(Bytes(image.begin() + 449, image.begin() + 449 + head.size()), head);
    for (std::size_t i = 449 + 10; i < 899; ++i)
        QCOMPARE(image[i], std::uint8_t(' '));
    QCOMPARE(image[899], std::uint8_t(0x55)); // the byte after the comment stays

    AssayData back;
    QVERIFY(DecodeAssay(image, back));
    std::u32string expect = U"\u00C9t\u00E9\r\n\u20AC???x";
    expect.resize(450, U' ');
    QVERIFY(back.CommText == expect);
}

// Any byte read into the comment is written back as the same byte, the five
// bytes the code page leaves undefined included.
void TestVldImage::codePageEveryByteSurvives()
{
    for (int b = 0; b < 256; ++b)
        QCOMPARE(int(ToCp1252(FromCp1252(std::uint8_t(b)))), b);
    QCOMPARE(int(FromCp1252(0x80)), 0x20AC);
    QCOMPARE(int(FromCp1252(0x9F)), 0x0178);
    QCOMPARE(int(FromCp1252(0xE9)), 0x00E9);
    QCOMPARE(int(ToCp1252(U'\u0153')), 0x9C);
}

// Each tagged slot takes the kind and value its type code announces.
void TestVldImage::acceptedTypeCodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    QTest::newRow("2: 16-bit integer -2") << QByteArray("\x02\x00\xFE\xFF", 4) << 2 << -2.0;
    QTest::newRow("3: 32-bit integer -100000") << QByteArray("\x03\x00\x60\x79\xFE\xFF", 6) << 3 << -100000.0;
    QTest::newRow("4: float 1.5") << QByteArray("\x04\x00\x00\x00\xC0\x3F", 6) << 4 << 1.5;
    QTest::newRow("5: double -0.1") << QByteArray("\x05\x00\x9A\x99\x99\x99\x99\x99\xB9\xBF", 10) << 5 << -0.1;
}

void TestVldImage::acceptedTypeCodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(double, value);
    for (std::size_t pos : SlotPos) {
        Bytes image = ValidImage();
        std::copy(bytes.begin(), bytes.end(), image.begin() + std::ptrdiff_t(pos - 1));
        AssayData a;
        StartAssay(a);
        QVERIFY(DecodeAssay(image, a));
        const TaggedNum got[] = {a.SmpN, a.RepN, a.DilN, a.AssayTyp, a.AssayDes,
                                 a.LinMin, a.LinMax, a.DilFactor, a.StdPot};
        for (std::size_t i = 0; i < 9; ++i) {
            const bool here = SlotPos[i] == pos;
            QCOMPARE(int(got[i].kind()), here ? kind : 5);
            QCOMPARE(std::bit_cast<quint64>(got[i].value()), std::bit_cast<quint64>(here ? value : 1.0));
        }
    }
}

// A refused image leaves every stored field of the record as it was.
void TestVldImage::refusedImages_data()
{
    QTest::addColumn<QByteArray>("image"); // a copy of ValidImage() with changes
    QTest::addColumn<QString>("why");

    std::mt19937 gen(11);
    QByteArray noise(int(Size), '\0');
    for (auto& c : noise)
        c = char(gen());
    const QByteArray valid(reinterpret_cast<const char*>(ValidImage().data()), int(Size));
    auto withCode = [&](std::size_t pos, int lo, int hi) {
        QByteArray b = valid;
        b[int(pos - 1)] = char(lo);
        b[int(pos)] = char(hi);
        return b;
    };
    QTest::newRow("empty") << QByteArray() << "holds 0 bytes";
    QTest::newRow("one byte short") << valid.left(int(Size) - 1) << "holds 132070 bytes";
    QTest::newRow("random bytes") << noise << "type code";
    QTest::newRow("unset code 0 in SmpN") << withCode(1, 0, 0) << "SmpN at byte 1 has type code 0";
    QTest::newRow("code 1 in AssayDes") << withCode(41, 1, 0) << "AssayDes at byte 41 has type code 1";
    QTest::newRow("code 6 in StdPot") << withCode(91, 6, 0) << "StdPot at byte 91 has type code 6";
    QTest::newRow("code 0x0205 in DilN") << withCode(21, 5, 2) << "DilN at byte 21 has type code 517";
}

void TestVldImage::refusedImages()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, why);
    AssayData before;
    test::FillDistinct(before, 4);
    AssayData a = before;
    const VldResult r = DecodeAssay(
        std::span(reinterpret_cast<const std::uint8_t*>(image.constData()), std::size_t(image.size())), a);
    QVERIFY(!r.ok);
    QVERIFY2(r.reason.starts_with("not a Valorin data file: "), r.reason.c_str());
    QVERIFY2(QString::fromStdString(r.reason).contains(why), r.reason.c_str());
    const std::string d = test::StoredDiff(a, before);
    QVERIFY2(d.empty(), d.c_str());
}

QTEST_APPLESS_MAIN(TestVldImage)
#include "tst_vldimage.moc"
