// The raw-data editor on the real window: paging, commits of cells and
// weights, the header texts, the Latin-square layout, and in-cell editing
// driven by key clicks and mouse clicks.
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <bit>
#include <cfloat>
#include <cmath>
#include <memory>

#include "assay/ParamForm.h"
#include "support/FakeSeams.h"
#include "ui/RawDataEditor.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/SpinButton.h"

using namespace valorin;

namespace {
// Returns the raw bit pattern of a float, so a comparison is exact: QCOMPARE on floats is fuzzy,
// while this tells 0.0 from -0.0 and matches infinity and FLT_MAX exactly.
quint32 bits(float f) { return std::bit_cast<quint32>(f); }
}

// Drives RawDataEditor through its public grid, cell editor, weight box and spin control. It
// checks the effects in the AssayData record and in the beeps and messages that FakeSeams records.
class TestRawDataEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<AssayData> data;
    // Filled by open() before each EditRawData call; init() resets it to a default ParamForm.
    ParamForm form;
    // Recreated for each test in init() and released in cleanup() only after the editor has gone,
    // so a late beep or message from the editor still lands in a live object.
    std::unique_ptr<FakeSeams> seams;
    // A QPointer, so it turns null once the editor is destroyed; tests use isNull() to tell that a
    // close finished or that a layout was refused.
    QPointer<RawDataEditor> editor;

    Grid* grid() { return editor->grid(); }
    CellEditor* edt() { return editor->cellEditor(); }
    QLineEdit* weight() { return editor->weightBox(); }

    // Sets the sample, replica and dilution texts and the design, then lets EditRawData create,
    // rebuild or refuse the editor through the same pointer. The window wait runs only when an
    // editor exists, because a refused layout leaves the pointer null.
    void open(const char* smpN, const char* repN, const char* dilN, int design = 1)
    {
        form.TxtSmpN = smpN;
        form.TxtRepN = repN;
        form.TxtDilN = dilN;
        form.Des = design;
        EditRawData(editor, form, *data, nullptr);
        if (editor)
            QVERIFY(QTest::qWaitForWindowActive(editor));
    }
    // Grid coordinates count the header column and row as 0, while the model holds only data
    // cells, so both are shifted down by one; for example, cell (2, 1) is model index (row 0,
    // column 1).
    QRect cellRect(int col, int row) { return grid()->visualRect(grid()->model()->index(row - 1, col - 1)); }
    // Clicks the centre of the cell on the viewport, where the grid receives its mouse events.
    void clickCell(int col, int row) { QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellRect(col, row).center()); }
    // Moves the grid's current cell without opening the in-cell editor.
    void current(int col, int row)
    {
        grid()->SetCol(col);
        grid()->SetRow(row);
    }
    // Types text over the current cell the way a user does: the first
    // character on the grid opens the editor, the rest go to the editor.
    void typeOver(const QString& text)
    {
        // The first character goes to the grid as a Latin-1 key and opens the editor; this only
        // works for characters that toLatin1 can map.
        QTest::keyClick(grid(), text.at(0).toLatin1());
        QTest::keyClicks(edt(), text.mid(1));
    }
    // The up button turns to the next preparation (Standard, then Sample 1, Sample 2, ...), and
    // the down button turns back.
    void next() { QTest::mouseClick(editor->spin()->upButton(), Qt::LeftButton); }
    void prev() { QTest::mouseClick(editor->spin()->downButton(), Qt::LeftButton); }
    // Selecting all first makes the typed text replace the box's contents instead of being
    // appended to them.
    void setWeight(const QString& text)
    {
        weight()->setFocus();
        weight()->selectAll();
        QTest::keyClicks(weight(), text);
    }
    // Takes (col, row) like the other helpers, although Grid::TextAt takes (row, col).
    QString at(int col, int row) { return grid()->TextAt(row, col); }

private slots:
    // The C locale makes the number texts use a decimal point, which the expected strings rely on.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Each test starts from a fresh record prepared by StartAssay, a default form and new seams,
    // so no counts or beeps carry over.
    void init()
    {
        data = std::make_unique<AssayData>();
        StartAssay(*data);
        form = ParamForm();
        seams = std::make_unique<FakeSeams>();
    }
    // Closes without committing, then waits for the deletion before the seams go, because the
    // editor is destroyed later and not at once.
    void cleanup()
    {
        if (editor)
            editor->CloseWithoutCommit();
        QTRY_VERIFY(editor.isNull());
        seams.reset();
    }

    // Checks the window's object names, title and fixed pixel geometry, that the in-cell editor
    // starts hidden, and the default weight text "1.0".
    void windowAndControls()
    {
        open("1", "2", "3");
        QCOMPARE(editor->objectName(), QString("Frm_RawDatIn"));
        QCOMPARE(editor->windowTitle(), QString("Edit Raw Data"));
        QVERIFY(editor->isWindow());
        QCOMPARE(editor->size(), QSize(439, 355));
        QCOMPARE(editor->findChild<QWidget*>("TabRawIn")->geometry(), QRect(8, 8, 425, 313));
        QCOMPARE(editor->findChild<QWidget*>("LabWeigh")->property("text").toString(), QString("Sample weight"));
        QCOMPARE(editor->findChild<QWidget*>("txtSmpWeight")->geometry(), QRect(96, 328, 65, 20));
        QCOMPARE(editor->findChild<QWidget*>("SpButRaw")->geometry(), QRect(288, 328, 49, 25));
        QVERIFY(editor->findChild<QWidget*>("txtEdit")->isHidden());
        QCOMPARE(weight()->text(), QString("1.0"));
    }

    // The grid has one header column and row plus one per replica and per dilution: 10 + 1 = 11
    // columns, 32 + 1 = 33 rows. Two-digit numbers take the place of the space, as in "Replica10".
    void headerTextsAndCounts()
    {
        open("12", "10", "32");
        QCOMPARE(grid()->Cols(), 11);
        QCOMPARE(grid()->Rows(), 33);
        QCOMPARE(at(0, 0), QString("Standard"));
        QCOMPARE(at(1, 0), QString("Replica 1"));
        QCOMPARE(at(9, 0), QString("Replica 9"));
        QCOMPARE(at(10, 0), QString("Replica10"));
        QCOMPARE(at(0, 9), QString("Dilution 9"));
        QCOMPARE(at(0, 32), QString("Dilution32"));
        // The set-up leaves the last response cell current.
        QCOMPARE(QPoint(grid()->Col(), grid()->Row()), QPoint(10, 32));
        // Twelve turns pass Sample 1 to Sample12, which all exist, so none beeps, and each turn
        // resets the current cell to (0, 0).
        for (int k = 1; k <= 12; ++k)
            next();
        QCOMPARE(at(0, 0), QString("Sample12"));
        QCOMPARE(QPoint(grid()->Col(), grid()->Row()), QPoint(0, 0));
        QCOMPARE(seams->beeps, 0);
    }

    // With a single sample, the first page (Standard) and the last page (Sample 1) each refuse to
    // turn further, and each refusal beeps. A turn that is taken writes the page it leaves into
    // the record.
    void pagingBeepsAtBothEnds()
    {
        open("1", "2", "3");
        prev();
        QCOMPARE(seams->beeps, 1);
        QCOMPARE(at(0, 0), QString("Standard"));
        next();
        QCOMPARE(at(0, 0), QString("Sample 1"));
        // value() returns a double, so the sample number is compared as 1.0.
        QCOMPARE(data->CurSmp.value(), 1.0);
        current(1, 1);
        typeOver("4");
        QTest::keyClick(edt(), Qt::Key_Return);
        next(); // refused: the page keeps its uncommitted text
        QCOMPARE(seams->beeps, 2);
        QCOMPARE(at(0, 0), QString("Sample 1"));
        QCOMPARE(at(1, 1), QString("4"));
        // RawDat takes (preparation, replica, dilution), where preparation 0 is the standard;
        // Return has only written the grid, so the record is still empty.
        QCOMPARE(data->RawDat(1, 1, 1), 0.0f);
        prev();
        QCOMPARE(at(0, 0), QString("Standard"));
        QCOMPARE(data->RawDat(1, 1, 1), 4.0f);
        // The keyboard arrows of the spin control turn the page too.
        editor->spin()->setFocus();
        QTest::keyClick(editor->spin(), Qt::Key_Up);
        QCOMPARE(at(0, 0), QString("Sample 1"));
        QTest::keyClick(editor->spin(), Qt::Key_Down);
        QCOMPARE(at(0, 0), QString("Standard"));
    }

    // Each row gives the typed text, the float stored once the page is left, and the text shown
    // when the page is rebuilt. Stored values are clamped to plus or minus FLT_MAX, and an
    // underflow gives 0. Shown values are rounded to seven significant digits ("12.3456789" gives
    // " 12.34568"), positives get a leading space, and zero shows empty.
    void cellCommitAndRefill_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<float>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number") << "12.5" << 12.5f << " 12.5";
        QTest::newRow("zero shows empty") << "0" << 0.0f << "";
        QTest::newRow("empty") << "" << 0.0f << "";
        QTest::newRow("comma ends the number") << "12,5" << 12.0f << " 12";
        QTest::newRow("no number") << "abc" << 0.0f << "";
        QTest::newRow("negative") << "-3" << -3.0f << "-3";
        QTest::newRow("seven digits") << "12.3456789" << 12.3456789f << " 12.34568";
        QTest::newRow("beyond float range") << "1e39" << FLT_MAX << " 3.402823E+38";
        QTest::newRow("beyond double range") << "-1e999" << -FLT_MAX << "-3.402823E+38";
        QTest::newRow("below float range") << "1e-50" << 0.0f << "";
    }
    // From Standard, next() turns to Sample 1, which writes the Standard page. prev() then
    // rebuilds it from the record, so the formatted text replaces the typed one.
    void cellCommitAndRefill()
    {
        QFETCH(QString, typed);
        QFETCH(float, stored);
        QFETCH(QString, shown);
        data->RawDat(0, 2, 1) = 5.0f;
        open("1", "2", "3");
        QCOMPARE(at(2, 1), QString(" 5"));
        clickCell(2, 1); // opens with " 5"
        QTest::keyClick(edt(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edt(), Qt::Key_Delete);
        QTest::keyClicks(edt(), typed);
        QTest::keyClick(edt(), Qt::Key_Return);
        QCOMPARE(at(2, 1), typed); // written exactly as typed
        next();
        // Bit equality checks that "0", "" and "abc" store +0.0, and that the out-of-range rows
        // store exactly FLT_MAX or -FLT_MAX.
        QCOMPARE(bits(data->RawDat(0, 2, 1)), bits(stored));
        prev();
        QCOMPARE(at(2, 1), shown);
    }

    // SmpWeight is indexed by sample number. The weight typed on Sample 1 is written when that
    // page is left, and Sample 2 shows its stored value in its own format.
    void eachPreparationHasItsOwnWeight()
    {
        data->SmpWeight(2) = 0.02534f;
        open("2", "2", "3");
        QCOMPARE(weight()->text(), QString("1.0"));
        next();
        setWeight("2.5");
        next();
        QCOMPARE(weight()->text(), QString("0.02534"));
        prev();
        QCOMPARE(weight()->text(), QString("2.5"));
        QCOMPARE(bits(data->SmpWeight(1)), bits(2.5f));
        QCOMPARE(bits(data->SmpWeight(2)), bits(0.02534f));
    }

    // A weight that is never edited must pass through a page turn bit for bit, including -0.0,
    // infinity and very small or large values. A typed weight is parsed like a cell: a comma ends
    // the number, no digits give 0, and an overflow clamps to FLT_MAX.
    void weightsReadBack_data()
    {
        QTest::addColumn<float>("before");
        QTest::addColumn<QString>("typed"); // empty: not edited
        QTest::addColumn<float>("after");
        QTest::newRow("grams, not edited") << 0.02534f << "" << 0.02534f;
        QTest::newRow("below half a thousandth") << 0.0004f << "" << 0.0004f;
        QTest::newRow("a thousand and more") << 1234.5f << "" << 1234.5f;
        QTest::newRow("negative zero, not edited") << -0.0f << "" << -0.0f;
        QTest::newRow("infinite, not edited") << INFINITY << "" << INFINITY;
        QTest::newRow("typed grams") << 1.0f << "0.02534" << 0.02534f;
        QTest::newRow("typed comma") << 1.0f << "2,5" << 2.0f;
        QTest::newRow("typed no number") << 1.0f << "abc" << 0.0f;
        QTest::newRow("typed huge") << 1.0f << "1e40" << FLT_MAX;
    }
    // Goes to the Sample 1 page, types only when the row asks for it, then leaves the page so its
    // weight is written, and compares the bits.
    void weightsReadBack()
    {
        QFETCH(float, before);
        QFETCH(QString, typed);
        QFETCH(float, after);
        data->SmpWeight(1) = before;
        open("2", "2", "3");
        next();
        if (!typed.isEmpty())
            setWeight(typed);
        next();
        QCOMPARE(bits(data->SmpWeight(1)), bits(after));
    }

    // close() writes the current page, including a cell still open in the editor and the weight.
    // Reopening starts on the Standard page, built from the record, and the stored weight 3 shows
    // as "3.0".
    void closeCommitsThePageOnShowAndReopeningRebuilds()
    {
        open("2", "2", "3");
        next();
        current(2, 3);
        typeOver("8.5");
        QTest::keyClick(edt(), Qt::Key_Return);
        setWeight("3");
        current(1, 1);
        typeOver("6"); // still open at the close
        editor->close();
        QTRY_VERIFY(editor.isNull());
        QCOMPARE(data->RawDat(1, 2, 3), 8.5f);
        QCOMPARE(data->RawDat(1, 1, 1), 6.0f);
        QCOMPARE(data->SmpWeight(1), 3.0f);
        data->RawDat(0, 1, 2) = 7.0f;
        open("2", "2", "3");
        QCOMPARE(at(0, 0), QString("Standard"));
        QCOMPARE(at(1, 2), QString(" 7"));
        QCOMPARE(weight()->text(), QString("1.0"));
        next();
        QCOMPARE(at(2, 3), QString(" 8.5"));
        QCOMPARE(at(1, 1), QString(" 6"));
        QCOMPARE(weight()->text(), QString("3.0"));
    }

    // EditRawData on an open editor rebuilds the page from the record without writing the typed
    // text, and CloseWithoutCommit drops the second typing too, so the record stays 0.
    void closeWithoutCommitAndReopenWhileOpenDropTheTyping()
    {
        open("1", "2", "3");
        current(1, 1);
        typeOver("9");
        QTest::keyClick(edt(), Qt::Key_Return);
        open("1", "2", "3"); // rebuilt from the record, no commit
        QCOMPARE(at(1, 1), QString());
        current(1, 1);
        typeOver("9");
        QTest::keyClick(edt(), Qt::Key_Return);
        editor->CloseWithoutCommit();
        QTRY_VERIFY(editor.isNull());
        QCOMPARE(data->RawDat(0, 1, 1), 0.0f);
    }

    // The cell still open in the editor is the current cell at the page turn, so its text is
    // written with the page and the editor is hidden.
    void anOpenEditReachesItsCellAtAPageTurn()
    {
        open("1", "2", "3");
        clickCell(1, 1);
        QTest::keyClick(edt(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edt(), "42");
        QVERIFY(edt()->isVisible());
        next(); // the current cell is already (1, 1): the edit still goes in
        QCOMPARE(data->RawDat(0, 1, 1), 42.0f);
        QVERIFY(edt()->isHidden());
    }

    // With design 3 the test expects the record's replica count to become 12, giving 13 columns. A
    // value typed in column 12 is written to replica 12.
    void latinSquareDoublesTheReplicaColumns()
    {
        open("1", "5", "3", 3);
        QCOMPARE(data->RepN.value(), 12.0);
        QCOMPARE(grid()->Cols(), 13);
        QCOMPARE(at(12, 0), QString("Replica12"));
        current(12, 3);
        typeOver("1");
        QTest::keyClick(edt(), Qt::Key_Return);
        editor->close();
        QTRY_VERIFY(editor.isNull());
        QCOMPARE(data->RawDat(0, 12, 3), 1.0f);
    }

    // The refusal leaves the pointer null and gives one warning naming both figures. A second
    // refused call on an open editor keeps its three columns and its typed cell, which close()
    // still writes.
    void oversizeLatinSquareIsRefused()
    {
        open("1", "2", "9", 3); // 2 x 2 x 9 = 36 slots
        QVERIFY(editor.isNull());
        QCOMPARE(seams->messages.size(), 1);
        QCOMPARE(seams->messages[0].icon, MsgIcon::Warning);
        QVERIFY(seams->messages[0].text.contains("36"));
        QVERIFY(seams->messages[0].text.contains("32"));
        // An editor already open stays as it was and still commits safely.
        open("1", "2", "3");
        current(2, 3);
        typeOver("5");
        QTest::keyClick(edt(), Qt::Key_Return);
        form.Des = 3;
        form.TxtDilN = "9";
        EditRawData(editor, form, *data, nullptr);
        QCOMPARE(seams->messages.size(), 2);
        QCOMPARE(grid()->Cols(), 3);
        editor->close();
        QTRY_VERIFY(editor.isNull());
        QCOMPARE(data->RawDat(0, 2, 3), 5.0f);
    }

    // Records the beep count first, because the page turns before the refusal may have beeped
    // already.
    void refusedLayoutKeepsTheOpenEditorsCounts()
    {
        // The editor shows the last of two samples; a refused layout for one
        // sample must not leave the open editor paging past its record.
        open("2", "2", "3");
        next();
        next();
        QCOMPARE(data->CurSmp.value(), 2.0);
        form.TxtSmpN = "1";
        form.TxtDilN = "9";
        form.Des = 3;
        EditRawData(editor, form, *data, nullptr);
        QCOMPARE(seams->messages.size(), 1);
        // The refused layout must leave the record's sample, replica and dilution counts as they
        // were.
        QCOMPARE(data->SmpN.value(), 2.0);
        QCOMPARE(data->RepN.value(), 2.0);
        QCOMPARE(data->DilN.value(), 3.0);
        const int beeps = seams->beeps;
        next(); // the last sample: refused with a beep
        QCOMPARE(seams->beeps, beeps + 1);
        QCOMPARE(data->CurSmp.value(), 2.0);
    }

    // ---- in-cell editing ----

    void openingTheEditor_data()
    {
        // Printable keys start a fresh text with the caret after that one character. Space, Enter,
        // Backspace and a click keep the cell's text with the caret at its end: position 5 in "
        // 12.5".
        QTest::addColumn<int>("key"); // 0: a click
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << 1;
        QTest::newRow("letter") << int(Qt::Key_X) << "x" << 1;
        QTest::newRow("space") << int(Qt::Key_Space) << " 12.5" << 5;
        QTest::newRow("enter") << int(Qt::Key_Return) << " 12.5" << 5;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << " 12.5" << 5;
        QTest::newRow("click") << 0 << " 12.5" << 5;
    }
    // The expected rectangle maps the cell's top-left corner from the viewport into editor
    // coordinates and takes the column and row sizes from the grid.
    void openingTheEditor()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, caret);
        data->RawDat(0, 2, 2) = 12.5f;
        open("1", "3", "3");
        current(2, 2);
        if (key == 0)
            clickCell(2, 2);
        else
            QTest::keyClick(grid(), Qt::Key(key));
        QVERIFY(edt()->isVisible());
        QVERIFY(edt()->hasFocus());
        QCOMPARE(edt()->text(), text);
        QCOMPARE(edt()->cursorPosition(), caret);
        // Laid over the cell, 8 twips (one pixel here) narrower and lower.
        const QRect cell(grid()->viewport()->mapTo(editor, cellRect(2, 2).topLeft()),
                         QSize(grid()->columnWidth(1), grid()->rowHeight(1)));
        QCOMPARE(edt()->geometry(), QRect(cell.topLeft(), cell.size() - QSize(1, 1)));
        QCOMPARE(at(2, 2), QString(" 12.5")); // unchanged while open
    }

    // The main Return key and the keypad's Enter do the same.
    void enterWritesAndStaysEscDrops_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    // Enter writes the text to the grid, hides the editor and gives the focus back to the grid
    // without moving the current cell. Enter on the grid reopens the editor with the cell's text.
    // Escape drops "99" and leaves "7".
    void enterWritesAndStaysEscDrops()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto enter = Qt::Key(key);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        data->RawDat(0, 2, 2) = 12.5f;
        open("1", "3", "3");
        current(2, 2);
        typeOver("7");
        QTest::keyClick(edt(), enter, mods);
        QCOMPARE(at(2, 2), QString("7"));
        QVERIFY(edt()->isHidden());
        QVERIFY(grid()->hasFocus());
        QCOMPARE(QPoint(grid()->Col(), grid()->Row()), QPoint(2, 2));
        QTest::keyClick(grid(), enter, mods); // reopens with the cell's text
        QCOMPARE(edt()->text(), QString("7")); // Enter inserted nothing before
        QTest::keyClicks(edt(), "99");
        QTest::keyClick(edt(), Qt::Key_Escape);
        QVERIFY(edt()->isHidden());
        QCOMPARE(at(2, 2), QString("7"));
        QVERIFY(grid()->hasFocus());
    }

    // Arrows write the cell and move within the data cells only. With 3 replicas and 4 dilutions
    // the edges are column 1, row 1, column 3 and row 4, where the current cell stays put. The
    // modifiers do not change the move.
    void arrowsWriteAndMoveWithinTheDataCells_data()
    {
        QTest::addColumn<QPoint>("start"); // (col, row)
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("end");
        const int none = Qt::NoModifier;
        QTest::newRow("left in the middle") << QPoint(2, 2) << int(Qt::Key_Left) << none << QPoint(1, 2);
        QTest::newRow("up in the middle") << QPoint(2, 2) << int(Qt::Key_Up) << none << QPoint(2, 1);
        QTest::newRow("right in the middle") << QPoint(2, 2) << int(Qt::Key_Right) << none << QPoint(3, 2);
        QTest::newRow("down in the middle") << QPoint(2, 2) << int(Qt::Key_Down) << none << QPoint(2, 3);
        QTest::newRow("left in column 1") << QPoint(1, 2) << int(Qt::Key_Left) << none << QPoint(1, 2);
        QTest::newRow("up in row 1") << QPoint(2, 1) << int(Qt::Key_Up) << none << QPoint(2, 1);
        QTest::newRow("right in the last column") << QPoint(3, 2) << int(Qt::Key_Right) << none << QPoint(3, 2);
        QTest::newRow("down in the last row") << QPoint(2, 4) << int(Qt::Key_Down) << none << QPoint(2, 4);
        QTest::newRow("shift right") << QPoint(2, 2) << int(Qt::Key_Right) << int(Qt::ShiftModifier) << QPoint(3, 2);
        QTest::newRow("ctrl down") << QPoint(2, 2) << int(Qt::Key_Down) << int(Qt::ControlModifier) << QPoint(2, 3);
        QTest::newRow("alt left") << QPoint(2, 2) << int(Qt::Key_Left) << int(Qt::AltModifier) << QPoint(1, 2);
    }
    // The move does not reopen the editor, and the target cell stays empty.
    void arrowsWriteAndMoveWithinTheDataCells()
    {
        QFETCH(QPoint, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, end);
        open("1", "3", "4");
        current(start.x(), start.y());
        typeOver("31");
        QTest::keyClick(edt(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(at(start.x(), start.y()), QString("31"));
        QCOMPARE(QPoint(grid()->Col(), grid()->Row()), end);
        QVERIFY(edt()->isHidden());
        if (end != start)
            QCOMPARE(at(end.x(), end.y()), QString());
    }

    // Home, Delete, End and Backspace edit inside the text: "123" becomes "23", then "2", and the
    // typed punctuation is appended. The grid cell stays empty the whole time.
    void otherKeysStayInTheEditor()
    {
        open("1", "3", "3");
        current(1, 1);
        typeOver("123");
        QTest::keyClick(edt(), Qt::Key_Home);
        QTest::keyClick(edt(), Qt::Key_Delete);
        QTest::keyClick(edt(), Qt::Key_End);
        QTest::keyClick(edt(), Qt::Key_Backspace);
        QTest::keyClicks(edt(), "%&'("); // codes that are not arrows
        QVERIFY(edt()->isVisible());
        QCOMPARE(edt()->text(), QString("2%&'("));
        QCOMPARE(at(1, 1), QString());
    }

    // A click on another cell first writes the open edit ("11" at (1, 1)), then opens the editor
    // at (3, 3) with that cell's text " 2".
    void clickOnAnotherCellWritesThenOpensThere()
    {
        data->RawDat(0, 3, 3) = 2.0f;
        open("1", "3", "3");
        current(1, 1);
        typeOver("11");
        clickCell(3, 3);
        QCOMPARE(at(1, 1), QString("11"));
        QVERIFY(edt()->isVisible());
        QCOMPARE(edt()->text(), QString(" 2"));
        QCOMPARE(QPoint(grid()->Col(), grid()->Row()), QPoint(3, 3));
    }

    // Focus moving to the weight box leaves the edit open and unwritten; only when the grid takes
    // the focus back is the edit written and the editor hidden.
    void focusElsewhereKeepsTheEditUntilTheGridGetsFocus()
    {
        open("1", "3", "3");
        current(1, 1);
        typeOver("5");
        weight()->setFocus();
        QVERIFY(edt()->isVisible());
        QCOMPARE(at(1, 1), QString());
        grid()->SetFocus();
        QVERIFY(edt()->isHidden());
        QCOMPARE(at(1, 1), QString("5"));
    }

    // With 32 dilutions the grid can scroll. Scrolling hides the editor and drops "77", so the
    // later refocus and move leave both cells as they were.
    void scrollingHidesWithoutWriting()
    {
        data->RawDat(0, 1, 1) = 3.0f;
        open("1", "20", "32");
        current(1, 1);
        typeOver("77");
        grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->value() + 3);
        QVERIFY(edt()->isHidden());
        QCOMPARE(at(1, 1), QString(" 3"));
        grid()->SetFocus(); // nothing left to write
        current(2, 2);
        QCOMPARE(at(1, 1), QString(" 3"));
        QCOMPARE(at(2, 2), QString());
    }

    // After a page turn the current cell is (0, 0), so typing opens the editor over the header
    // cell at the grid's cell rectangle. Return writes "Q" into the grid's header text, and
    // turning back rebuilds the Standard label.
    void typingAfterAPageTurnOpensOverTheHeader()
    {
        open("1", "2", "3");
        next();
        grid()->SetFocus();
        typeOver("Q");
        QVERIFY(edt()->isVisible());
        QCOMPARE(edt()->geometry().topLeft(), grid()->geometry().topLeft() + grid()->CellRect().topLeft());
        QTest::keyClick(edt(), Qt::Key_Return);
        QCOMPARE(at(0, 0), QString("Q"));
        prev();
        QCOMPARE(at(0, 0), QString("Standard"));
    }
};

// Creates the application and runs every private slot, with init() before and cleanup() after each
// test function and each data row.
QTEST_MAIN(TestRawDataEditor)
#include "tst_rawdataeditor.moc"
