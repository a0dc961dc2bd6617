#pragma once
// Everything modal or audible goes through this one interface: the message
// box, the file dialog, the print dialog and the beep. The program uses the Qt implementation;
// tests install a double that records the calls and answers them, so every
// command runs headless.
#include <QString>

class QPrinter;
class QWidget;

namespace valorin {

enum class MsgIcon { None, Information, Warning };

// The file dialog's settings, in the classic "Text|pattern|Text|pattern" form.
struct FileDialogSettings {
    QString filter;        // "Data files (*.vld)|*.vld|All files (*.*)|*.*"
    QString defaultExt;    // "vld"
    QString defaultName;   // the name (or path) the save form proposes; empty: none
};

class UiSeams {
public:
    virtual ~UiSeams() = default;
    // The system's short warning sound.
    virtual void Beep() = 0;
    // A modal message box with one OK button.
    virtual void Message(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) = 0;
    // The open form: existing files only. Empty on cancel.
    virtual QString OpenPath(QWidget* parent, const FileDialogSettings& s) = 0;
    // The save form: asks before overwriting an existing file. Empty on cancel.
    virtual QString SavePath(QWidget* parent, const FileDialogSettings& s) = 0;
    // Whether the system knows any printer.
    virtual bool HasPrinter() = 0;
    // The platform's print dialog on printer; true when the user chose to print.
    virtual bool PrintDialog(QWidget* parent, QPrinter& printer) = 0;
};

// The seams in force (the Qt implementation unless a test installed another).
UiSeams& Seams();
// Install a replacement (nullptr restores the Qt implementation).
void SetSeams(UiSeams* seams);

} // namespace valorin
