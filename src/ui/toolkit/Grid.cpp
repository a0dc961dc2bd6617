/*
 * Presents classic row/column cell addressing on top of a QTableWidget whose body holds only the
 * response cells: grid row r, column c is table index (r - 1, c - 1), while row 0 and column 0 are
 * the header items and the corner widget. The current cell and the selection's far corner live in
 * row_, col_, rowSel_ and colSel_. moveTo and SetSelection change them, then pass the result to
 * the table's selection model, either deferred through showCurrent and syncCurrent or at once
 * through showSelection. The key and mouse handlers call moveTo and SetSelection in place of the
 * view's own navigation, and the size getters turn pixels into twips at 15 per pixel.
 */
#include "ui/toolkit/Grid.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <algorithm>

#include "ui/toolkit/Twips.h"

namespace valorin {

// The cell at row 0, column 0: drawn as a header section over the table's
// corner, so that it stays in view with the header row and column.
class GridCorner final : public QWidget {
public:
    explicit GridCorner(QWidget* parent) : QWidget(parent) {}
    // Written by SetText and read by TextAt; paintEvent draws it, so each change needs an update()
    // to show.
    QString text;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.text = text;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    }
};

namespace {
// Used only to turn pixel sizes into twips in the getters. Sizes going in pass through Twips(),
// which rounds to the nearest pixel, so a column set to 1000 twips becomes 67 pixels and reads
// back as 1005.
constexpr int TwipsPerPixel = 15;
}

Grid::Grid(QWidget* parent) : QTableWidget(0, 0, parent)
{
    // The table never opens an editor of its own; cell text changes only through SetText.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setAutoScroll(false); // a program move of the current cell never scrolls
    setFocusPolicy(Qt::StrongFocus);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    fitRowHeight();
    // Parented to the grid rather than its viewport, so it does not scroll; updateGeometries
    // places it.
    corner_ = new GridCorner(this);
    // Either scroll bar raises scrolled once for each change of its value.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);
}

// Rows as high as the classic grid's 240 twips, or the font's line and a
// small margin where the font needs more.
void Grid::fitRowHeight()
{
    // Twips(240) is 16 pixels; a font 14 pixels high needs 18, so rows become 18.
    const int h = std::max(Twips(240), fontMetrics().height() + 4);
    verticalHeader()->setMinimumSectionSize(h);
    verticalHeader()->setDefaultSectionSize(h);
    // The header row is given the same height as the body rows.
    horizontalHeader()->setFixedHeight(h);
}

void Grid::changeEvent(QEvent* e)
{
    // Refits on a font change, and the base class still handles the event afterwards.
    if (e->type() == QEvent::FontChange)
        fitRowHeight();
    QTableWidget::changeEvent(e);
}

void Grid::SetRows(int rows)
{
    // Rows() counts the header row, so SetRows(5) gives the table 4 body rows, grid rows 0 to 4; a
    // count below 1 leaves only the header row.
    rows = std::max(rows, 1);
    const int old = rowCount();
    setRowCount(rows - 1);
    // Only new rows get an empty header item, so existing headers keep their text; SetText writes
    // column 0 through verticalHeaderItem without a null check.
    for (int r = old; r < rows - 1; ++r)
        setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    // A current row past the new end is clamped by moveTo, which also raises leaveCell.
    if (row_ > rows - 1)
        moveTo(rows - 1, col_, false);
}

void Grid::SetCols(int cols)
{
    cols = std::max(cols, 1);
    const int old = columnCount();
    setColumnCount(cols - 1);
    for (int c = old; c < cols - 1; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    if (col_ > cols - 1)
        moveTo(row_, cols - 1, false);
}

// Program moves pass userMove false, so the view does not scroll, but the selection still shrinks
// to the new cell.
void Grid::SetRow(int row) { moveTo(row, col_, false); }
void Grid::SetCol(int col) { moveTo(row_, col, false); }

void Grid::moveTo(int row, int col, bool userMove)
{
    // Raised before any state changes, so a handler still reads the old Row, Col and Text.
    emit leaveCell();
    // Taken before the selection shrinks, so selectionChanged fires only when a block is given up.
    const bool wasBlock = BlockSelected();
    // Rows() is at least 1, so the range is never empty: with 5 rows, SetRow(99) gives 4 and
    // SetRow(-3) gives 0.
    row_ = std::clamp(row, 0, Rows() - 1);
    col_ = std::clamp(col, 0, Cols() - 1);
    rowSel_ = row_;
    colSel_ = col_;
    showCurrent();
    if (wasBlock)
        emit selectionChanged();
    // Only user moves scroll the cell into view.
    if (userMove)
        ShowCurrentCell();
}

void Grid::ShowCurrentCell()
{
    // Header cells are always in view, so only body cells scroll.
    if (row_ > 0 && col_ > 0)
        scrollTo(model()->index(row_ - 1, col_ - 1));
}

// The table's own current index follows once control returns to the event
// loop: a run of program moves (a page's commit and refill) marks it once.
void Grid::showCurrent()
{
    // At most one sync is queued at a time; it reads row_ and col_ when it runs, so only the last
    // move of a run counts.
    if (syncPending_)
        return;
    syncPending_ = true;
    QMetaObject::invokeMethod(this, &Grid::syncCurrent, Qt::QueuedConnection);
}

void Grid::syncCurrent()
{
    // Cleared first, so a move made after this point queues a fresh sync.
    syncPending_ = false;
    if (BlockSelected()) {
        showSelection();
    } else if (row_ > 0 && col_ > 0) {
        // The single current cell becomes the only selected item.
        selectionModel()->setCurrentIndex(model()->index(row_ - 1, col_ - 1),
                                          QItemSelectionModel::ClearAndSelect);
    } else {
        // A header cell has no model index, so the table shows no current cell and nothing
        // selected.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void Grid::SetSelection(int rowSel, int colSel)
{
    const bool wasBlock = BlockSelected();
    // While the current cell is in the header row, rowSel_ is tied to it. Otherwise the value is
    // clamped to body rows: with row_ 2 and 5 rows, rowSel 0 becomes 1. The column works the same
    // way.
    rowSel_ = row_ > 0 ? std::clamp(rowSel, 1, Rows() - 1) : row_;
    colSel_ = col_ > 0 ? std::clamp(colSel, 1, Cols() - 1) : col_;
    // A block is shown at once; a single cell goes through the deferred sync.
    if (BlockSelected())
        showSelection();
    else
        showCurrent();
    // Raised whenever a block existed before or exists afterwards, even if its extent did not
    // change.
    if (wasBlock || BlockSelected())
        emit selectionChanged();
}

void Grid::showSelection()
{
    const QModelIndex current = model()->index(row_ - 1, col_ - 1);
    const QModelIndex other = model()->index(rowSel_ - 1, colSel_ - 1);
    // The current index is set without changing the selection; the rectangle between the two
    // corners then becomes the only selection.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(current, other), QItemSelectionModel::ClearAndSelect);
}

QTableWidgetItem* Grid::cellItem(int row, int col)
{
    // A body cell has no item until its first write; TextAt reads a missing item as an empty
    // string.
    QTableWidgetItem* it = item(row - 1, col - 1);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, col - 1, it);
    }
    return it;
}

void Grid::SetText(const QString& text)
{
    // The corner, the header row, the header column and body cells each keep their text in a
    // different place.
    if (row_ == 0 && col_ == 0) {
        corner_->text = text;
        corner_->update();
    } else if (row_ == 0) {
        horizontalHeaderItem(col_ - 1)->setText(text);
    } else if (col_ == 0) {
        verticalHeaderItem(row_ - 1)->setText(text);
    } else {
        cellItem(row_, col_)->setText(text);
    }
}

QString Grid::TextAt(int row, int col) const
{
    // An address out of range reads as an empty string.
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols())
        return QString();
    if (row == 0 && col == 0)
        return corner_->text;
    const QTableWidgetItem* it = row == 0   ? horizontalHeaderItem(col - 1)
                                 : col == 0 ? verticalHeaderItem(row - 1)
                                            : item(row - 1, col - 1);
    return it ? it->text() : QString();
}

QRect Grid::CellRect() const
{
    const QRect vp = viewport()->geometry();
    const QRect vh = verticalHeader()->geometry();
    const QRect hh = horizontalHeader()->geometry();
    // The headers and the viewport are children of the grid, so their geometry is already in grid
    // pixels. Body positions are offset from the viewport's origin, so a cell scrolled out of view
    // gets a position outside the viewport.
    const int x = col_ == 0 ? vh.x() : vp.x() + columnViewportPosition(col_ - 1);
    const int w = col_ == 0 ? vh.width() : columnWidth(col_ - 1);
    const int y = row_ == 0 ? hh.y() : vp.y() + rowViewportPosition(row_ - 1);
    const int h = row_ == 0 ? hh.height() : rowHeight(row_ - 1);
    return QRect(x, y, w, h);
}

// Each getter multiplies pixels by 15, so a cell 80 pixels wide reports 1200 twips.
int Grid::CellLeft() const { return CellRect().x() * TwipsPerPixel; }
int Grid::CellTop() const { return CellRect().y() * TwipsPerPixel; }
int Grid::CellWidth() const { return CellRect().width() * TwipsPerPixel; }
int Grid::CellHeight() const { return CellRect().height() * TwipsPerPixel; }
int Grid::Left() const { return x() * TwipsPerPixel; }
int Grid::Top() const { return y() * TwipsPerPixel; }

int Grid::ColWidth(int col) const
{
    // The header column's width is the width of the vertical header.
    if (col == 0)
        return verticalHeader()->width() * TwipsPerPixel;
    return columnWidth(col - 1) * TwipsPerPixel;
}

void Grid::SetColWidth(int col, int twips)
{
    // Column 0 fixes the header's width; any other column outside the range is ignored.
    if (col == 0)
        verticalHeader()->setFixedWidth(Twips(twips));
    else if (col > 0 && col < Cols())
        setColumnWidth(col - 1, Twips(twips));
}

void Grid::SetFocus() { setFocus(Qt::OtherFocusReason); }

void Grid::focusInEvent(QFocusEvent* e)
{
    // The item view's own handling would pick a current index of its own.
    QAbstractScrollArea::focusInEvent(e);
    // Repaints so that the change of focus shows.
    viewport()->update();
    emit gotFocus();
}

void Grid::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // The arrow keys never enter the header row or column: Left stops at column 1 and Up at row 1.
    // They count as user moves, so the new cell scrolls into view.
    case Qt::Key_Left:
        if (col_ > FixedCols()) moveTo(row_, col_ - 1, true);
        return;
    case Qt::Key_Right:
        if (col_ < Cols() - 1) moveTo(row_, col_ + 1, true);
        return;
    case Qt::Key_Up:
        if (row_ > FixedRows()) moveTo(row_ - 1, col_, true);
        return;
    case Qt::Key_Down:
        if (row_ < Rows() - 1) moveTo(row_ + 1, col_, true);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter, Backspace and Esc go out as character codes and never move the current cell.
        emit keyPress(13);
        return;
    case Qt::Key_Backspace:
        emit keyPress(8);
        return;
    case Qt::Key_Escape:
        emit keyPress(27);
        return;
    default:
        break;
    }
    // Ctrl with a letter is that letter's control character (Ctrl+C 3,
    // Ctrl+V 22, Ctrl+Z 26), whatever text the platform put in the event.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift is masked out, so Ctrl+Shift+C also gives 3; Ctrl combined with Alt or Meta falls
    // through to the event's text.
    if (mods == Qt::ControlModifier && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        emit keyPress(e->key() - Qt::Key_A + 1);
        return;
    }
    const QString text = e->text();
    // A key with no text, such as a function key, is ignored so that it passes on to the parent.
    if (text.isEmpty()) {
        e->ignore();
        return;
    }
    // Only the first UTF-16 unit of the text is sent.
    emit keyPress(text.at(0).unicode());
}

void Grid::mousePressEvent(QMouseEvent* e)
{
    // Other buttons do nothing here; right clicks arrive through contextMenuEvent.
    if (e->button() != Qt::LeftButton)
        return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    // A press on empty space past the last row or column changes nothing and starts no drag.
    if (!idx.isValid())
        return;
    // clicked fires after the move, so handlers see the new current cell.
    moveTo(idx.row() + 1, idx.column() + 1, true);
    dragging_ = true;
    emit clicked();
}

// Dragging from the pressed cell selects the block between it and the cell
// under the mouse; releasing and double clicks neither select nor edit.
void Grid::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }
void Grid::mouseDoubleClickEvent(QMouseEvent*) {}
void Grid::mouseMoveEvent(QMouseEvent* e)
{
    // The buttons check ends the drag if the release was never seen.
    if (!dragging_ || !(e->buttons() & Qt::LeftButton))
        return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    // The selection is only reset when the mouse reaches a new cell, so moving within one cell
    // does not raise selectionChanged again.
    if (idx.isValid() && (idx.row() + 1 != rowSel_ || idx.column() + 1 != colSel_))
        SetSelection(idx.row() + 1, idx.column() + 1);
}

void Grid::contextMenuEvent(QContextMenuEvent* e)
{
    // A right click reaches the grid from its viewport, in the viewport's coordinates.
    const QModelIndex idx = e->reason() == QContextMenuEvent::Mouse ? indexAt(e->pos()) : QModelIndex();
    // A menu raised from the keyboard has no index, so the current cell stays.
    if (idx.isValid()) {
        const int r = idx.row() + 1, c = idx.column() + 1;
        // min and max are needed because the far corner may lie above or to the left of the
        // current cell.
        const bool inBlock = r >= std::min(row_, rowSel_) && r <= std::max(row_, rowSel_) &&
                             c >= std::min(col_, colSel_) && c <= std::max(col_, colSel_);
        // A right click inside the block keeps the block.
        if (!BlockSelected() || !inBlock)
            moveTo(r, c, true);
    }
    // Emitted in every case, including clicks on empty space and menus raised from the keyboard.
    emit contextMenuRequested(e->globalPos());
}

void Grid::updateGeometries()
{
    QTableWidget::updateGeometries();
    const QRect vh = verticalHeader()->geometry();
    const QRect hh = horizontalHeader()->geometry();
    // The corner is placed where the two headers meet: at the vertical header's x and the
    // horizontal header's y, at their width and height. raise keeps it above the table's own
    // corner button.
    corner_->setGeometry(vh.x(), hh.y(), vh.width(), hh.height());
    corner_->raise();
}

} // namespace valorin
