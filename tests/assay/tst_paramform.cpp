// The parameter transfers between the main window's controls and the record:
// clamps and kinds of the captures, the Latin-square replica rules, restore
// and the click rules.
#include <QtTest>

#include "assay/NumberText.h"
#include "assay/ParamForm.h"

using namespace valorin;

// init runs before every test function, so each starts from a fresh record prepared by StartAssay.
class TestParamForm : public QObject {
    Q_OBJECT

    std::unique_ptr<AssayData> a;

private slots:
    void init()
    {
        a = std::make_unique<AssayData>();
        StartAssay(*a);
    }
    void clampCount_data();
    void clampCount();
    void captureParams();
    void latinSquare_data();
    void latinSquare();
    void captureLayoutTouchesCountsOnly();
    void optionsReadWhileHidden();
    void comment();
    void restore();
    void restoreOutOfRangeCodes();
    void clickRules();
    void hugeRealSurvivesRoundTrip();
};

// ClampCount reads the whole part of the text. In range 1..limit it returns that count as a
// Double. Outside the range it returns the bound as an Int16: 1 below, the limit above. "2.9"
// gives Double 2, while "0.5" (whole part 0) and "-3" give Int16 1. With limit 31, "32" gives
// Int16 31.
void TestParamForm::clampCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("value");
    // The kinds go through the table as plain ints, because the columns are declared as int.
    const int I16 = int(NumKind::Int16), D = int(NumKind::Double);
    QTest::newRow("letters") << "abc" << 31 << I16 << 1.0;
    QTest::newRow("empty") << "" << 31 << I16 << 1.0;
    QTest::newRow("-3") << "-3" << 31 << I16 << 1.0;
    QTest::newRow("0.5") << "0.5" << 31 << I16 << 1.0;
    QTest::newRow("2.9") << "2.9" << 31 << D << 2.0;
    QTest::newRow("31") << "31" << 31 << D << 31.0;
    QTest::newRow("32 samples") << "32" << 31 << I16 << 31.0;
    QTest::newRow("40 replicas") << "40" << 32 << I16 << 32.0;
    QTest::newRow("32 replicas") << "32" << 32 << D << 32.0;
    QTest::newRow("restored count") << " 3" << 32 << D << 3.0;
    QTest::newRow("huge") << "1e999" << 32 << I16 << 32.0;
}

void TestParamForm::clampCount()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(int, kind);
    QFETCH(double, value);
    const TaggedNum n = ClampCount(text.toStdString(), limit);
    QCOMPARE(int(n.kind()), kind);
    QCOMPARE(n.value(), value);
}

// Unreadable text is stored as 0, and a comma ends the number, so "12,5" is 12. Reals are stored
// as doubles and the option codes as 16-bit integers.
void TestParamForm::captureParams()
{
    ParamForm f;
    f.Des = 2;
    f.Lin = 3;
    f.txtMin = "abc";
    f.txtMax = "12,5";
    f.txtDil = " 3";
    f.txtPot = "1e3";
    CaptureParams(f, *a);
    QVERIFY(a->SmpN.same(TaggedNum::F64(1)));
    QVERIFY(a->RepN.same(TaggedNum::F64(2)));
    QVERIFY(a->DilN.same(TaggedNum::F64(3)));
    QVERIFY(a->AssayTyp.same(TaggedNum::I16(1)));
    QVERIFY(a->AssayDes.same(TaggedNum::I16(2)));
    QCOMPARE(a->LinMode, std::int16_t(3));
    QVERIFY(a->LinMin.same(TaggedNum::F64(0)));
    QVERIFY(a->LinMax.same(TaggedNum::F64(12)));
    QVERIFY(a->DilFactor.same(TaggedNum::F64(3)));
    QVERIFY(a->StdPot.same(TaggedNum::F64(1000)));
}

// In every row the replica count captured with design 3 is (samples + 1) × dilutions, whatever was
// typed, and CaptureLayout doubles it. For 3 samples and 4 dilutions that is 4 × 4 = 16, then 32.
// Clamped counts enter as clamped: "0" samples counts as 1 and "50" dilutions as 32, giving 2 × 32
// = 64. Only the row where both counts were clamped keeps the Int16 kind.
void TestParamForm::latinSquare_data()
{
    QTest::addColumn<QString>("smp");
    QTest::addColumn<QString>("rep");
    QTest::addColumn<QString>("dil");
    QTest::addColumn<int>("paramsKind");
    QTest::addColumn<double>("paramsRepN");
    QTest::addColumn<int>("layoutKind");
    QTest::addColumn<double>("layoutRepN");
    const int I16 = int(NumKind::Int16), D = int(NumKind::Double);
    QTest::newRow("1 sample 3 dilutions") << "1" << "5" << "3" << D << 6.0 << D << 12.0;
    QTest::newRow("both clamped") << "0" << "2" << "50" << I16 << 64.0 << I16 << 128.0;
    QTest::newRow("3 samples 4 dilutions") << "3" << "2" << "4" << D << 16.0 << D << 32.0;
    QTest::newRow("3 samples 5 dilutions") << "3" << "2" << "5" << D << 20.0 << D << 40.0;
    QTest::newRow("one clamped") << "x" << "2" << "4" << D << 8.0 << D << 16.0;
}

void TestParamForm::latinSquare()
{
    QFETCH(QString, smp);
    QFETCH(QString, rep);
    QFETCH(QString, dil);
    QFETCH(int, paramsKind);
    QFETCH(double, paramsRepN);
    QFETCH(int, layoutKind);
    QFETCH(double, layoutRepN);
    ParamForm f;
    f.Des = 3;
    f.TxtSmpN = smp.toStdString();
    f.TxtRepN = rep.toStdString();
    f.TxtDilN = dil.toStdString();
    CaptureParams(f, *a);
    QCOMPARE(int(a->RepN.kind()), paramsKind);
    QCOMPARE(a->RepN.value(), paramsRepN);
    CaptureLayout(f, *a);
    QCOMPARE(int(a->RepN.kind()), layoutKind);
    QCOMPARE(a->RepN.value(), layoutRepN);
    QCOMPARE(QString::fromStdString(f.TxtRepN), rep); // the box keeps what was typed
}

// CaptureLayout writes only the counts; type, design, factor, potency, mode and comment keep what
// StartAssay left.
void TestParamForm::captureLayoutTouchesCountsOnly()
{
    ParamForm f;
    f.TxtSmpN = "4";
    f.Des = 2;
    CaptureLayout(f, *a);
    QCOMPARE(a->SmpN.value(), 4.0);
    QVERIFY(a->AssayDes.isUnset());
    QVERIFY(a->AssayTyp.isUnset() && a->DilFactor.isUnset() && a->StdPot.isUnset());
    QCOMPARE(a->LinMode, std::int16_t(0));
    QVERIFY(a->CommText.empty());
}

void TestParamForm::optionsReadWhileHidden()
{
    // A slope-ratio assay hides both frames; their options are captured all the same.
    ParamForm f;
    f.Typ = 2;
    // Type 2 hides the design and linearity frames, as restore checks through the visible flags.
    ClickTyp(f);
    f.Des = 2;
    f.Lin = 2;
    f.txtMin = "0.5"; // read whether or not the box is visible
    CaptureParams(f, *a);
    QVERIFY(a->AssayTyp.same(TaggedNum::I16(2)));
    QVERIFY(a->AssayDes.same(TaggedNum::I16(2)));
    QCOMPARE(a->LinMode, std::int16_t(2));
    QCOMPARE(a->LinMin.value(), 0.5);
}

// The stored comment is always 450 characters: a long one is cut and a short one is padded with
// blanks, which RestoreParams puts back into the box.
void TestParamForm::comment()
{
    ParamForm f;
    f.TbxComm = std::u32string(500, U'c');
    CaptureParams(f, *a);
    QCOMPARE(a->CommText, std::u32string(450, U'c'));
    f.TbxComm = U"abc";
    CaptureParams(f, *a);
    QCOMPARE(a->CommText.size(), std::size_t(450));
    ParamForm g;
    RestoreParams(*a, g);
    QCOMPARE(g.TbxComm, a->CommText); // trailing blanks included
}

// Reals are written back in the NumText form, with a leading blank and no zero before the point,
// so 0.5 becomes " .5".
void TestParamForm::restore()
{
    a->AssayTyp = TaggedNum::I16(2);
    a->AssayDes = TaggedNum::I16(4);
    a->LinMode = 2;
    a->LinMin = TaggedNum::F64(0);
    a->LinMax = TaggedNum::F64(100);
    a->DilFactor = TaggedNum::F64(0.5);
    a->StdPot = TaggedNum::F32(1.5f);
    ParamForm f;
    f.TxtSmpN = "7";
    RestoreParams(*a, f);
    QCOMPARE(f.Typ, 2);
    QVERIFY(!f.FraDesVisible && !f.FraLinVisible);
    QCOMPARE(f.Des, 4); // the invisible cross-over option
    QCOMPARE(f.Lin, 2);
    QVERIFY(f.MinMaxVisible);
    QCOMPARE(QString::fromStdString(f.txtMin), QString(" 0"));
    QCOMPARE(QString::fromStdString(f.txtMax), QString(" 100"));
    QCOMPARE(QString::fromStdString(f.txtDil), QString(" .5"));
    QCOMPARE(QString::fromStdString(f.txtPot), QString(" 1.5"));
    QCOMPARE(QString::fromStdString(f.TxtSmpN), QString("7")); // counts are not restored here
    // The next capture gives the cross-over code again.
    CaptureParams(f, *a);
    QVERIFY(a->AssayDes.same(TaggedNum::I16(4)));
    // Clicking "Parallel-Line" shows the frames again.
    f.Typ = 1;
    ClickTyp(f);
    QVERIFY(f.FraDesVisible && f.FraLinVisible);
}

// Codes outside the options' range, and a design code that is not an Int16, leave the options as
// they were.
void TestParamForm::restoreOutOfRangeCodes()
{
    ParamForm f;
    f.Typ = 1;
    f.Des = 2;
    f.Lin = 3;
    a->AssayTyp = TaggedNum::I16(7);
    a->AssayDes = TaggedNum::F64(0);
    a->LinMode = 5;
    RestoreParams(*a, f);
    QCOMPARE(f.Typ, 1);
    QCOMPARE(f.Des, 2);
    QCOMPARE(f.Lin, 3);
    QVERIFY(f.FraDesVisible && !f.MinMaxVisible);
    // The next capture overwrites the codes with what the options show.
    CaptureParams(f, *a);
    QVERIFY(a->AssayDes.same(TaggedNum::I16(2)));
    QCOMPARE(a->LinMode, std::int16_t(3));
}

// Linearity option 2 shows the minimum and maximum boxes and option 3 hides them.
void TestParamForm::clickRules()
{
    ParamForm f;
    f.Lin = 2;
    ClickLin(f);
    QVERIFY(f.MinMaxVisible);
    f.txtMin = "1";
    f.Lin = 3;
    ClickLin(f);
    QVERIFY(!f.MinMaxVisible);
    QCOMPARE(QString::fromStdString(f.txtMin), QString("1")); // hiding keeps the text
}

// "1e999" is stored as DBL_MAX and restored as " 1.79769313486232E+308", which lies above DBL_MAX.
// Reading it again clamps to DBL_MAX instead of overflowing to infinity.
void TestParamForm::hugeRealSurvivesRoundTrip()
{
    ParamForm f;
    f.txtDil = "1e999";
    CaptureParams(f, *a);
    RestoreParams(*a, f);
    QCOMPARE(QString::fromStdString(f.txtDil), QString(" 1.79769313486232E+308"));
    CaptureParams(f, *a);
    QVERIFY(std::isfinite(a->DilFactor.value()));
}

QTEST_APPLESS_MAIN(TestParamForm)
#include "tst_paramform.moc"
