
#include "analysis/AnalysisRun.h"
#include "assay/Failure.h"
#include "assay/NumberText.h"
#include "ui/CommandGuard.h"
#include "report/render/RunStamp.h"
#include "ui/MainWindow.h"
#include "ui/RegionalSymbols.h"
#include "ui/ResultsWindow.h"
#include "ui/RunRecord.h"

namespace valorin {

// "Analyze" / "&Analyze": close the editor (its page is committed), capture
// the parameters, run the analysis into the results window. Any failure on
// the way ends the run with the one message; nothing is undone, and the
// results window keeps what was written before the failure. Anything else
// that escapes ends the command at its edge (RunCommand).
//
// For the report, the run's writes go both to the results window and to a
// record of its own; a run that completes is kept with a copy of the record
// as it read it, a failing one leaves no report.
void MainWindow::RunAnalysis()
{
    RunCommand(this, QStringLiteral("Analyze"), [this] {
        try {
            closeEditor(); // commits the page on show
            CaptureParams(readForm(), data());
            if (!resOut_ || resOut_->Closed()) {
                resOut_ = new ResultsWindow;
                // Not owned by this window, but it goes with it.
                ResultsWindow* w = resOut_;
                connect(this, &QObject::destroyed, w, [w] { delete w; });
                connect(w, &ResultsWindow::closed, this, &MainWindow::discardRun);
            }
            auto run = std::make_unique<CompletedRun>();
            run->runTime = report::RunTimeNow();
            run->user = report::LoginName();
            run->sym = RegionalSymbols();
            TeeSink sink(*resOut_, run->window);
            RunAnalysisSteps(data(), sink, run->sym, &run->details);
            run->data = std::make_unique<AssayData>(data());
            keepRun(std::move(run));
        } catch (const Failure& f) {
            discardRun();
            Seams().Beep();
            Seams().Message(this, QStringLiteral("Error ") + QString::fromStdString(NumTextI(f.code)),
                            QStringLiteral("Nonsense Data"), MsgIcon::None);
        } catch (...) {
            discardRun(); // the results window no longer shows the kept run
            throw;
        }
    });
}

void MainWindow::closeResults()
{
    if (resOut_)
        resOut_->close(); // destroyed once control is back in the event loop
    resOut_ = nullptr;
}

} // namespace valorin
