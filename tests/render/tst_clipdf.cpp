// valorin-analyze --pdf: the report of an analysed file as DIR/<name>.pdf,
// none for a file whose run fails or that cannot be read.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "cli/FileReport.h"
#include "cli/PdfOutput.h"
#include "datafile/VldFile.h"
#include "support/PdfText.h"

using namespace valorin;

namespace {

QString example(const char* name) { return QStringLiteral(VALORIN_SOURCE_DIR "/examples/") + QLatin1String(name); }

} // namespace

class TestCliPdf : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    /*! The PDF's name: the data file's without ".vld", in the folder. */
    void pdfPath_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("folder and .vld") << "lab/2026/batch-7.vld" << "out/batch-7.pdf";
        QTest::newRow(".VLD in capitals") << "BATCH.VLD" << "out/BATCH.pdf";
        QTest::newRow("another extension is kept") << "batch.dat" << "out/batch.dat.pdf";
    }
    void pdfPath()
    {
        QFETCH(QString, file);
        QFETCH(QString, pdf);
        QCOMPARE(QString::fromStdString(PdfPathFor(file.toStdString(), "out")), pdf);
    }

    /*! An analysed example: its PDF holds the estimates as the text report
        shows them and the file's digest; the folder is made if missing. */
    void writesReport()
    {
        const FileReport r = AnalyzeFile(example("randomised-blocks.vld").toStdString(), true);
        QCOMPARE(int(r.outcome), int(Outcome::Results));
        const QString out = dir.filePath(QStringLiteral("new/folder"));
        std::string error;
        QVERIFY2(WritePdfReport(r, out.toStdString(), &error), error.c_str());
        const QString text = PdfText(out + QStringLiteral("/randomised-blocks.pdf"));
        for (const auto& col : r.window.cells)
            for (int row = 1; row <= 5; ++row)
                QVERIFY2(text.contains(QString::fromStdString(col[row]->text)), col[row]->text.c_str());
        for (const char* row : {"Preparations", "Regression", "Non-parallelism", "Blocks", "Residual error", "Total"})
            QVERIFY2(text.contains(QLatin1String(row)), row);
        QVERIFY(text.contains(QString::fromStdString(r.sha256)));
    }

    /*! A run that fails and a file that cannot be read get no PDF. */
    void noReportWithoutResults()
    {
        auto a = std::make_unique<AssayData>();
        StartAssay(*a);
        QVERIFY(ReadVldFile(example("worked-example.vld").toStdString(), *a));
        a->SmpWeight(1) = 0; // the run ends in "Nonsense Data"
        const QString failing = dir.filePath(QStringLiteral("failing.vld"));
        QVERIFY(WriteVldFile(failing.toStdString(), *a));
        for (const QString& f : {failing, dir.filePath(QStringLiteral("missing.vld"))}) {
            const FileReport r = AnalyzeFile(f.toStdString(), true);
            QVERIFY(r.outcome != Outcome::Results);
            std::string error;
            QVERIFY(!WritePdfReport(r, dir.path().toStdString(), &error));
            QVERIFY(error.empty());
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("failing.pdf"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.pdf"))));
    }
};

QTEST_MAIN(TestCliPdf)
#include "tst_clipdf.moc"
