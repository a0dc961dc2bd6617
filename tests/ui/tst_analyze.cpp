// The "Analyze" command end to end on the real main window: Ctrl+A closes
// the editor, captures the parameters, runs the analysis into the results
// window and shows it; every failure ends in the one "Nonsense Data" message
// with its code, leaving what was written so far.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <bit>
#include <memory>

#include "support/FakeSeams.h"
#include "ui/MainWindow.h"
#include "ui/RawDataEditor.h"
#include "ui/ResultsWindow.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/SpinButton.h"

using namespace valorin;

namespace {

const QColor Red(255, 0, 0);

// Responses of one preparation: replicas across, dilutions down.
using Page = QList<QList<float>>;

// The worked example: one sample, two replicas, three dilutions.
const Page WorkedStd = {{12, 13}, {18, 19}, {25, 24}};
const Page WorkedSmp = {{14, 15}, {21, 20}, {27, 28}};

// The results window in force (not one already closed), or nullptr.
ResultsWindow* results()
{
    ResultsWindow* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<ResultsWindow*>(w); r && !r->Closed()) {
            if (found)
                qFatal("more than one results window");
            found = r;
        }
    return found;
}

Grid* grid(QWidget* w) { return w->findChild<Grid*>(QStringLiteral("TabResOut")); }
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); }
QColor textColour(QWidget* w, const char* name) { return box(w, name)->palette().color(QPalette::Text); }

// Rows 0 to 5 of one grid column.
QStringList column(QWidget* w, int col)
{
    QStringList c;
    for (int r = 0; r < 6; ++r)
        c << grid(w)->TextAt(r, col);
    return c;
}

} // namespace

class TestAnalyze : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeSeams> seams;
    std::unique_ptr<MainWindow> mw;

    void setBox(const char* name, const QString& text)
    {
        auto* e = mw->findChild<QLineEdit*>(QLatin1String(name));
        QVERIFY2(e, name);
        e->setText(text);
    }
    void counts(int smpN, int repN, int dilN)
    {
        setBox("TxtSmpN", QString::number(smpN));
        setBox("TxtRepN", QString::number(repN));
        setBox("TxtDilN", QString::number(dilN));
    }
    void put(int prep, const Page& page, float offset = 0)
    {
        for (int j = 0; j < page.size(); ++j)
            for (int r = 0; r < page[j].size(); ++r)
                mw->data().RawDat(prep, r + 1, j + 1) = page[j][r] + offset;
    }
    void analyze() { QTest::keyClick(mw.get(), Qt::Key_A, Qt::ControlModifier); }
    void expectNoMessage()
    {
        QCOMPARE(seams->beeps, 0);
        QCOMPARE(seams->messages.size(), 0);
    }
    // The one failure message, with its title; then forgets it.
    void expectFailure(const char* title)
    {
        QCOMPARE(seams->beeps, 1);
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(seams->messages[0].title, QString::fromLatin1(title));
        QCOMPARE(seams->messages[0].text, QStringLiteral("Nonsense Data"));
        QCOMPARE(seams->messages[0].icon, MsgIcon::None);
        seams->beeps = 0;
        seams->messages.clear();
    }
    // The editor as "Edit Data" opened it.
    RawDataEditor* editor()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<RawDataEditor*>(w); e && e->isVisible())
                return e;
        return nullptr;
    }
    // Types a page the way a user does: a click on the first cell, then the
    // responses, each closed by the arrow that leads to the next cell (along
    // a row, then down and back along the next), the last by Enter.
    void typePage(RawDataEditor* ed, const Page& page)
    {
        Grid* g = ed->grid();
        CellEditor* edt = ed->cellEditor();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
        const int dils = int(page.size()), reps = int(page[0].size());
        for (int j = 0; j < dils; ++j)
            for (int k = 0; k < reps; ++k) {
                const bool forward = j % 2 == 0;
                const int r = forward ? k : reps - 1 - k;
                const QString text = QString::number(page[j][r]);
                if (edt->isVisible()) {
                    QTest::keyClicks(edt, text);
                } else { // the first character on the grid opens the editor
                    QTest::keyClick(g, text.at(0).toLatin1());
                    QTest::keyClicks(edt, text.mid(1));
                }
                const Qt::Key next = k < reps - 1 ? (forward ? Qt::Key_Right : Qt::Key_Left)
                                     : j < dils - 1 ? Qt::Key_Down
                                                    : Qt::Key_Return;
                QTest::keyClick(edt, next);
            }
    }
    void typeWeight(RawDataEditor* ed, const QString& text)
    {
        QLineEdit* box = ed->weightBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The worked example in the record, parameters as the window starts.
    void putWorkedExample()
    {
        counts(1, 2, 3);
        put(0, WorkedStd);
        put(1, WorkedSmp);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        seams = std::make_unique<FakeSeams>();
        mw = std::make_unique<MainWindow>();
        mw->show();
        mw->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mw.get()));
    }
    void cleanup()
    {
        mw.reset(); // the results window goes with it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(results(), nullptr);
        seams.reset();
        QLocale::setDefault(QLocale::c());
    }

    // The worked example, under a point and under a comma as decimal symbol.
    void workedExample_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QStringList>("probs");
        QTest::newRow("point") << QLocale::c() << QStringList{"1.295", "129.534", "1.158", "1.456", "12.1"}
                               << QStringList{"0.00000", "0.35592", "0.72904"};
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany)
                               << QStringList{"1,295", "129,534", "1,158", "1,456", "12,1"}
                               << QStringList{"0,00000", "0,35592", "0,72904"};
    }
    void workedExample()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, probs);
        QLocale::setDefault(locale);
        putWorkedExample();
        QCOMPARE(results(), nullptr);
        analyze();
        expectNoMessage();
        ResultsWindow* w = results();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->parentWidget(), nullptr);
        Grid* g = grid(w);
        QCOMPARE(g->Rows(), 6);
        QCOMPARE(g->Cols(), 2);
        QCOMPARE(column(w, 0), QStringList({"", "Potency", "% of Standard", "Lower Confidence Limit",
                                            "Upper Confidence Limit", QString::fromUtf8("\u00b1%")}));
        QCOMPARE(column(w, 1), QStringList{"Sample 1"} + figures);
        const char* names[] = {"txtSigReg", "txtNPar", "txtNLin"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(box(w, names[i])->text(), probs[i]);
            QVERIFY(textColour(w, names[i]) != Red);
            QVERIFY(box(w, names[i])->isVisible());
        }
        // The parameters were captured into the record.
        QCOMPARE(mw->data().DilN.toInt(), 3);
    }

    // The worked example typed through the editor, the sample's page left
    // open: Ctrl+A commits it, closes the editor and shows the figures.
    // Doubling the standard's weight doubles potency and limits only.
    void typedWorkedExample_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("stdWeight");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<QString>("nonPar");
        QTest::newRow("point") << QLocale::c() << "1" << QStringList{"1.295", "129.534", "1.158", "1.456", "12.1"}
                               << "0.35592";
        QTest::newRow("comma") << QLocale(QLocale::German, QLocale::Germany) << "1"
                               << QStringList{"1,295", "129,534", "1,158", "1,456", "12,1"} << "0,35592";
        QTest::newRow("standard weighs 2")
            << QLocale::c() << "2" << QStringList{"2.591", "259.068", "2.317", "2.911", "12.1"} << "0.35592";
    }
    void typedWorkedExample()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, stdWeight);
        QFETCH(QStringList, figures);
        QFETCH(QString, nonPar);
        QLocale::setDefault(locale);
        QTest::keyClick(mw.get(), Qt::Key_E, Qt::ControlModifier);
        QPointer<RawDataEditor> ed = editor();
        QVERIFY(ed);
        QVERIFY(QTest::qWaitForWindowActive(ed));
        typePage(ed, WorkedStd);
        typeWeight(ed, stdWeight);
        QTest::mouseClick(ed->spin()->upButton(), Qt::LeftButton);
        QCOMPARE(ed->grid()->TextAt(0, 0), QStringLiteral("Sample 1"));
        typePage(ed, WorkedSmp);
        typeWeight(ed, "1");
        // Nothing of the sample's page is in the record yet.
        QCOMPARE(mw->data().RawDat(1, 2, 3), 0.0f);

        mw->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), mw.get());
        analyze();
        expectNoMessage();
        QVERIFY(!ed || !ed->isVisible());
        QCOMPARE(std::bit_cast<quint32>(mw->data().RawDat(1, 2, 3)), std::bit_cast<quint32>(28.0f));
        QCOMPARE(std::bit_cast<quint32>(mw->data().SmpWeight(0)), std::bit_cast<quint32>(stdWeight.toFloat()));
        ResultsWindow* w = results();
        QVERIFY(w && w->isVisible());
        QCOMPARE(column(w, 1), QStringList{"Sample 1"} + figures);
        QCOMPARE(box(w, "txtNPar")->text(), nonPar);
        for (const char* name : {"txtSigReg", "txtNPar", "txtNLin"})
            QVERIFY(textColour(w, name) != Red);
    }

    // One window, reused: two dilutions hide the non-linearity line, three
    // show it again; a failing regression turns its box red and a passing
    // one on the same window turns it back.
    void reusedWindowSetsEverythingAfresh()
    {
        // Two dilutions, the sample exactly parallel to the standard.
        counts(1, 2, 2);
        put(0, {{9, 11}, {19, 21}});
        put(1, {{14, 16}, {24, 26}});
        analyze();
        expectNoMessage();
        QPointer<ResultsWindow> w = results();
        QVERIFY(w && w->isVisible());
        QVERIFY(!box(w, "txtNLin")->isVisible());
        QVERIFY(!w->findChild<QLabel*>(QStringLiteral("Label4"))->isVisible());
        QCOMPARE(box(w, "txtSigReg")->text(), QStringLiteral("0.00056"));
        QCOMPARE(box(w, "txtNPar")->text(), QStringLiteral("1.00000"));

        // Three dilutions, a regression that is not significant.
        counts(1, 2, 3);
        put(0, {{10, 12}, {12, 10}, {11, 13}});
        put(1, {{10, 12}, {12, 10}, {11.5, 13.5}});
        analyze();
        expectNoMessage();
        QCOMPARE(results(), w.data());
        QVERIFY(box(w, "txtNLin")->isVisible());
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("Label4"))->isVisible());
        QCOMPARE(box(w, "txtSigReg")->text(), QStringLiteral("0.25784"));
        QCOMPARE(textColour(w, "txtSigReg"), Red);
        QVERIFY(textColour(w, "txtNPar") != Red);

        // Typing into a box changes nothing else; the next run overwrites it.
        QTest::keyClicks(box(w, "txtSigReg"), "9");
        putWorkedExample();
        analyze();
        expectNoMessage();
        QCOMPARE(results(), w.data());
        QCOMPARE(box(w, "txtSigReg")->text(), QStringLiteral("0.00000"));
        QCOMPARE(textColour(w, "txtSigReg"), textColour(w, "txtNPar")); // the normal colour
        QCOMPARE(box(w, "txtNLin")->text(), QStringLiteral("0.72904"));
        QCOMPARE(column(w, 1)[1], QStringLiteral("1.295"));
    }

    // One dilution: the run ends at once with code 6; the window it created
    // stays hidden and untouched.
    void oneDilution()
    {
        counts(1, 2, 1);
        put(0, {{12, 13}});
        put(1, {{14, 15}});
        analyze();
        expectFailure("Error  6");
        QVERIFY(!results() || !results()->isVisible());
        if (ResultsWindow* w = results()) {
            QCOMPARE(grid(w)->Rows(), 2);
            QCOMPARE(box(w, "txtSigReg")->text(), QString());
        }
    }

    // Exactly parallel data with two samples: the non-parallelism test
    // divides by zero (code 11) after the regression box was written.
    void exactlyParallelTwoSamples()
    {
        counts(2, 2, 3);
        const Page std = {{9, 11}, {19, 21}, {29, 31}};
        put(0, std);
        put(1, std, 5);
        put(2, std, -5);
        analyze();
        expectFailure("Error  11");
        ResultsWindow* w = results();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QCOMPARE(grid(w)->Cols(), 3);
        QCOMPARE(grid(w)->TextAt(1, 0), QStringLiteral("Potency"));
        QCOMPARE(box(w, "txtSigReg")->text(), QStringLiteral("0.00000"));
        QCOMPARE(box(w, "txtNPar")->text(), QString());
        QCOMPARE(column(w, 1), QStringList({"", "", "", "", "", ""}));
    }

    // A sample weight of 0 for sample 2 of 3: column 1 is written, columns 2
    // and 3 keep what they held (nothing in a new window); a window already
    // shown stays shown with the partial changes.
    void zeroWeightStopsAtItsColumn()
    {
        counts(3, 2, 3);
        put(0, WorkedStd);
        put(1, WorkedSmp);
        put(2, WorkedSmp, 1);
        put(3, WorkedSmp, -1);
        mw->data().SmpWeight(2) = 0;
        analyze();
        expectFailure("Error  11");
        QPointer<ResultsWindow> w = results();
        QVERIFY(w && !w->isVisible());
        QCOMPARE(column(w, 1)[0], QStringLiteral("Sample 1"));
        QVERIFY(!column(w, 1).contains(QString()));
        QCOMPARE(column(w, 2), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(column(w, 3), QStringList({"", "", "", "", "", ""}));

        mw->data().SmpWeight(2) = 1;
        analyze();
        expectNoMessage();
        QCOMPARE(results(), w.data());
        QVERIFY(w->isVisible());
        const QStringList col1 = column(w, 1), col2 = column(w, 2), col3 = column(w, 3);
        QCOMPARE(col2[0], QStringLiteral("Sample 2"));
        QCOMPARE(col3[0], QStringLiteral("Sample 3"));
        QVERIFY(!col2.contains(QString()) && !col3.contains(QString()));

        // Sample 1 weighs twice as much: its potency halves.
        mw->data().SmpWeight(1) = 2;
        mw->data().SmpWeight(2) = 0;
        analyze();
        expectFailure("Error  11");
        QCOMPARE(results(), w.data());
        QVERIFY(w->isVisible());
        // Potency, per cent and limits change; the half-width in per cent does not.
        const QStringList now1 = column(w, 1);
        for (int r = 1; r <= 4; ++r)
            QVERIFY2(!now1[r].isEmpty() && now1[r] != col1[r], qPrintable(now1[r]));
        QCOMPARE(now1[5], col1[5]);
        QCOMPARE(column(w, 2), col2);
        QCOMPARE(column(w, 3), col3);
    }

    // The user's close destroys the window; the next run creates it anew in
    // its design state, then fills it.
    void closedWindowIsCreatedAfresh()
    {
        counts(1, 2, 2);
        put(0, {{9, 11}, {19, 21}});
        put(1, {{14, 16}, {24, 26}});
        analyze();
        QPointer<ResultsWindow> first = results();
        QVERIFY(first && first->isVisible());
        QVERIFY(!box(first, "txtNLin")->isVisible());
        first->close();
        QCOMPARE(results(), nullptr);

        // Fails at the figures: a fresh window stays in its design state
        // apart from what this run wrote.
        mw->data().SmpWeight(1) = 0;
        analyze();
        expectFailure("Error  11");
        ResultsWindow* second = results();
        QVERIFY(second && second != first);
        QVERIFY(!second->isVisible());
        QVERIFY(!box(second, "txtNLin")->isVisibleTo(second)); // two dilutions
        QCOMPARE(grid(second)->Cols(), 2);
        QCOMPARE(grid(second)->TextAt(5, 0), QString::fromUtf8("\u00b1%"));
        QCOMPARE(column(second, 1), QStringList({"", "", "", "", "", ""}));
        QCOMPARE(box(second, "txtNPar")->text(), QStringLiteral("1.00000"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
    }

    // "Edit Data" and "Load Data" close the results window.
    void editAndLoadCloseTheResults_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Edit Data") << int(Qt::Key_E);
        QTest::newRow("Load Data") << int(Qt::Key_O);
    }
    void editAndLoadCloseTheResults()
    {
        QFETCH(int, key);
        putWorkedExample();
        analyze();
        QPointer<ResultsWindow> w = results();
        QVERIFY(w && w->isVisible());
        QTest::keyClick(mw.get(), Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!w || !w->isVisible());
        QCOMPARE(results(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }
};

QTEST_MAIN(TestAnalyze)
#include "tst_analyze.moc"
