/*
 * Sends the pages of ReportPages either to a PDF file or to a printer. Both lay the report out
 * first and begin a QPainter on the device. They then paint the pages in order, with a new page
 * only between two pages, and end the painter. The PDF goes through a QSaveFile, so path is
 * replaced only by a committed file.
 */
#include "report/render/ReportOutput.h"

#include <algorithm>

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>


namespace valorin::report {

namespace {

QString creator(const Report& r) { return QStringLiteral("Valorin ") + QString::fromStdString(r.version); }

} // namespace

bool WriteReportPdf(const Report& report, const PageOptions& options, const QString& path, QString* error)
{
    const ReportPages pages(report, options);
    QSaveFile file(path); // a temporary file beside path, renamed by commit()
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The writer and its painter live in this block, so both are done with the file before
        // commit() renames it.
        QPdfWriter writer(&file);
        // The writer's resolution equals the layout's, so page coordinates need no scaling here,
        // unlike in PrintReport.
        writer.setResolution(int(ReportPages::DotsPerInch));
        writer.setPageLayout(QPageLayout(pages.pageSize(), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(QString::fromStdString(report.title));
        writer.setCreator(creator(report));
        QPainter p;
        if (!p.begin(&writer)) {
            // Drops the temporary file, so path is left as it was.
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("the PDF could not be started");
            return false;
        }
        for (int i = 0; i < pages.count(); ++i) {
            if (i > 0)
                writer.newPage();
            pages.paint(p, i);
        }
        p.end();
    }
    if (!file.commit()) { // a failed write or rename: the temporary file is removed
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool PrintReport(const Report& report, const QLocale& locale, QPrinter& printer, QString* error)
{
    printer.setFullPage(true); // the layout has its own margins, measured from the paper's edge
    printer.setDocName(QString::fromStdString(report.title));
    printer.setCreator(creator(report));
    const ReportPages pages(report, PageOptions{printer.pageLayout().pageSize(), locale});
    int first = 0, last = pages.count() - 1;
    // The dialog counts pages from 1, and a fromPage() of 0 means all pages: 2 to 5 on a 3-page
    // report gives indices 1 and 2, and a toPage() below fromPage() prints the first page alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, std::max(first, printer.toPage() - 1));
    }
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("the printer could not be started");
        return false;
    }
    // Layout units are at DotsPerInch; on a printer at twice that resolution, each unit becomes
    // two device pixels.
    const double scale = printer.resolution() / ReportPages::DotsPerInch;
    p.scale(scale, scale);
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        pages.paint(p, i);
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("the printer stopped before the last page");
        return false;
    }
    return true;
}

} // namespace valorin::report
