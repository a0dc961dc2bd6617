// Paste, copy and undo of a paste in the raw-data editor, on the real window:
// blocks from the clipboard under several regional settings, refusals that
// change nothing, the record committed at once, the copied text, the undo,
// the cell editor's Ctrl+V and the grid's right-click menu.
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <bit>
#include <cstdlib>
#include <memory>

#include "assay/ParamForm.h"
#include "support/FakeSeams.h"
#include "ui/RawDataEditor.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/Grid.h"

using namespace valorin;

namespace {
quint32 bits(float f) { return std::bit_cast<quint32>(f); }
}

class TestPaste : public QObject {
    Q_OBJECT

    std::unique_ptr<AssayData> data;
    std::unique_ptr<FakeSeams> seams;
    QPointer<RawDataEditor> editor;

    Grid* grid() { return editor->grid(); }
    CellEditor* edt() { return editor->cellEditor(); }
    QString at(int col, int row) { return grid()->TextAt(row, col); }
    void current(int col, int row)
    {
        grid()->SetCol(col);
        grid()->SetRow(row);
    }
    QRect cellRect(int col, int row) { return grid()->visualRect(grid()->model()->index(row - 1, col - 1)); }

    // The standard's page: 3 replicas by 4 dilutions, response 10 j + i at
    // dilution j, replica i, except an empty dilution 4, replica 3.
    void openPage()
    {
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 4; ++j)
                data->RawDat(0, i, j) = (i == 3 && j == 4) ? 0.0f : float(10 * j + i);
        ParamForm form;
        form.TxtSmpN = "1";
        form.TxtRepN = "3";
        form.TxtDilN = "4";
        EditRawData(editor, form, *data, nullptr);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        grid()->SetFocus();
    }
    // The record's page as "r1c1 r1c2 r1c3 / r2c1 ...", dilutions down.
    QList<quint32> recordBits()
    {
        QList<quint32> b;
        for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 3; ++i)
                b << bits(data->RawDat(0, i, j));
        return b;
    }
    static QList<quint32> expectedBits(const QString& page)
    {
        QList<quint32> b;
        for (const QString& v : page.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (v != QLatin1String("/"))
                b << bits(std::strtof(v.toLatin1().constData(), nullptr));
        return b;
    }
    QStringList gridTexts()
    {
        QStringList t;
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 3; ++i)
                t << at(i, j);
        return t;
    }
    void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }
    QString clip() { return QGuiApplication::clipboard()->text(); }
    void setClip(const QString& t) { QGuiApplication::clipboard()->setText(t); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        data = std::make_unique<AssayData>();
        StartAssay(*data);
        seams = std::make_unique<FakeSeams>();
    }
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        if (editor)
            editor->CloseWithoutCommit();
        QTRY_VERIFY(editor.isNull());
        seams.reset();
    }

    // Ctrl+V on the grid: the page before and after (in the record, committed
    // at once), the first pasted cell's text, or the refusal and nothing changed.
    void pasteBlock_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QPoint>("at"); // (col, row) of the current cell
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");     // the record's page; empty when refused
        QTest::addColumn<QString>("firstText"); // the first pasted cell's text
        QTest::addColumn<QString>("refusal");
        // The page before: 11 12 13 / 21 22 23 / 31 32 33 / 41 42 0.
        // clang-format off
        QTest::newRow("tabs, CR LF, trailing line end")
            << "C" << QPoint(1, 1) << "1\t2\r\n3\t4\r\n"
            << "1 2 13 / 3 4 23 / 31 32 33 / 41 42 0" << "1" << "";
        QTest::newRow("semicolons, LF")
            << "C" << QPoint(2, 2) << "5;6\n7;8"
            << "11 12 13 / 21 5 6 / 31 7 8 / 41 42 0" << "5" << "";
        QTest::newRow("a tab wins over semicolons")
            << "C" << QPoint(1, 1) << "1;2\t3" << "" << "" << "dilution 1, replica 1 would get \"1;2\", which is not a number";
        QTest::newRow("comma decimal under German settings")
            << "de_DE" << QPoint(1, 1) << "1,5\t-2,25"
            << "1.5 -2.25 13 / 21 22 23 / 31 32 33 / 41 42 0" << "1.5" << "";
        QTest::newRow("German grouping")
            << "de_DE" << QPoint(1, 3) << "1.234,5\t-2.000.000"
            << "11 12 13 / 21 22 23 / 1234.5 -2000000 33 / 41 42 0" << "1234.5" << "";
        QTest::newRow("a point under German settings reads as typed")
            << "de_DE" << QPoint(1, 1) << "1.234"
            << "1.234 12 13 / 21 22 23 / 31 32 33 / 41 42 0" << "1.234" << "";
        QTest::newRow("English grouping")
            << "en_US" << QPoint(1, 1) << "1,234.5\t1,000"
            << "1234.5 1000 13 / 21 22 23 / 31 32 33 / 41 42 0" << "1234.5" << "";
        QTest::newRow("a comma that cannot group")
            << "en_US" << QPoint(2, 1) << "1,5" << "" << "" << "dilution 1, replica 2 would get \"1,5\", which is not a number";
        QTest::newRow("French narrow no-break space groups")
            << "fr_FR" << QPoint(1, 1) << "1\u202f234,5\t2 000"
            << "1234.5 2000 13 / 21 22 23 / 31 32 33 / 41 42 0" << "1234.5" << "";
        QTest::newRow("empty cells are responses of 0")
            << "C" << QPoint(1, 1) << "\t7\t\n\n"
            << "0 7 0 / 0 22 23 / 31 32 33 / 41 42 0" << "" << "";
        QTest::newRow("seven digits and more, stored as typed")
            << "C" << QPoint(3, 4) << "12.3456789"
            << "11 12 13 / 21 22 23 / 31 32 33 / 41 42 12.3456789" << "12.3456789" << "";
        QTest::newRow("exponent and sign")
            << "C" << QPoint(1, 2) << "+1e3\t-.5"
            << "11 12 13 / 1000 -0.5 23 / 31 32 33 / 41 42 0" << "+1e3" << "";
        QTest::newRow("at the header corner")
            << "C" << QPoint(0, 0) << "9" << "9 12 13 / 21 22 23 / 31 32 33 / 41 42 0" << "9" << "";
        QTest::newRow("at a replica header")
            << "C" << QPoint(3, 0) << "9\n8" << "11 12 9 / 21 22 8 / 31 32 33 / 41 42 0" << "9" << "";
        QTest::newRow("at a dilution header")
            << "C" << QPoint(0, 4) << "9\t8" << "11 12 13 / 21 22 23 / 31 32 33 / 9 8 0" << "9" << "";
        QTest::newRow("too wide")
            << "C" << QPoint(2, 1) << "1\t2\t3" << "" << "" << "past the page at dilution 1, replica 4";
        QTest::newRow("too long")
            << "C" << QPoint(1, 3) << "1\n2\n3" << "" << "" << "past the page at dilution 5, replica 1";
        QTest::newRow("a word in a cell")
            << "C" << QPoint(1, 1) << "1\t2\nx\t4" << "" << "" << "dilution 2, replica 1 would get \"x\", which is not a number";
        QTest::newRow("a number with letters after it")
            << "C" << QPoint(1, 1) << "12abc" << "" << "" << "\"12abc\", which is not a number";
        QTest::newRow("an exponent without digits")
            << "C" << QPoint(1, 1) << "1e" << "" << "" << "\"1e\", which is not a number";
        QTest::newRow("no text (a picture)")
            << "C" << QPoint(1, 1) << "" << "" << "" << "The clipboard holds no text.";
        QTest::newRow("thousands of lines")
            << "C" << QPoint(1, 1) << QString("1\n").repeated(100000) << "" << "" << "past the page at dilution 5, replica 1";
        QTest::newRow("one huge line")
            << "C" << QPoint(1, 1) << QString(2000000, QLatin1Char('7')) << "" << "" << "(2000000 characters), too long for a number";
        // clang-format on
    }
    void pasteBlock()
    {
        QFETCH(QString, locale);
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(QString, firstText);
        QFETCH(QString, refusal);
        QLocale::setDefault(QLocale(locale));
        openPage();
        const QList<quint32> recordBefore = recordBits();
        const QStringList textsBefore = gridTexts();
        setClip(text);
        current(at.x(), at.y());
        ctrl(grid(), Qt::Key_V);
        QVERIFY(edt()->isHidden()); // Ctrl+V opens no cell editor
        if (refusal.isEmpty()) {
            QVERIFY2(seams->messages.isEmpty(), qPrintable(seams->messages.value(0).text));
            QCOMPARE(recordBits(), expectedBits(after));
            const QPoint first(std::max(at.x(), 1), std::max(at.y(), 1));
            QCOMPARE(this->at(first.x(), first.y()), firstText);
            QCOMPARE(QPoint(grid()->Col(), grid()->Row()), first);
        } else {
            QCOMPARE(seams->messages.size(), 1);
            QCOMPARE(seams->messages[0].title, QString("Paste"));
            QCOMPARE(seams->messages[0].icon, MsgIcon::Warning);
            QVERIFY2(seams->messages[0].text.contains(refusal), qPrintable(seams->messages[0].text));
            QCOMPARE(recordBits(), recordBefore);
            QCOMPARE(gridTexts(), textsBefore);
        }
    }

    // The pasted text stays in the cells as typed; turning away and back
    // commits it again to the same values and shows them as stored.
    void pastedTextsLiveOnLikeTypedOnes()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        openPage();
        current(1, 1);
        QVERIFY(editor->PasteText("12,3456789\t1.234,5"));
        QCOMPARE(at(1, 1), QString("12.3456789"));
        QCOMPARE(at(2, 1), QString("1234.5"));
        const quint32 stored = bits(data->RawDat(0, 1, 1));
        QCOMPARE(stored, bits(12.3456789f));
        editor->NextPrep();
        QCOMPARE(bits(data->RawDat(0, 1, 1)), stored);
        editor->PrevPrep();
        QCOMPARE(at(1, 1), QString(" 12.34568"));
        QCOMPARE(at(2, 1), QString(" 1234.5"));
    }

    // Ctrl+C: the page's responses, or the dragged block, tab-separated with
    // the regional decimal symbol; a pasted copy gives the same page back.
    void copyPageAndBlock()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        data->RawDat(0, 2, 1) = 0.5f;
        data->RawDat(0, 1, 3) = -1234.5f;
        data->RawDat(0, 2, 3) = 12345678.0f;
        ParamForm form;
        form.TxtRepN = "2";
        form.TxtDilN = "3";
        EditRawData(editor, form, *data, nullptr);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        grid()->SetFocus();
        ctrl(grid(), Qt::Key_C);
        QCOMPARE(clip(), QString("\t0,5\n\t\n-1234,5\t1,234568E+07\n"));
        QVERIFY(edt()->isHidden());

        // Dragging from (1, 2) to (2, 3) selects that block; the press
        // opened the editor, the drag closes it.
        QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, cellRect(1, 2).center());
        QVERIFY(edt()->isVisible());
        QMouseEvent move(QEvent::MouseMove, cellRect(2, 3).center(), grid()->viewport()->mapToGlobal(cellRect(2, 3).center()),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid()->viewport(), &move);
        QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, cellRect(2, 3).center());
        QVERIFY(edt()->isHidden());
        QVERIFY(grid()->hasFocus());
        QCOMPARE(QPoint(grid()->Col(), grid()->Row()), QPoint(1, 2));
        QCOMPARE(QPoint(grid()->ColSel(), grid()->RowSel()), QPoint(2, 3));
        QCOMPARE(grid()->selectionModel()->selectedIndexes().size(), 4);
        ctrl(grid(), Qt::Key_C);
        QCOMPARE(clip(), QString("\t\n-1234,5\t1,234568E+07\n"));

        // A move of the current cell makes the selection one cell again.
        current(1, 1);
        QVERIFY(!grid()->BlockSelected());
        ctrl(grid(), Qt::Key_V); // the block copied above, pasted back at (1, 1)
        QVERIFY2(seams->messages.isEmpty(), qPrintable(seams->messages.value(0).text));
        QCOMPARE(data->RawDat(0, 1, 2), -1234.5f);
        QCOMPARE(data->RawDat(0, 2, 2), 12345680.0f); // as the copy's 7 digits read
        QCOMPARE(data->RawDat(0, 2, 1), 0.0f);
    }

    // Ctrl+Z right after a paste restores the page's texts and the record
    // bit for bit; once more, or after another change, it only beeps.
    void undoThePaste()
    {
        openPage();
        data->RawDat(0, 1, 1) = 12.3456789f; // shown with 7 digits, stored with more
        editor->RawDatToGrid(*grid(), data->RawDat);
        current(2, 2);
        QTest::keyClick(grid(), Qt::Key_5); // typed, not yet committed
        QTest::keyClick(edt(), Qt::Key_Return);
        const QStringList textsBefore = gridTexts();
        QList<quint32> recordBefore = recordBits();
        current(1, 1);
        setClip("1\t2\n3\t4");
        ctrl(grid(), Qt::Key_V);
        QCOMPARE(data->RawDat(0, 2, 2), 4.0f);
        QCOMPARE(QPoint(grid()->ColSel(), grid()->RowSel()), QPoint(2, 2)); // the pasted block is selected
        ctrl(grid(), Qt::Key_Z);
        QCOMPARE(gridTexts(), textsBefore);
        QCOMPARE(recordBits(), recordBefore);
        QCOMPARE(seams->beeps, 0);
        ctrl(grid(), Qt::Key_Z); // one level only
        QCOMPARE(seams->beeps, 1);
        QCOMPARE(gridTexts(), textsBefore);

        // Not right after the paste: an edit came between.
        ctrl(grid(), Qt::Key_V);
        current(3, 3);
        QTest::keyClick(grid(), Qt::Key_7);
        QTest::keyClick(edt(), Qt::Key_Return);
        ctrl(grid(), Qt::Key_Z);
        QCOMPARE(seams->beeps, 2);
        QCOMPARE(at(1, 1), QString("1"));
        // Nor after a page turn.
        ctrl(grid(), Qt::Key_V);
        editor->NextPrep();
        editor->PrevPrep();
        ctrl(grid(), Qt::Key_Z);
        QCOMPARE(seams->beeps, 3);
    }

    // Ctrl+V in an open cell editor: one value goes into its text; a block
    // closes it as Enter would and is pasted at its cell.
    void pasteInTheCellEditor()
    {
        openPage();
        current(2, 2);
        QTest::keyClick(grid(), Qt::Key_9);
        setClip("1.5\r\n");
        ctrl(edt(), Qt::Key_V);
        QVERIFY(edt()->isVisible());
        QCOMPARE(edt()->text(), QString("91.5"));
        QCOMPARE(at(2, 2), QString(" 22"));
        setClip("7\t8\n");
        ctrl(edt(), Qt::Key_V);
        QVERIFY(edt()->isHidden());
        QCOMPARE(at(2, 2), QString("7"));
        QCOMPARE(at(3, 2), QString("8"));
        QCOMPARE(data->RawDat(0, 3, 2), 8.0f);
        // A refused block leaves the editor open with its text.
        QTest::keyClick(grid(), Qt::Key_6);
        setClip("1\t2\t3");
        ctrl(edt(), Qt::Key_V);
        QCOMPARE(seams->messages.size(), 1);
        QVERIFY(edt()->isVisible());
        QCOMPARE(edt()->text(), QString("6"));
        QCOMPARE(at(2, 2), QString("7"));
    }

    // A right click makes its cell current and offers copy, paste and undo.
    void rightClickMenu()
    {
        openPage();
        QMenu* menu = editor->gridMenu();
        QCOMPARE(menu->objectName(), QString("mnuGrid"));
        auto action = [menu](const char* name) { return menu->findChild<QAction*>(QLatin1String(name)); };
        QVERIFY(action("mnuCopy") && action("mnuPaste") && action("mnuUndoPaste"));
        const QPoint p = cellRect(2, 3).center();
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, grid()->viewport()->mapToGlobal(p));
        QApplication::sendEvent(grid()->viewport(), &ev);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(QPoint(grid()->Col(), grid()->Row()), QPoint(2, 3));
        QVERIFY(edt()->isHidden());
        QVERIFY(!action("mnuUndoPaste")->isEnabled());
        setClip("5");
        action("mnuPaste")->trigger();
        menu->hide();
        QCOMPARE(data->RawDat(0, 2, 3), 5.0f);
        action("mnuCopy")->trigger();
        QCOMPARE(clip(), QString("11\t12\t13\n21\t22\t23\n31\t5\t33\n41\t42\t\n"));
        QApplication::sendEvent(grid()->viewport(), &ev);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(action("mnuUndoPaste")->isEnabled());
        action("mnuUndoPaste")->trigger();
        menu->hide();
        QCOMPARE(data->RawDat(0, 2, 3), 32.0f);
    }
};

QTEST_MAIN(TestPaste)
#include "tst_paste.moc"
