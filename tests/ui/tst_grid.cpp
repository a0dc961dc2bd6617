// The toolkit grid: counts, the current cell over header and data cells,
// leave-cell before every move, key and click notifications, geometry.
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "ui/toolkit/Grid.h"

using valorin::Grid;

// Each test builds its own Grid, either bare or inside a shown window, and checks it through the
// Col/Row/Text accessors. Their counts include one fixed header row and one fixed header column,
// so grid cell (row r, col c) is model index (r - 1, c - 1).
class TestGrid : public QObject {
    Q_OBJECT

    // A shown grid of 6 rows and 5 columns (headers included).
    struct Shown {
        // Parent of the grid, so the grid is deleted with the window and needs no separate delete.
        QWidget window;
        Grid* grid;
        Shown()
        {
            window.resize(400, 300);
            grid = new Grid(&window);
            // An 8-pixel offset inside the window; the geometry test expects Left and Top of 8 *
            // 15 because of it.
            grid->setGeometry(8, 8, 300, 200);
            // Counts include the headers: 5 columns and 6 rows give 4 data columns and 5 data
            // rows.
            grid->SetCols(5);
            grid->SetRows(6);
            window.show();
            // The tests that send keys wait for this window to become active before they type.
            window.activateWindow();
        }
    };

private slots:
    void countsIncludeTheFixedHeaders()
    {
        Grid g;
        // A fresh grid already counts its header row and column, so Rows and Cols start at 1 with
        // no data cells.
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.Cols(), 1);
        g.SetCols(4);
        g.SetRows(3);
        QCOMPARE(g.Cols(), 4);
        QCOMPARE(g.Rows(), 3);
        // columnCount is the table's data columns only: 4 columns minus the fixed header column
        // leaves 3.
        QCOMPARE(g.columnCount(), 3);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.FixedCols(), 1);
        // New header sections are blank, not numbered.
        QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), QString());
        QCOMPARE(g.model()->headerData(1, Qt::Vertical).toString(), QString());
    }

    void everyCellIsAddressedThroughTheCurrentCell()
    {
        Grid g;
        g.SetCols(3);
        g.SetRows(3);
        const QString texts[3][3] = {{"Standard", "Replica 1", "Replica 2"},
                                     {"Dilution 1", " 1", " 2"},
                                     {"Dilution 2", " 3", "-4"}};
        // Row 0 and column 0 are header cells, so SetText there writes header labels rather than
        // items, as the checks after the loops show.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                g.SetRow(r);
                g.SetCol(c);
                g.SetText(texts[r][c]);
            }
        // Reading sets the column before the row, the reverse of the writing loop, so the result
        // cannot depend on which one is set first.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                g.SetCol(c);
                g.SetRow(r);
                QCOMPARE(g.Text(), texts[r][c]);
                QCOMPARE(g.TextAt(r, c), texts[r][c]);
            }
        // Header cells are the table's headers.
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QString("Replica 2"));
        QCOMPARE(g.model()->headerData(0, Qt::Vertical).toString(), QString("Dilution 1"));
        QCOMPARE(g.item(1, 1)->text(), QString("-4"));
    }

    void theTableShowsTheCurrentDataCell()
    {
        Grid g;
        g.SetCols(4);
        g.SetRows(4);
        g.SetCol(3);
        g.SetRow(2);
        // The check retries until the table's current index catches up. Grid cell (row 2, col 3)
        // becomes model index (1, 2) once the headers are taken off.
        QTRY_COMPARE(g.currentIndex(), g.model()->index(1, 2));
        QCOMPARE(g.selectionModel()->selectedIndexes(), QModelIndexList{g.model()->index(1, 2)});
        g.SetRow(0); // a header cell: no data cell is marked
        QTRY_VERIFY(!g.currentIndex().isValid());
        QVERIFY(g.selectionModel()->selectedIndexes().isEmpty());
    }

    void shrinkingKeepsTheCurrentCellInside()
    {
        Grid g;
        g.SetCols(5);
        g.SetRows(5);
        g.SetCol(4);
        g.SetRow(4);
        // Shrinking to 3 columns and 2 rows clamps the current cell from column 4, row 4 to the
        // last cell left: column 2, row 1.
        g.SetCols(3);
        g.SetRows(2);
        QCOMPARE(g.Col(), 2);
        QCOMPARE(g.Row(), 1);
        // An out-of-range column is clamped the same way, not refused: 99 becomes 2.
        g.SetCol(99);
        QCOMPARE(g.Col(), 2);
    }

    void leaveCellComesBeforeEveryProgramMove()
    {
        Grid g;
        g.SetCols(4);
        g.SetRows(4);
        g.SetRow(1);
        g.SetCol(2);
        QList<QPoint> seen; // (col, row) current when leave-cell is raised
        connect(&g, &Grid::leaveCell, &g, [&] { seen.append(QPoint(g.Col(), g.Row())); });
        // Each call raises leaveCell while the old cell is still current, so the list records the
        // cell being left. That gives (2,1) before this move, (3,1) before the row move, then
        // (3,2) for the repeat.
        g.SetCol(3);
        g.SetRow(2);
        g.SetRow(2); // setting the same cell raises it too
        QCOMPARE(seen, (QList<QPoint>{{2, 1}, {3, 1}, {3, 2}}));
    }

    void userArrowsMoveWithinDataCellsAfterLeaveCell()
    {
        Shown s;
        Grid& g = *s.grid;
        // Key events reach the grid only once its window is active, hence the wait before
        // SetFocus.
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        g.SetFocus();
        g.SetCol(1);
        g.SetRow(1);
        QSignalSpy leave(&g, &Grid::leaveCell);
        // From (1,1), the first data cell, Left and Up would enter the header column and row. Both
        // moves are refused, and no leaveCell is raised.
        QTest::keyClick(&g, Qt::Key_Left);
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(leave.count(), 0);
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(1, 1));
        // Right and Down each raise leaveCell before moving, ending at column 2, row 2.
        QTest::keyClick(&g, Qt::Key_Right);
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(leave.count(), 2);
        QCOMPARE(QPoint(g.Col(), g.Row()), QPoint(2, 2));
    }

    void keyPressCarriesTheCharacterCode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << int('7');
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << int('a');
        QTest::newRow("space") << int(Qt::Key_Space) << " " << 32;
        QTest::newRow("return") << int(Qt::Key_Return) << "\r" << 13;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << "\r" << 13;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 8;
        QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << int('-');
    }
    void keyPressCarriesTheCharacterCode()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, code);
        Grid g;
        g.SetCols(2);
        g.SetRows(2);
        QSignalSpy spy(&g, &Grid::keyPress);
        // The event is sent directly, with no shown window or focus. keyPress carries the code of
        // the event's text, so Return and keypad Enter both give 13.
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&g, &ev);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), code);
    }

    void clickMakesTheCellCurrentThenNotifies()
    {
        Shown s;
        Grid& g = *s.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // The grid starts on its last data cell, column 4 and row 5, which is what the leave-cell
        // list should record.
        g.SetCol(4);
        g.SetRow(5);
        QList<QPoint> atLeave, atClick;
        connect(&g, &Grid::leaveCell, &g, [&] { atLeave.append(QPoint(g.Col(), g.Row())); });
        connect(&g, &Grid::clicked, &g, [&] { atClick.append(QPoint(g.Col(), g.Row())); });
        // Model index (1, 2) is grid row 2, column 3, because of the header row and column.
        const QRect r = g.visualRect(g.model()->index(1, 2)); // row 2, column 3
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(atLeave, QList<QPoint>{QPoint(4, 5)});
        QCOMPARE(atClick, QList<QPoint>{QPoint(3, 2)});
    }

    void geometryIsInTwipsRelativeToTheGrid()
    {
        Shown s;
        Grid& g = *s.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // Positions are reported in twips at 15 per pixel here, so the 8-pixel offset from
        // setGeometry reads as 120.
        QCOMPARE(g.Left(), 8 * 15);
        QCOMPARE(g.Top(), 8 * 15);
        // Column widths are set and read in twips as well; 1500 twips is 100 pixels at this scale.
        g.SetColWidth(2, 1500);
        QCOMPARE(g.ColWidth(2), 1500);
        g.SetCol(2);
        g.SetRow(3);
        // Cell (col 2, row 3) is model index (2, 1). Its rectangle is mapped from the viewport to
        // the grid because CellLeft and CellTop are measured from the grid.
        const QRect r = g.visualRect(g.model()->index(2, 1));
        const QPoint inGrid = g.viewport()->mapTo(&g, r.topLeft());
        QCOMPARE(g.CellLeft(), inGrid.x() * 15);
        QCOMPARE(g.CellTop(), inGrid.y() * 15);
        QCOMPARE(g.CellWidth(), 1500);
        QCOMPARE(g.CellHeight(), g.rowHeight(2) * 15);
        // The header cell (0, 0) sits in the corner, above the header column.
        g.SetRow(0);
        g.SetCol(0);
        QCOMPARE(g.CellLeft(), g.verticalHeader()->x() * 15);
        QCOMPARE(g.CellTop(), g.horizontalHeader()->y() * 15);
        QCOMPARE(g.CellWidth(), g.verticalHeader()->width() * 15);
        QCOMPARE(g.CellHeight(), g.horizontalHeader()->height() * 15);
    }

    void programMovesDoNotScrollButTheScrollbarsNotify()
    {
        Shown s;
        Grid& g = *s.grid;
        // 40 rows and 20 columns overflow the 300 by 200 grid, so both scroll bars have a range.
        g.SetRows(40);
        g.SetCols(20);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QSignalSpy scrolled(&g, &Grid::scrolled);
        // Moving to the far corner cell neither scrolls the view nor raises scrolled.
        g.SetCol(19);
        g.SetRow(39);
        QCOMPARE(scrolled.count(), 0);
        QCOMPARE(g.verticalScrollBar()->value(), 0);
        // A change of the scroll bar itself is what raises scrolled.
        g.verticalScrollBar()->setValue(5);
        QCOMPARE(scrolled.count(), 1);
        // The header column stays where it was.
        g.SetCol(0);
        g.SetRow(0);
        QCOMPARE(g.CellLeft(), g.verticalHeader()->x() * 15);
    }

    void gotFocusIsNotified()
    {
        Shown s;
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QSignalSpy spy(s.grid, &Grid::gotFocus);
        // Focus is first put on the window, so SetFocus is a real focus change and gotFocus is
        // raised exactly once.
        s.window.setFocus();
        s.grid->SetFocus();
        QCOMPARE(spy.count(), 1);
        QVERIFY(s.grid->hasFocus());
    }
};

// Creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
