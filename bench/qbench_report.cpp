// The report of the largest assay (32 preparations, 32 replicas, 32
// dilutions): building the model, laying it out on pages, building the
// figure's chart, and the whole PDF (layout, figure and every page written).
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <memory>

#include "render/support/ReportFixture.h"
#include "report/render/FigureChart.h"
#include "report/render/ReportOutput.h"
#include "report/render/ReportPages.h"

using namespace valorin::report;

class BenchReport : public QObject {
    Q_OBJECT
    Report report;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        report = LargeReport(32, 32, 32);
    }

    void layout()
    {
        QBENCHMARK {
            const ReportPages pages(report, {});
            QVERIFY(pages.count() > 1);
        }
    }

    void figureChart()
    {
        QBENCHMARK {
            const FigureChart chart(report.figure, QSizeF(480, 290), QLocale::c());
            QVERIFY(chart.hasData());
        }
    }

    void writePdf()
    {
        const QString path = dir.filePath(QStringLiteral("largest.pdf"));
        QString error;
        const std::clock_t cpu0 = std::clock();
        int runs = 0;
        QBENCHMARK {
            QVERIFY2(WriteReportPdf(report, {}, path, &error), qPrintable(error));
            ++runs;
        }
        qInfo("writePdf: %.0f ms of processor time per PDF",
              1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC / std::max(runs, 1));
    }
};

QTEST_MAIN(BenchReport)
#include "qbench_report.moc"
