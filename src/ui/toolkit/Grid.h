#pragma once
// Grid: a table with a current cell, one fixed header row and one fixed
// header column, addressed the classic way: make a cell current (Row, Col),
// then read or write its Text. Row 0 and column 0 are the fixed header cells;
// they are drawn as the table's headers and so stay in view when the grid
// scrolls, yet they are cells like any other for Row, Col and Text.
//
// Every change of the current cell, whether the program or the user makes it,
// raises leaveCell() just before the change. Positions and sizes (CellLeft,
// CellTop, CellWidth, CellHeight, Left, Top, column widths) are in twips,
// 15 twips to the pixel.
//
// A block of cells is selected by dragging the mouse from the current cell:
// the current cell stays one corner, SelRow/SelCol is the other; every change
// of the current cell makes the selection that one cell again.
#include <QTableWidget>

namespace valorin {

class GridCorner;

class Grid : public QTableWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    // Row and column counts, the fixed header row and column included (>= 1).
    int Rows() const { return rowCount() + 1; }
    int Cols() const { return columnCount() + 1; }
    void SetRows(int rows);
    void SetCols(int cols);
    int FixedRows() const { return 1; }
    int FixedCols() const { return 1; }

    // The current cell. Setting raises leaveCell() first, also when the value
    // does not change; values are kept within the counts.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);

    // The selection's other corner (the current cell is the first); equal to
    // Row, Col when one cell is selected. SetSelection keeps it within the
    // response cells (row and column 1 on).
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    void SetSelection(int rowSel, int colSel);
    bool BlockSelected() const { return rowSel_ != row_ || colSel_ != col_; }

    // The current cell's text.
    QString Text() const { return TextAt(row_, col_); }
    void SetText(const QString& text);
    // Any cell's text, without moving the current cell.
    QString TextAt(int row, int col) const;

    // The current cell relative to the grid's top-left corner, in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    // The grid's top-left corner in its parent window, in twips.
    int Left() const;
    int Top() const;

    // Column widths in twips (column 0 is the header column).
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

    // Gives the grid the keyboard focus (gotFocus follows).
    void SetFocus();
    // Scrolls the current cell into view (scrolled follows when it moves).
    void ShowCurrentCell();

    // The current cell's rectangle in the grid's own pixels.
    QRect CellRect() const;

signals:
    void gotFocus();
    void leaveCell();
    void scrolled();
    void clicked();
    // A typed character, with its character code (carriage return 13,
    // backspace 8, space 32, ...).
    void keyPress(int keyAscii);
    // The selection now covers more than one cell, or one again.
    void selectionChanged();
    // A right click at globalPos, after it made the cell under it current
    // (unless that cell lies in the selected block).
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void updateGeometries() override;
    void changeEvent(QEvent* e) override;

private:
    void fitRowHeight();
    void moveTo(int row, int col, bool userMove);
    void showCurrent();
    void syncCurrent();
    void showSelection();
    QTableWidgetItem* cellItem(int row, int col);

    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    int colSel_ = 0;
    bool dragging_ = false;
    bool syncPending_ = false;
    GridCorner* corner_ = nullptr;
};

} // namespace valorin
