// The results window as the sink of an analysis run: its design state, the
// grid layout and column writes through the current cell, the test boxes'
// colours and the non-linearity line's visibility, reuse and a fresh window
// after a close.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "ui/ResultsWindow.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Twips.h"

using namespace valorin;

namespace {

Grid* grid(QWidget* w) { return w->findChild<Grid*>(QStringLiteral("TabResOut")); }
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); }
QLabel* caption(QWidget* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name)); }
QColor textColour(QLineEdit* e) { return e->palette().color(QPalette::Text); }

// The cells of a grid, row by row, "|" between the columns.
QStringList cells(const Grid* g)
{
    QStringList rows;
    for (int r = 0; r < g->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->Cols(); ++c)
            row << g->TextAt(r, c);
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

const QColor Red(255, 0, 0);

} // namespace

class TestResultsWindow : public QObject {
    Q_OBJECT

private slots:
    // The window as created: caption, size, controls with their captions,
    // places and fonts, a 2 x 2 grid, hidden, no owner, destroyed on close.
    void designState()
    {
        ResultsWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("Frm_ResOut"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Results"));
        QCOMPARE(w.size(), QSize(Twips(9135), Twips(3510)));
        QVERIFY(w.isWindow());
        QCOMPARE(w.parentWidget(), nullptr);
        QVERIFY(w.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!w.isVisible());

        const struct {
            const char* name;
            const char* text;
            QRect rect;
            bool bold;
        } labels[] = {
            {"Label2", "Vailidity", TwipsRect(240, 0, 1455, 270), true},
            {"Label1", "Significance of regression (p<0.05)", TwipsRect(240, 420, 2535, 255), false},
            {"Label3", "Non-parllelism (p>0.05)", TwipsRect(4560, 420, 1695, 255), false},
            {"Label4", "Non-linearity (p>0.05)", TwipsRect(4560, 900, 1695, 255), false},
            {"Label5", "Estimations", TwipsRect(240, 1080, 1455, 270), true},
        };
        for (const auto& l : labels) {
            QLabel* lab = caption(&w, l.name);
            QVERIFY2(lab, l.name);
            QCOMPARE(lab->text(), QString::fromUtf8(l.text));
            QCOMPARE(lab->geometry(), l.rect);
            QCOMPARE(lab->font().bold(), l.bold);
            if (l.bold)
                QCOMPARE(lab->font().pointSize(), 12);
            QVERIFY(!lab->isHidden());
        }
        const struct {
            const char* name;
            QRect rect;
        } boxes[] = {{"txtSigReg", TwipsRect(2760, 360, 1335, 300)},
                     {"txtNPar", TwipsRect(6240, 360, 1335, 300)},
                     {"txtNLin", TwipsRect(6240, 840, 1335, 300)}};
        for (const auto& b : boxes) {
            QLineEdit* e = box(&w, b.name);
            QVERIFY2(e, b.name);
            QCOMPARE(e->geometry(), b.rect);
            QCOMPARE(e->text(), QString());
            QVERIFY(!e->isReadOnly());
            QVERIFY(!e->isHidden());
            QCOMPARE(textColour(e), w.palette().color(QPalette::Text));
        }
        QCOMPARE(box(&w, "txtNPar")->palette().color(QPalette::Base), QColor(255, 255, 255));

        Grid* g = grid(&w);
        QVERIFY(g);
        QCOMPARE(g->geometry(), TwipsRect(240, 1440, 8655, 1815));
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->Cols(), 2);
        QCOMPARE(cells(g), QStringList({"|", "|"}));
    }

    // Layout for 1 and for 31 samples: 6 rows, SmpN + 1 columns, column 0
    // 1800 twips wide with the row labels, cell (0,0) empty; columns are
    // written through the current cell.
    void layoutAndColumns_data()
    {
        QTest::addColumn<int>("cols");
        QTest::newRow("one sample") << 2;
        QTest::newRow("31 samples") << 32;
    }
    void layoutAndColumns()
    {
        QFETCH(int, cols);
        ResultsWindow w;
        Grid* g = grid(&w);
        w.LayoutGrid(cols);
        QCOMPARE(g->Rows(), 6);
        QCOMPARE(g->Cols(), cols);
        QCOMPARE(g->ColWidth(0), 1800);
        const QStringList labels = {"", "Potency", "% of Standard", "Lower Confidence Limit",
                                    "Upper Confidence Limit", QString::fromUtf8("\u00b1%")};
        for (int r = 0; r < 6; ++r)
            QCOMPARE(g->TextAt(r, 0), labels[r]);
        for (int c = 1; c < cols; ++c)
            QCOMPARE(g->TextAt(0, c), QString());

        const int last = cols - 1;
        w.WriteCell(last, 0, 0, "Sample " + std::to_string(last));
        QCOMPARE(g->Col(), last);
        QCOMPARE(g->Row(), 0);
        w.WriteCell(last, 1, 1.295, "1.295");
        w.WriteCell(last, 5, 12.1, "12.1");
        QCOMPARE(g->Row(), 5);
        QCOMPARE(g->TextAt(0, last), QStringLiteral("Sample %1").arg(last));
        QCOMPARE(g->TextAt(1, last), QStringLiteral("1.295"));
        QCOMPARE(g->TextAt(5, last), QStringLiteral("12.1"));
        QCOMPARE(g->TextAt(0, 0), QString());
    }

    // A failing test is red, a passing one has the box's normal colour; the
    // text is written as given. A box turned red turns back on a later pass.
    void testColours()
    {
        ResultsWindow w;
        const QColor normal = textColour(box(&w, "txtSigReg"));
        QVERIFY(normal != Red);
        w.WriteTest(ValidityTest::Regression, 0.06f, true, "0.06000");
        w.WriteTest(ValidityTest::NonParallelism, 0.35592f, false, "0.35592");
        w.WriteTest(ValidityTest::NonLinearity, 0.01f, true, "0.01000");
        QCOMPARE(box(&w, "txtSigReg")->text(), QStringLiteral("0.06000"));
        QCOMPARE(textColour(box(&w, "txtSigReg")), Red);
        QCOMPARE(box(&w, "txtNPar")->text(), QStringLiteral("0.35592"));
        QCOMPARE(textColour(box(&w, "txtNPar")), normal);
        QCOMPARE(box(&w, "txtNLin")->text(), QStringLiteral("0.01000"));
        QCOMPARE(textColour(box(&w, "txtNLin")), Red);
        // The white background of the non-parallelism box survives its colouring.
        w.WriteTest(ValidityTest::NonParallelism, 0.01f, true, "0.01000");
        QCOMPARE(box(&w, "txtNPar")->palette().color(QPalette::Base), QColor(255, 255, 255));

        w.WriteTest(ValidityTest::Regression, 0.0f, false, "0.00000");
        QCOMPARE(textColour(box(&w, "txtSigReg")), normal);
        QCOMPARE(box(&w, "txtSigReg")->text(), QStringLiteral("0.00000"));
        QCOMPARE(textColour(box(&w, "txtNLin")), Red); // untouched
    }

    // The non-linearity box and its caption hide and reappear together.
    void nonLinearityVisibility()
    {
        ResultsWindow w;
        w.Show();
        w.ShowNonLinearity(false);
        QVERIFY(!box(&w, "txtNLin")->isVisible());
        QVERIFY(!caption(&w, "Label4")->isVisible());
        QVERIFY(box(&w, "txtNPar")->isVisible());
        QVERIFY(caption(&w, "Label3")->isVisible());
        w.ShowNonLinearity(true);
        QVERIFY(box(&w, "txtNLin")->isVisible());
        QVERIFY(caption(&w, "Label4")->isVisible());
    }

    // Show() shows the window; a second Show() keeps it shown. A relayout
    // for fewer samples drops the extra columns and rewrites the labels.
    void reuse()
    {
        ResultsWindow w;
        w.LayoutGrid(4);
        w.WriteCell(3, 1, 2, "2.0");
        w.Show();
        QVERIFY(w.isVisible());
        w.LayoutGrid(2);
        w.Show();
        QVERIFY(w.isVisible());
        QCOMPARE(grid(&w)->Cols(), 2);
        QCOMPARE(grid(&w)->TextAt(1, 0), QStringLiteral("Potency"));
    }

    // The user's close destroys the window; a new one is in its design state.
    void closeDestroys()
    {
        QPointer<ResultsWindow> w = new ResultsWindow;
        w->LayoutGrid(3);
        w->ShowNonLinearity(false);
        w->WriteTest(ValidityTest::Regression, 1, true, "1.00000");
        w->Show();
        QVERIFY(w->close());
        QTRY_VERIFY(w.isNull());

        ResultsWindow fresh;
        QCOMPARE(grid(&fresh)->Rows(), 2);
        QCOMPARE(grid(&fresh)->Cols(), 2);
        QVERIFY(!box(&fresh, "txtNLin")->isHidden());
        QCOMPARE(box(&fresh, "txtSigReg")->text(), QString());
        QVERIFY(textColour(box(&fresh, "txtSigReg")) != Red);
    }
};

QTEST_MAIN(TestResultsWindow)
#include "tst_resultswindow.moc"
