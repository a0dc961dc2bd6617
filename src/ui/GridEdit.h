#pragma once
// In-cell editing: a borderless editor laid over a grid's current cell.
// GridEdit opens it, EditKeyCode handles the keys pressed in it, and
// ConnectCellEditing wires a grid and an editor together with the handlers
// that write the edit back into its cell or drop it.
namespace valorin {

class Grid;
class CellEditor;

// Opens the editor over the current cell. keyAscii 0..32 (control
// characters, space, and 32 for a click) opens it with the cell's text and
// the caret at the end; any other code opens it with that one character.
void GridEdit(Grid& grid, CellEditor& edt, int keyAscii);

// A key pressed in the editor (key code, shift state; the shift state is not
// consulted): Esc drops the edit, Enter writes it, the arrows write it and
// move the current cell by one within the data cells.
void EditKeyCode(Grid& grid, CellEditor& edt, int keycode, int shift);

// The grid's got-focus and leave-cell rule: a visible editor's text goes,
// exactly as typed, into the current cell, and the editor is hidden.
void WriteBackEdit(Grid& grid, CellEditor& edt);

// Ctrl+C, Ctrl+V and Ctrl+Z (control characters 3, 22, 26): copy, paste and
// undo of a paste. The grid's key-press opens no editor for these; the
// window that owns the grid handles them.
constexpr int KeyCopy = 3, KeyPaste = 22, KeyUndo = 26;
constexpr bool IsClipboardKey(int keyAscii) { return keyAscii == KeyCopy || keyAscii == KeyPaste || keyAscii == KeyUndo; }

// The window's handlers: grid key-press (the clipboard keys excepted) and
// click open the editor, got-focus and leave-cell write back, a scroll hides
// the editor without writing, the editor's keys go to EditKeyCode and its
// carriage return is dropped.
void ConnectCellEditing(Grid& grid, CellEditor& edt);

} // namespace valorin
