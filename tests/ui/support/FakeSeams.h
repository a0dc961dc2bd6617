#pragma once
// A test double for the seams: counts beeps, records messages and answers
// the file dialog with queued paths (empty = cancel).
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
};

} // namespace valorin
