/*
 * Provides a frameless QLineEdit used as an in-place cell editor, which reports each key as
 * numeric codes before acting on it. keyDown gets the key code from KeyCode with the modifier bits
 * from ShiftState. pasteKey lets a listener take Ctrl+V, and keyPress gets the character code.
 * After that, the key is dropped, replaced or passed on to QLineEdit.
 */
#include "ui/toolkit/CellEditor.h"

#include <QKeyEvent>
#include <algorithm>

#include "ui/toolkit/Twips.h"

namespace valorin {

CellEditor::CellEditor(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
}

void CellEditor::SetSelStart(int pos)
{
    // Clamped, so a position past the text or below zero lands at its end or start.
    setCursorPosition(std::clamp(pos, 0, static_cast<int>(text().size())));
}

void CellEditor::Move(int left, int top, int width, int height)
{
    // Negative sizes become 0 before the twips conversion.
    setGeometry(TwipsRect(left, top, std::max(width, 0), std::max(height, 0)));
}

int CellEditor::KeyCode(int k)
{
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return k; // the same codes
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

int CellEditor::ShiftState(Qt::KeyboardModifiers m)
{
    // Shift is bit 1, Ctrl bit 2 and Alt bit 4; for example, Ctrl+Shift gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

void CellEditor::keyPressEvent(QKeyEvent* e)
{
    emit keyDown(KeyCode(e->key()), ShiftState(e->modifiers()));
    if (e->matches(QKeySequence::Paste)) {
        bool handled = false;
        emit pasteKey(handled);
        if (handled) {
            e->accept();
            return;
        }
    }
    const int key = e->key();
    // Enter, Backspace and Escape get fixed codes whatever their text; other keys without text,
    // such as arrows, give -1.
    int ascii = (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13
                : key == Qt::Key_Backspace                      ? 8
                : key == Qt::Key_Escape                         ? 27
                : e->text().isEmpty()                           ? -1
                                                                : e->text().at(0).unicode();
    if (ascii < 0) { // no character: caret keys and the like
        QLineEdit::keyPressEvent(e);
        return;
    }
    const int typed = ascii;
    emit keyPress(ascii);
    // If the code was changed during keyPress, 0 drops the key and any other value is inserted in
    // place of the typed character.
    if (ascii == 0) {
        e->accept();
        return;
    }
    if (ascii != typed) {
        insert(QString(QChar(static_cast<char16_t>(ascii))));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace valorin
