#pragma once
// A test double for the seams: counts beeps, records messages, answers
// the file dialog with queued paths (empty = cancel) and the print dialog
// with a set answer, after letting the test set up the printer (for
// example, to print into a PDF file).
#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/toolkit/Seams.h"

namespace valorin {

class FakeSeams final : public UiSeams {
public:
    struct Msg {
        QString title, text;
        MsgIcon icon;
    };
    int beeps = 0;
    QList<Msg> messages;
    QStringList openAnswers, saveAnswers;
    QList<FileDialogSettings> dialogs;
    bool printers = true;     // what HasPrinter answers
    bool printAnswer = false; // what the print dialog answers
    int printDialogs = 0;
    std::function<void(QPrinter&)> onPrintDialog;

    FakeSeams() { SetSeams(this); }
    ~FakeSeams() override { SetSeams(nullptr); }

    void Beep() override { ++beeps; }
    void Message(QWidget*, const QString& title, const QString& text, MsgIcon icon) override
    {
        messages.append({title, text, icon});
    }
    QString OpenPath(QWidget*, const FileDialogSettings& s) override
    {
        dialogs.append(s);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString SavePath(QWidget*, const FileDialogSettings& s) override
    {
        dialogs.append(s);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    bool HasPrinter() override { return printers; }
    bool PrintDialog(QWidget*, QPrinter& printer) override
    {
        ++printDialogs;
        if (onPrintDialog)
            onPrintDialog(printer);
        return printAnswer;
    }
};

} // namespace valorin
