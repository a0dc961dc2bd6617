// The "&Report" menu on the real main window: where it stands, when its
// entries are enabled, "Copy Results" on the clipboard, "Save Report as
// PDF..." through the file dialog's seam (read back with pdftotext),
// printing through the print dialog's seam, and the report window.
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "report/render/ReportPages.h"
#include "report/render/ReportView.h"
#include "support/FakeSeams.h"
#include "ui/MainWindow.h"
#include "ui/ReportWindow.h"
#include "ui/ResultsWindow.h"
#include "ui/toolkit/Grid.h"
#include "support/PdfText.h"

using namespace valorin;

namespace {

const char* const ReportEntries[] = {"mnuReportShow", "mnuReportPdf", "mnuReportPrint", "mnuReportCopy"};

QString example(const char* name) { return QStringLiteral(VALORIN_SOURCE_DIR "/examples/") + QLatin1String(name); }

QString sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

template <class W>
W* topLevel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

} // namespace

class TestReportMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSeams> seams;
    std::unique_ptr<MainWindow> mw;
    QTemporaryDir dir;

    QAction* action(const char* name) { return mw->findChild<QAction*>(QLatin1String(name)); }
    bool reportEnabled()
    {
        int on = 0;
        for (const char* n : ReportEntries)
            on += action(n)->isEnabled() ? 1 : 0;
        if (on != 0 && on != 4)
            qWarning("the report entries disagree");
        return on == 4;
    }
    // Ctrl+key on the main window, made active first (the report window
    // takes the focus when it opens).
    void ctrl(Qt::Key key)
    {
        mw->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mw.get()));
        QTest::keyClick(mw.get(), key, Qt::ControlModifier);
    }
    void load(const char* name)
    {
        seams->openAnswers << example(name);
        ctrl(Qt::Key_O);
    }
    void analyze() { ctrl(Qt::Key_A); }
    // The PDF "Save Report as PDF..." writes for the current run.
    QString savedPdfText(const QString& name)
    {
        const QString path = dir.filePath(name);
        seams->saveAnswers << path;
        action("mnuReportPdf")->trigger();
        return QFile::exists(path) ? PdfText(path) : QString();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(dir.isValid());
    }
    void init()
    {
        seams = std::make_unique<FakeSeams>();
        mw = std::make_unique<MainWindow>();
        mw->show();
    }
    void cleanup()
    {
        mw.reset();
        seams.reset();
        QLocale::setDefault(QLocale::c());
    }

    /*! "&Report" stands between "&File" and "&Info" with its four entries,
        all disabled at start. */
    void menuAtStart()
    {
        QStringList menus;
        for (QAction* a : mw->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&Report", "&Info"}));
        const QStringList captions{"&Show Report", "Save Report as &PDF...", "P&rint Report...", "&Copy Results"};
        const QList<QAction*> entries = mw->findChild<QMenu*>(QStringLiteral("mnuReport"))->actions();
        QCOMPARE(entries.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(entries[i]->objectName(), QLatin1String(ReportEntries[i]));
            QCOMPARE(entries[i]->text(), captions[i]);
        }
        QCOMPARE(action("mnuReportShow")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(!reportEnabled());
        // Ctrl+R with nothing to report opens nothing.
        ctrl(Qt::Key_R);
        QVERIFY(!topLevel<ReportWindow>());
    }

    /*! The entries follow the run: on after a completed one, off after a
        failing one and once the results window is closed, whoever closes it. */
    void menuStates_data()
    {
        QTest::addColumn<QString>("after");
        QTest::newRow("a failing run") << "fail";
        QTest::newRow("the user closes the results window") << "close";
        QTest::newRow("Load Data (cancelled) closes the results window") << "load";
        QTest::newRow("Edit Data closes the results window") << "edit";
    }
    void menuStates()
    {
        QFETCH(QString, after);
        load("worked-example.vld");
        analyze();
        QVERIFY(topLevel<ResultsWindow>());
        QVERIFY(reportEnabled());
        ctrl(Qt::Key_R);
        QVERIFY(topLevel<ReportWindow>());

        if (after == QStringLiteral("fail")) {
            mw->data().SmpWeight(1) = 0; // the sample's weight 0: the run ends in "Nonsense Data"
            analyze();
            QCOMPARE(seams->messages.size(), 1);
            QCOMPARE(seams->messages[0].text, QStringLiteral("Nonsense Data"));
        } else if (after == QStringLiteral("close")) {
            topLevel<ResultsWindow>()->close();
        } else if (after == QStringLiteral("load")) {
            ctrl(Qt::Key_O); // no answer: cancelled
        } else {
            ctrl(Qt::Key_E);
        }
        QVERIFY(!reportEnabled());
        QVERIFY(!topLevel<ReportWindow>()); // the report of a run that is gone is not shown

        // A completed run enables them again.
        mw->data().SmpWeight(1) = 1;
        analyze();
        QVERIFY(reportEnabled());
    }

    /*! "Copy Results": the tests and the estimates, tab-separated, each
        figure the very text of the results window, in the regional symbols. */
    void copyResults_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("potency");
        QTest::newRow("point") << "C" << "1.295";
        QTest::newRow("comma (German)") << "de_DE" << "1,295";
    }
    void copyResults()
    {
        QFETCH(QString, locale);
        QFETCH(QString, potency);
        QLocale::setDefault(QLocale(locale));
        load("worked-example.vld");
        analyze();
        ResultsWindow* res = topLevel<ResultsWindow>();
        QVERIFY(res);
        auto box = [&](const char* n) { return res->findChild<QLineEdit*>(QLatin1String(n))->text(); };
        Grid* grid = res->findChild<Grid*>(QStringLiteral("TabResOut"));
        QStringList estimates{grid->TextAt(0, 1)};
        for (int r = 1; r <= 5; ++r)
            estimates << grid->TextAt(r, 1);
        QCOMPARE(estimates[1], potency);

        QApplication::clipboard()->clear();
        action("mnuReportCopy")->trigger();
        const QString expected = QStringLiteral("Test\tp\tResult\n") +
                                 QStringLiteral("Significance of regression (p<0.05)\t") + box("txtSigReg") +
                                 QStringLiteral("\tpasses\n") + QStringLiteral("Non-parallelism (p>0.05)\t") +
                                 box("txtNPar") + QStringLiteral("\tpasses\n") +
                                 QStringLiteral("Non-linearity (p>0.05)\t") + box("txtNLin") +
                                 QStringLiteral("\tpasses\n") +
                                 QStringLiteral("Sample\tPotency\t% of Standard\tLower Confidence Limit\t"
                                                "Upper Confidence Limit\t\u00b1%\n") +
                                 estimates.join(QLatin1Char('\t')) + QLatin1Char('\n');
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    /*! "Save Report as PDF...": the dialog proposes the data file's name
        with ".pdf"; the PDF holds the window's estimates, the rows of the
        analysis of variance and the data file's SHA-256. */
    void savePdf()
    {
        load("worked-example.vld");
        analyze();
        ResultsWindow* res = topLevel<ResultsWindow>();
        Grid* grid = res->findChild<Grid*>(QStringLiteral("TabResOut"));
        const int before = int(seams->dialogs.size());
        const QString text = savedPdfText(QStringLiteral("worked.pdf"));
        QCOMPARE(seams->messages.size(), 0);
        QCOMPARE(int(seams->dialogs.size()), before + 1);
        const FileDialogSettings& d = seams->dialogs.last();
        QCOMPARE(d.defaultExt, QStringLiteral("pdf"));
        QVERIFY(d.filter.startsWith(QStringLiteral("PDF files (*.pdf)|*.pdf")));
        QCOMPARE(d.defaultName, QStringLiteral(VALORIN_SOURCE_DIR "/examples/worked-example.pdf"));

        for (int r = 1; r <= 5; ++r)
            QVERIFY2(text.contains(QStringLiteral(" ") + grid->TextAt(r, 1).trimmed()), qPrintable(grid->TextAt(r, 1)));
        for (const char* row : {"Preparations", "Regression", "Non-parallelism", "Non-linearity", "Treatments",
                                "Residual error", "Total"})
            QVERIFY2(text.contains(QLatin1String(row)), row);
        QVERIFY(text.contains(sha256Of(example("worked-example.vld"))));
        QVERIFY(text.contains(res->findChild<QLineEdit*>(QStringLiteral("txtNPar"))->text()));
        QVERIFY(!text.contains(QStringLiteral("changed since")));

        // Cancelled: nothing is written or said.
        action("mnuReportPdf")->trigger();
        QCOMPARE(seams->messages.size(), 0);
    }

    /*! A PDF that cannot be written: a message naming the file and the
        reason, and no file. */
    void savePdfFails()
    {
        load("worked-example.vld");
        analyze();
        const QString path = dir.filePath(QStringLiteral("missing-folder/worked.pdf"));
        seams->saveAnswers << path;
        action("mnuReportPdf")->trigger();
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(seams->messages[0].title, QStringLiteral("Save Report as PDF"));
        QVERIFY(seams->messages[0].text.contains(path));
        QCOMPARE(seams->messages[0].icon, MsgIcon::Warning);
        QVERIFY(!QFile::exists(path));
    }

    /*! The header traces the data: never saved, the file as loaded, and a
        record changed since it was loaded or saved. */
    void origin()
    {
        // Typed in: the worked example's counts and responses, never saved.
        mw->findChild<QLineEdit*>(QStringLiteral("TxtRepN"))->setText(QStringLiteral("2"));
        const float std[3][2] = {{12, 13}, {18, 19}, {25, 24}}, smp[3][2] = {{14, 15}, {21, 20}, {27, 28}};
        for (int j = 0; j < 3; ++j)
            for (int r = 0; r < 2; ++r) {
                mw->data().RawDat(0, r + 1, j + 1) = std[j][r];
                mw->data().RawDat(1, r + 1, j + 1) = smp[j][r];
            }
        analyze();
        QString text = savedPdfText(QStringLiteral("typed.pdf"));
        QVERIFY(text.contains(QStringLiteral("not saved")));
        QVERIFY(!text.contains(QStringLiteral("SHA-256 ")) || text.contains(QStringLiteral("SHA-256 not saved")));

        // Saved: the saved file's digest; a response changed afterwards.
        const QString saved = dir.filePath(QStringLiteral("typed.vld"));
        seams->saveAnswers << saved;
        ctrl(Qt::Key_S);
        QVERIFY(QFile::exists(saved));
        analyze();
        text = savedPdfText(QStringLiteral("saved.pdf"));
        QVERIFY(text.contains(sha256Of(saved)));
        QVERIFY(!text.contains(QStringLiteral("changed since")));
        mw->data().RawDat(1, 1, 1) = 15;
        analyze();
        text = savedPdfText(QStringLiteral("changed.pdf"));
        QVERIFY(text.contains(sha256Of(saved)));
        QVERIFY(text.contains(QStringLiteral("The assay has changed since it was saved")));

        // Loaded, then changed.
        load("worked-example.vld");
        mw->data().RawDat(0, 1, 1) = 11;
        analyze();
        text = savedPdfText(QStringLiteral("loaded-changed.pdf"));
        QVERIFY(text.contains(sha256Of(example("worked-example.vld"))));
        QVERIFY(text.contains(QStringLiteral("The assay has changed since it was loaded")));
    }

    /*! Printing: with no printer a clear message and no dialog; with one,
        the dialog, then the pages on the printer (here a PDF file). */
    void print()
    {
        load("worked-example.vld");
        analyze();
        seams->printers = false;
        action("mnuReportPrint")->trigger();
        QCOMPARE(seams->printDialogs, 0);
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(seams->messages[0].title, QStringLiteral("Print Report"));
        QVERIFY(seams->messages[0].text.contains(QStringLiteral("No printer")));

        seams->messages.clear();
        seams->printers = true;
        const QString out = dir.filePath(QStringLiteral("printed.pdf"));
        seams->onPrintDialog = [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(out);
        };
        seams->printAnswer = false; // cancelled
        action("mnuReportPrint")->trigger();
        QCOMPARE(seams->printDialogs, 1);
        QVERIFY(!QFile::exists(out));
        seams->printAnswer = true;
        action("mnuReportPrint")->trigger();
        QCOMPARE(seams->messages.size(), 0);
        const QString text = PdfText(out);
        QVERIFY(text.contains(QStringLiteral("Analysis of variance")));
        QVERIFY(text.contains(sha256Of(example("worked-example.vld"))));
    }

    /*! "&Show Report" (Ctrl+R): the report window with the report's pages;
        a new run while it is open shows the new report. */
    void showReport()
    {
        load("worked-example.vld");
        analyze();
        ctrl(Qt::Key_R);
        ReportWindow* w = topLevel<ReportWindow>();
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("Frm_Report"));
        const report::ReportPages* first = w->view()->pages();
        QVERIFY(first && first->count() >= 1);
        load("randomised-blocks.vld"); // closes the results, and with them the report
        QVERIFY(!topLevel<ReportWindow>());
        analyze();
        ctrl(Qt::Key_R);
        QVERIFY(topLevel<ReportWindow>());
        QVERIFY(topLevel<ReportWindow>()->windowTitle().contains(QStringLiteral("randomised-blocks.vld")));
    }
};

QTEST_MAIN(TestReportMenu)
#include "tst_reportmenu.moc"
