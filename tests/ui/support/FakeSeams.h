#pragma once
// A test double for the seams: counts beeps, records messages, answers
// the file dialog with queued paths (empty = cancel) and the print dialog
// with a set answer, after letting the test set up the printer (for
// example, to print into a PDF file). It can also fail once, as a
// command's step may: the next call named in throwOn ("Beep", "Message",
// "OpenPath" or "SavePath") throws std::bad_alloc instead.
#include <functional>
#include <new>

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
    QString throwOn;
    bool printers = true;     // what HasPrinter answers
    bool printAnswer = false; // what the print dialog answers
    int printDialogs = 0;
    std::function<void(QPrinter&)> onPrintDialog;

    FakeSeams() { SetSeams(this); }
    ~FakeSeams() override { SetSeams(nullptr); }

    void Beep() override
    {
        failHere("Beep");
        ++beeps;
    }
    void Message(QWidget*, const QString& title, const QString& text, MsgIcon icon) override
    {
        failHere("Message");
        messages.append({title, text, icon});
    }
    QString OpenPath(QWidget*, const FileDialogSettings& s) override
    {
        failHere("OpenPath");
        dialogs.append(s);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString SavePath(QWidget*, const FileDialogSettings& s) override
    {
        failHere("SavePath");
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

private:
    void failHere(const char* call)
    {
        if (throwOn == QLatin1String(call)) {
            throwOn.clear();
            throw std::bad_alloc();
        }
    }
};

} // namespace valorin
