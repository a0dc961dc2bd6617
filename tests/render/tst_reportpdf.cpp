// The report's pages as a PDF, read back with poppler's pdftotext and
// pdfinfo: the texts are there and selectable, long and wide tables stay on
// the paper, every page has its footer, the paper follows the region, and a
// PDF that cannot be written leaves nothing behind.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "render/support/ReportFixture.h"
#include "report/render/ReportOutput.h"
#include "report/render/ReportPages.h"
#include "support/PdfText.h"

using namespace valorin::report;

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString& pdf) { return run(QStringLiteral("pdfinfo"), {pdf}); }

// One word of `pdftotext -bbox`: its text and box, in points.
struct Word {
    QString text;
    QRectF box;
    int page;
};
struct BoxedPage {
    QSizeF size;
};

// Every word of the PDF with its page and box, and the pages' sizes.
QList<Word> pdfWords(const QString& pdf, QList<BoxedPage>* pages)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression wordRe(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    // Split at each page and read its words.
    const QStringList parts = html.split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = QStringLiteral("<page ") + parts[i];
        const auto pm = pageRe.match(part);
        pages->append({QSizeF(pm.captured(1).toDouble(), pm.captured(2).toDouble())});
        for (auto it = wordRe.globalMatch(part); it.hasNext();) {
            const auto m = it.next();
            words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                          int(i)});
        }
    }
    return words;
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString write(const Report& r, const QString& name, const PageOptions& o = {})
    {
        const QString path = dir.filePath(name);
        QString error;
        if (!WriteReportPdf(r, o, path, &error))
            qWarning() << "WriteReportPdf:" << error;
        return path;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(dir.isValid());
    }

    /*! The PDF's text holds the model's texts as they are: estimates, ANOVA
        rows, the whole SHA-256, the footer; its metadata name the file and
        the program. */
    void textAndMetadata()
    {
        const QString pdf = write(SmallReport(), QStringLiteral("small.pdf"));
        const QString text = PdfText(pdf);
        for (const char* s : {"Assay report", "Preparations", "Regression", "Non-parallelism", "Non-linearity",
                              "Treatments", "Residual error", "Total", "396.0625", "< 0.0001", "Potency",
                              "% of Standard", "Lower Confidence Limit", "\u00b1%", "1.219", "121.869", FixtureSha256,
                              "Line one of the comment", "Line two", "Figure 1: Responses and fitted parallel lines",
                              "Log dose (ln)", "Standard", "Sample 1"})
            QVERIFY2(text.contains(QString::fromUtf8(s)), s);
        const int pages = text.count(QLatin1Char('\f'));
        QVERIFY(pages >= 1);
        for (int i = 1; i <= pages; ++i)
            QVERIFY2(text.contains(QStringLiteral("page %1 of %2").arg(i).arg(pages)), qPrintable(QString::number(i)));
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("worked-example.vld +SHA-256 3f1c0d5e9a7b "))), pages);
        QCOMPARE(text.count(QStringLiteral("2026-12-13")), pages + 1); // every footer, and the header's run time

        const QString info = pdfInfo(pdf);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title: +worked-example.vld\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator: +Valorin 1.0\n"))), qPrintable(info));
    }

    /*! The paper follows the region: Letter where letter paper is the custom. */
    void paperOfRegion_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("paper");
        QTest::newRow("United States: Letter") << "en_US" << "612 x 792 pts (letter)";
        QTest::newRow("Canada, French: Letter") << "fr_CA" << "612 x 792 pts (letter)";
        QTest::newRow("Germany: A4") << "de_DE" << "595 x 842 pts (A4)";
        QTest::newRow("United Kingdom: A4") << "en_GB" << "595 x 842 pts (A4)";
    }
    void paperOfRegion()
    {
        QFETCH(QString, locale);
        QFETCH(QString, paper);
        const QLocale loc(locale);
        const QString pdf = write(SmallReport(), locale + QStringLiteral(".pdf"), {PageSizeFor(loc), loc});
        const QString info = pdfInfo(pdf);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size: +") + QRegularExpression::escape(paper))),
                 qPrintable(info));
    }

    /*! A report of 32 preparations, 32 replicas and 32 dilutions: its
        tables run over many pages and are split into column groups, yet
        every word lies inside the margins and each page has its footer. */
    void largeReportStaysOnPaper()
    {
        const QString pdf = write(LargeReport(32, 32, 32), QStringLiteral("large.pdf"));
        QList<BoxedPage> pages;
        const QList<Word> words = pdfWords(pdf, &pages);
        QVERIFY(pages.size() > 20);
        for (const Word& w : words) {
            const QSizeF paper = pages[w.page - 1].size;
            QVERIFY2(w.box.left() >= 50 && w.box.right() <= paper.width() - 50 && w.box.top() >= 40 &&
                         w.box.bottom() <= paper.height() - 20,
                     qPrintable(QStringLiteral("'%1' on page %2 at %3,%4").arg(w.text).arg(w.page).arg(w.box.left()).arg(w.box.top())));
        }
        // The footer's "of n" on every page.
        int footers = 0;
        for (qsizetype i = 0; i + 2 < words.size(); ++i)
            if (words[i].text == QStringLiteral("page") && words[i + 2].text == QStringLiteral("of") &&
                words[i + 3].text == QString::number(pages.size()))
                ++footers;
        QCOMPARE(footers, pages.size());
        // Every replica's column header appears (in its column group), for
        // each preparation's table at least once.
        const QString text = PdfText(pdf);
        for (int r = 1; r <= 32; ++r)
            QVERIFY2(text.count(QStringLiteral("Replica %1 ").arg(r)) + text.count(QStringLiteral("Replica %1\n").arg(r)) >= 32,
                     qPrintable(QString::number(r)));
        QVERIFY(text.contains(QStringLiteral("Sample 31")));
    }

    /*! Numbers of a column stand on their decimal symbol, whatever the
        symbol: the symbols' right edges line up. */
    void decimalsAligned_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::newRow("point") << ".";
        QTest::newRow("comma") << ",";
    }
    void decimalsAligned()
    {
        QFETCH(QString, decimal);
        const QLocale loc(decimal == QStringLiteral(",") ? QStringLiteral("de_DE") : QStringLiteral("en_GB"));
        const Report r = SmallReport(decimal.toStdString());
        const QString pdf = write(r, QStringLiteral("aligned%1.pdf").arg(decimal == QStringLiteral(",") ? 1 : 0),
                                  {QPageSize(QPageSize::A4), loc});
        QList<BoxedPage> pages;
        const QList<Word> words = pdfWords(pdf, &pages);
        auto find = [&](const QString& t) {
            for (const Word& w : words)
                if (w.text == t)
                    return w.box;
            return QRectF();
        };
        // The F column: 24.0000 above 792.125. With the symbols one under
        // the other, the shorter whole part starts one digit further right
        // and the longer fraction ends one digit further right.
        const QRectF f1 = find(QStringLiteral("24") + decimal + QStringLiteral("0000"));
        const QRectF f2 = find(QStringLiteral("792") + decimal + QStringLiteral("125"));
        QVERIFY(!f1.isNull() && !f2.isNull());
        const double digit = f1.width() / 7; // six digits and the symbol, digits of equal width
        QVERIFY(f1.left() - f2.left() > digit * 0.5);
        QCOMPARE(qRound((f1.left() - f2.left()) * 10), qRound((f1.right() - f2.right()) * 10));
    }

    /*! A PDF that cannot be written: false, a reason, and no file (the
        temporary one included) in the folder; an existing file stays. */
    void unwritable()
    {
        QString error;
        const QString missing = dir.filePath(QStringLiteral("no-such-folder/report.pdf"));
        QVERIFY(!WriteReportPdf(SmallReport(), {}, missing, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(missing));

        // A folder in the way of the file.
        const QString folder = dir.filePath(QStringLiteral("taken.pdf"));
        QVERIFY(QDir().mkpath(folder));
        error.clear();
        QVERIFY(!WriteReportPdf(SmallReport(), {}, folder, &error));
        QVERIFY(!error.isEmpty());
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        for (const QString& f : left)
            QVERIFY2(!f.startsWith(QStringLiteral("taken.pdf")), qPrintable(f));
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
