#include <QFile>

#include "datafile/Sha256.h"
#include "datafile/VldFile.h"
#include "ui/CommandGuard.h"
#include "ui/MainWindow.h"

namespace valorin {

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

// "Load Data" / "&Open": close the results window and the editor (its page
// is committed), ask for a file, read it into the record (all of it or,
// when it is refused, nothing), write the count boxes, restore the rest.
void MainWindow::LoadAssayFile()
{
    RunCommand(this, QStringLiteral("Load Data"), [this] {
        closeResults();
        closeEditor(); // commits the page on show
        readAssayFile(Seams().OpenPath(this, dlgFile));
    });
}

// "valorin FILE": "Load Data" of FILE, the dialog's answer given.
void MainWindow::OpenAssayFile(const QString& path)
{
    RunCommand(this, QStringLiteral("Load Data"), [this, path] {
        closeResults();
        closeEditor();
        readAssayFile(path);
    });
}

void MainWindow::readAssayFile(const QString& path)
{
    FileName = path;
    if (FileName.isEmpty())
        return;
    std::string sha256; // of the very bytes the load reads
    const VldResult read = ReadVldFile(localPath(FileName), data(), &sha256);
    if (!read) {
        Seams().Message(this, QStringLiteral("Load Data"), QString::fromStdString(read.reason), MsgIcon::Warning);
        return;
    }
    rememberDataFile(false, sha256); // the record as the file gave it
    ParamForm form = readForm();
    ShowLoadedAssay(data(), form);
    applyForm(form);
}

// "Save Data" / "&Save...": close the editor (its page is committed),
// capture the parameters, ask for a file, write it. A failed write leaves
// the old file as it was and says why.
void MainWindow::SaveAssayFile()
{
    RunCommand(this, QStringLiteral("Save Data"), [this] {
        closeEditor(); // commits the page on show
        CaptureParams(readForm(), data());
        FileName = Seams().SavePath(this, dlgFile);
        if (FileName.isEmpty())
            return;
        const VldResult written = WriteVldFile(localPath(FileName), data());
        if (!written)
            Seams().Message(this, QStringLiteral("Save Data"), QString::fromStdString(written.reason),
                            MsgIcon::Warning);
        else
            rememberDataFile(true, Sha256OfFile(localPath(FileName)).value_or(std::string()));
    });
}

} // namespace valorin
