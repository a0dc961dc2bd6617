#pragma once
// A test double for the seams: counts beeps, records messages and answers
// the file dialog with queued paths (empty = cancel). It can also fail once,
// as a command's step may: the next call named in throwOn ("Beep",
// "Message", "OpenPath" or "SavePath") throws std::bad_alloc instead.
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
