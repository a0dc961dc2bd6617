#include "ui/GridEdit.h"

#include <QCoreApplication>

#include "ui/CommandGuard.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/Grid.h"

namespace valorin {

namespace {
constexpr int KeyEnter = 13, KeyEsc = 27, KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40;

// Gives the grid the focus; its got-focus handler writes the edit back. Where
// the focus cannot move (the window is not the active one) the write-back is
// done here, so that a key never loses an edit.
void focusGridWritingBack(Grid& grid, CellEditor& edt, bool processEvents)
{
    grid.SetFocus();
    if (processEvents)
        QCoreApplication::processEvents();
    WriteBackEdit(grid, edt);
}
} // namespace

void GridEdit(Grid& grid, CellEditor& edt, int keyAscii)
{
    if (keyAscii >= 0 && keyAscii <= 32) {
        edt.setText(grid.Text());
        edt.SetSelStart(1000);
    } else {
        edt.setText(QString(QChar(static_cast<char16_t>(keyAscii & 0xFFFF))));
        edt.SetSelStart(1);
    }
    edt.Move(grid.Left() + grid.CellLeft(), grid.Top() + grid.CellTop(), grid.CellWidth() - 8, grid.CellHeight() - 8);
    edt.show();
    edt.raise();
    edt.setFocus(Qt::OtherFocusReason);
}

void EditKeyCode(Grid& grid, CellEditor& edt, int keycode, int /*shift: not consulted*/)
{
    switch (keycode) {
    case KeyEsc:
        edt.hide();
        grid.SetFocus();
        return;
    case KeyEnter:
        focusGridWritingBack(grid, edt, false);
        return;
    case KeyLeft:
        focusGridWritingBack(grid, edt, true);
        if (grid.Col() > grid.FixedCols())
            grid.SetCol(grid.Col() - 1);
        break;
    case KeyUp:
        focusGridWritingBack(grid, edt, true);
        if (grid.Row() > grid.FixedRows())
            grid.SetRow(grid.Row() - 1);
        break;
    case KeyRight:
        focusGridWritingBack(grid, edt, true);
        if (grid.Col() < grid.Cols() - 1)
            grid.SetCol(grid.Col() + 1);
        break;
    case KeyDown:
        focusGridWritingBack(grid, edt, true);
        if (grid.Row() < grid.Rows() - 1)
            grid.SetRow(grid.Row() + 1);
        break;
    default:
        return; // the editor's own text handling
    }
    grid.ShowCurrentCell();
}

void WriteBackEdit(Grid& grid, CellEditor& edt)
{
    if (edt.isHidden())
        return;
    const QString text = edt.text();
    edt.hide();
    grid.SetText(text);
}

void ConnectCellEditing(Grid& grid, CellEditor& edt)
{
    Grid* g = &grid;
    CellEditor* e = &edt;
    // Each handler is a command of the editor's window: nothing it throws
    // ends the program.
    auto guarded = [g](const std::function<void()>& body) {
        RunCommand(g->window(), QStringLiteral("Edit Raw Data"), body);
    };
    QObject::connect(g, &Grid::keyPress, e, [=](int code) {
        if (!IsClipboardKey(code))
            guarded([=] { GridEdit(*g, *e, code); });
    });
    QObject::connect(g, &Grid::clicked, e, [=] { guarded([=] { GridEdit(*g, *e, 32); }); });
    QObject::connect(g, &Grid::gotFocus, e, [=] { guarded([=] { WriteBackEdit(*g, *e); }); });
    QObject::connect(g, &Grid::leaveCell, e, [=] { guarded([=] { WriteBackEdit(*g, *e); }); });
    QObject::connect(g, &Grid::scrolled, e, [e] { e->hide(); });
    QObject::connect(e, &CellEditor::keyDown, g,
                     [=](int code, int shift) { guarded([=] { EditKeyCode(*g, *e, code, shift); }); });
    QObject::connect(e, &CellEditor::keyPress, g, [](int& code) {
        if (code == 13)
            code = 0;
    });
}

} // namespace valorin
