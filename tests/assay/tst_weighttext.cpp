// The weight box text: FmtValue's look with "." and no grouping, and enough
// decimals that every 32-bit weight reads back as itself.
#include <QTest>
#include <bit>
#include <cfloat>
#include <cmath>

#include "assay/NumberText.h"
#include "assay/WeightText.h"

using namespace valorin;

class TestWeightText : public QObject {
    Q_OBJECT
private slots:
    // These rows fix the text's form. It always has '.' and at least one decimal ("1.0"), no
    // grouping, and no trailing zeros beyond that decimal.
    void text_data()
    {
        QTest::addColumn<float>("weight");
        QTest::addColumn<QString>("text");
        QTest::newRow("start value") << 1.0f << "1.0";
        QTest::newRow("one decimal") << 2.5f << "2.5";
        QTest::newRow("three decimals") << 0.125f << "0.125";
        QTest::newRow("tenth") << 0.1f << "0.1";
        QTest::newRow("zero") << 0.0f << "0.0";
        QTest::newRow("thousand, no grouping") << 1000.0f << "1000.0";
        QTest::newRow("million") << 1234567.0f << "1234567.0";
        QTest::newRow("grams") << 0.02534f << "0.02534";
        QTest::newRow("below half a thousandth") << 0.0004f << "0.0004";
        QTest::newRow("four decimals") << 1.0001f << "1.0001";
        QTest::newRow("negative") << -2.5f << "-2.5";
        QTest::newRow("negative small") << -0.00012f << "-0.00012";
        // 12.3456789f is stored as the nearest float; 12.345679 is the shortest text that reads
        // back as that float.
        QTest::newRow("float noise kept") << 12.3456789f << "12.345679";
        // Large weights are written out in full digits with ".0", never in exponent form.
        QTest::newRow("large") << 1e20f << "100000002004087734272.0";
    }
    void text()
    {
        QFETCH(float, weight);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(WeightText(weight)), text);
    }

    // The rows cover the ends of the float range (largest, smallest normal, smallest subnormal)
    // and close neighbours of round numbers.
    void everyFiniteWeightReadsBackAsItself_data()
    {
        QTest::addColumn<float>("weight");
        QTest::newRow("largest") << FLT_MAX;
        QTest::newRow("smallest normal") << FLT_MIN;
        QTest::newRow("smallest subnormal") << std::nextafter(0.0f, 1.0f);
        QTest::newRow("one ulp above 1") << std::nextafter(1.0f, 2.0f);
        QTest::newRow("one ulp below 1000") << std::nextafter(1000.0f, 0.0f);
        QTest::newRow("1/3") << 1.0f / 3.0f;
        QTest::newRow("-1e-30") << -1e-30f;
    }
    void everyFiniteWeightReadsBackAsItself()
    {
        QFETCH(float, weight);
        const std::string text = WeightText(weight);
        // The bit patterns are compared, so the text must parse and round back to exactly the same
        // float. A nearby value or a different sign of zero would fail.
        QCOMPARE(std::bit_cast<quint32>(ToStoredFloat(ParseNum(text))), std::bit_cast<quint32>(weight));
        QVERIFY(text.find(',') == std::string::npos);
        QVERIFY(text.find('.') != std::string::npos);
        // The last character may be '0' only when it directly follows '.', as in "1.0".
        QVERIFY(text.back() != '0' || text[text.size() - 2] == '.'); // no trailing zeros
    }

    // Infinite and NaN weights give the texts "inf", "-inf" and "nan" instead of throwing.
    void notFiniteWeightsDoNotThrow()
    {
        QCOMPARE(QString::fromStdString(WeightText(INFINITY)), QString("inf"));
        QCOMPARE(QString::fromStdString(WeightText(-INFINITY)), QString("-inf"));
        QCOMPARE(QString::fromStdString(WeightText(NAN)), QString("nan"));
    }
};

QTEST_APPLESS_MAIN(TestWeightText)
#include "tst_weighttext.moc"
