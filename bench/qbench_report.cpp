// The report of the largest assay (31 samples, 32 replicas, 32 dilutions:
// 32768 responses) set on pages: the layout alone, Figure 1's chart alone,
// and the whole PDF as "Save Report as PDF" writes it (layout, figure, every
// page). Each also prints its processor time, which a busy machine does not
// inflate as it does the wall-clock time.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <memory>

#include "analysis/AnalysisRun.h"
#include "analysis/support/Assays.h"
#include "report/Report.h"
#include "report/render/FigureChart.h"
#include "report/render/ReportOutput.h"
#include "report/render/ReportPages.h"

using namespace valorin;
using namespace valorin::report;

namespace {

// Processor time of `body`, run `runs` times, per run, in ms.
template <class F>
double cpuMs(int runs, F body)
{
    const std::clock_t c0 = std::clock();
    for (int i = 0; i < runs; ++i)
        body();
    return 1000.0 * double(std::clock() - c0) / CLOCKS_PER_SEC / runs;
}

} // namespace

class BenchReport : public QObject {
    Q_OBJECT
    std::unique_ptr<AssayData> data;
    RecordedWindow window;
    RunDetails details;
    Report report;
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        // Deterministic pseudo-random responses, as bench_report fills them.
        data = NewAssay(31, 32, 32, 1);
        unsigned x = 12345;
        for (int s = 0; s <= 31; ++s)
            for (int r = 1; r <= 32; ++r)
                for (int j = 1; j <= 32; ++j) {
                    x = x * 1103515245u + 12345u;
                    data->RawDat(s, r, j) =
                        static_cast<float>(10 * j + 0.5 * s + 0.2 * s * j + ((x >> 16) % 1000) / 250.0);
                }
        RunAnalysisSteps(*data, window, DisplaySymbols{}, &details);
        ReportInput in;
        in.data = data.get();
        in.details = &details;
        in.window = &window;
        in.origin = {FileOrigin::State::Unchanged, "/lab/largest.vld", std::string(64, '0')};
        in.runTime = "2026-12-13T14:05:09+01:00";
        in.user = "bench";
        report = BuildReport(in);
    }

    void layout()
    {
        QBENCHMARK {
            const ReportPages pages(report, {});
            QVERIFY(pages.count() > 1);
        }
        qInfo("layout: %.0f ms of processor time", cpuMs(3, [&] { ReportPages pages(report, {}); }));
    }

    void figureChart()
    {
        QBENCHMARK {
            const FigureChart chart(report.figure, QSizeF(480, 290), QLocale::c());
            QVERIFY(chart.hasData());
        }
        qInfo("figure chart: %.0f ms of processor time",
              cpuMs(3, [&] { FigureChart chart(report.figure, QSizeF(480, 290), QLocale::c()); }));
    }

    void writePdf()
    {
        const QString path = dir.filePath(QStringLiteral("largest.pdf"));
        QString error;
        QBENCHMARK {
            QVERIFY2(WriteReportPdf(report, {}, path, &error), qPrintable(error));
        }
        qInfo("whole PDF: %.0f ms of processor time",
              cpuMs(3, [&] { WriteReportPdf(report, {}, path, &error); }));
    }
};

QTEST_MAIN(BenchReport)
#include "qbench_report.moc"
