/*
 * Keeps the last completed analysis run for the Report menu and turns it into a report for four
 * outputs: a report window, a PDF file, the printer and the clipboard. keepRun stores a run and
 * enables the four Report entries; discardRun drops it, disables them and closes any report
 * window. rememberDataFile records the loaded or saved file's path, digest and a snapshot of the
 * record. currentReport joins the kept run with that origin, and each command returns at once when
 * no run is kept.
 */
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPrinter>

#include "report/Report.h"
#include "report/render/ReportOutput.h"
#include "report/render/ReportPages.h"
#include "ui/CommandGuard.h"
#include "ui/MainWindow.h"
#include "ui/ReportWindow.h"
#include "ui/RunRecord.h"

namespace valorin {

namespace {

// The report in the user's regional setting: its paper and its symbols.
report::PageOptions regionalPages()
{
    // A QLocale built without arguments takes the application's default locale, so the paper size
    // and the symbols follow the user's regional setting.
    const QLocale loc;
    return report::PageOptions{report::PageSizeFor(loc), loc};
}

} // namespace

void MainWindow::keepRun(std::unique_ptr<CompletedRun> run)
{
    run_ = std::move(run);
    // Enabled together here and disabled together in discardRun, so the four entries follow
    // whether run_ holds a run.
    for (QAction* a : {mnuReportShow, mnuReportPdf, mnuReportPrint, mnuReportCopy})
        a->setEnabled(true);
    // This comes after run_ is set, so currentReport reads the new run.
    if (report_) // an open report window follows the latest run
        report_->setReport(currentReport(), regionalPages());
}

void MainWindow::discardRun()
{
    run_.reset();
    for (QAction* a : {mnuReportShow, mnuReportPdf, mnuReportPrint, mnuReportCopy})
        a->setEnabled(false);
    if (report_)
        report_->close(); // its report is no longer that of a completed run
    // Forgetting the window means the next Show Report builds a fresh one.
    report_ = nullptr;
}

void MainWindow::rememberDataFile(bool saved, const std::string& sha256)
{
    if (sha256.empty()) { // loaded or written, yet unreadable: nothing to trace it by
        origin_.reset();
        return;
    }
    auto o = std::make_unique<DataFileOrigin>();
    // The path is made absolute now, so later uses of it do not depend on the working directory.
    o->path = QFileInfo(FileName).absoluteFilePath().toStdString();
    o->sha256 = sha256;
    // The snapshot is taken after the load or save, so it matches the file; a later run can then
    // be compared with it.
    o->snapshot = TakeSnapshot(data());
    o->last = saved ? report::FileOrigin::Event::Saved : report::FileOrigin::Event::Loaded;
    origin_ = std::move(o);
}

report::Report MainWindow::currentReport() const
{
    report::ReportInput in;
    // Precondition: run_ is set; each caller checks it or has just set it. The report reads the
    // run's own copy of the record, so edits made after the run do not reach it.
    in.data = run_->data.get();
    in.details = &run_->details;
    in.window = &run_->window;
    if (origin_) {
        in.origin.path = origin_->path;
        in.origin.sha256 = origin_->sha256;
        in.origin.last = origin_->last;
        // A run made after editing a stored field without saving is marked Changed; saving then
        // takes a new snapshot, and the next run is Unchanged.
        in.origin.state = StoredFieldsDiffer(*run_->data, origin_->snapshot) ? report::FileOrigin::State::Changed
                                                                               : report::FileOrigin::State::Unchanged;
    }
    in.runTime = run_->runTime;
    in.user = run_->user;
    in.sym = run_->sym;
    return report::BuildReport(in);
}

void MainWindow::ShowReport()
{
    RunCommand(this, QStringLiteral("Show Report"), [this] {
        // The slot can still be reached with no run, for example directly, so it returns quietly.
        if (!run_)
            return;
        if (!report_) {
            report_ = new ReportWindow;
            // Not owned by this window, but it goes with it.
            ReportWindow* w = report_;
            connect(this, &QObject::destroyed, w, [w] { delete w; });
        }
        // The report is rebuilt on each show, so the window gets the current origin state.
        report_->setReport(currentReport(), regionalPages());
        report_->show();
        report_->raise();
        report_->activateWindow();
    });
}

void MainWindow::SaveReportPdf()
{
    RunCommand(this, QStringLiteral("Save Report as PDF"), [this] {
        if (!run_)
            return;
        const report::Report rep = currentReport();
        // The data file's name with ".pdf", beside it; for an assay never saved,
        // the report's title.
        QString proposed = QString::fromStdString(rep.title) + QStringLiteral(".pdf");
        if (origin_) {
            const QFileInfo data(QString::fromStdString(origin_->path));
            // completeBaseName drops only the last suffix: "/data/a.b.vld" proposes
            // "/data/a.b.pdf".
            proposed = data.dir().filePath(data.completeBaseName() + QStringLiteral(".pdf"));
        }
        const FileDialogSettings dlg{QStringLiteral("PDF files (*.pdf)|*.pdf|All files (*.*)|*.*"), QStringLiteral("pdf"),
                                     proposed};
        const QString path = Seams().SavePath(this, dlg);
        if (path.isEmpty())
            return;
        QString reason;
        if (!report::WriteReportPdf(rep, regionalPages(), path, &reason))
            Seams().Message(this, QStringLiteral("Save Report as PDF"),
                            QStringLiteral("The report could not be saved as %1: %2.").arg(path, reason), MsgIcon::Warning);
    });
}

void MainWindow::PrintReport()
{
    RunCommand(this, QStringLiteral("Print Report"), [this] {
        if (!run_)
            return;
        // Checked before the report is built, so with no printer nothing else is done.
        if (!Seams().HasPrinter()) {
            Seams().Message(this, QStringLiteral("Print Report"),
                            QStringLiteral("No printer is set up on this computer. Set one up in the system's settings, "
                                           "or use \"Save Report as PDF...\"."),
                            MsgIcon::Warning);
            return;
        }
        const report::Report rep = currentReport();
        QPrinter printer(QPrinter::HighResolution);
        // Set before the dialog, so the dialog starts from the regional paper.
        printer.setPageSize(report::PageSizeFor(QLocale()));
        printer.setDocName(QString::fromStdString(rep.title));
        // A cancelled dialog prints nothing and shows no message.
        if (!Seams().PrintDialog(this, printer))
            return;
        QString reason;
        if (!report::PrintReport(rep, QLocale(), printer, &reason))
            Seams().Message(this, QStringLiteral("Print Report"),
                            QStringLiteral("The report could not be printed: %1.").arg(reason), MsgIcon::Warning);
    });
}

void MainWindow::CopyResults()
{
    RunCommand(this, QStringLiteral("Copy Results"), [this] {
        if (!run_)
            return;
        QGuiApplication::clipboard()->setText(QString::fromStdString(report::ResultsText(currentReport())));
    });
}

} // namespace valorin
