#pragma once
// CellEditor: the borderless single-line box laid over a grid cell. Before a
// key reaches the text it raises keyDown with the key's code (Enter 13,
// Esc 27, arrows 37-40, letters and digits as their capitals and digits,
// 0 for keys without a code) and the shift state (1 Shift, 2 Ctrl, 4 Alt);
// then, for a key that types a character, keyPress with the character's code,
// which a handler may change or set to 0 to drop the character. The paste key
// (Ctrl+V) raises pasteKey after keyDown; a handler that takes the paste
// over sets handled, and the box then pastes nothing itself.
#include <QLineEdit>

namespace valorin {

class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit CellEditor(QWidget* parent = nullptr);

    // The caret position in characters; past the end puts it at the end.
    void SetSelStart(int pos);
    // Places and sizes the box in its parent's coordinates, in twips.
    void Move(int left, int top, int width, int height);

    static int KeyCode(int qtKey);
    static int ShiftState(Qt::KeyboardModifiers m);

signals:
    void keyDown(int keyCode, int shift);
    void keyPress(int& keyAscii);
    void pasteKey(bool& handled);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace valorin
