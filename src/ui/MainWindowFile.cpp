#include <QFile>

#include "datafile/VldFile.h"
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
    closeResults();
    closeEditor(); // commits the page on show
    FileName = Seams().OpenPath(this, dlgFile);
    if (FileName.isEmpty())
        return;
    const VldResult read = ReadVldFile(localPath(FileName), data());
    if (!read) {
        Seams().Message(this, QStringLiteral("Load Data"), QString::fromStdString(read.reason), MsgIcon::Warning);
        return;
    }
    rememberDataFile(false); // the record as the file gave it
    ParamForm form = readForm();
    ShowLoadedAssay(data(), form);
    applyForm(form);
}

// "Save Data" / "&Save...": close the editor (its page is committed),
// capture the parameters, ask for a file, write it. A failed write leaves
// the old file as it was and says why.
void MainWindow::SaveAssayFile()
{
    closeEditor(); // commits the page on show
    CaptureParams(readForm(), data());
    FileName = Seams().SavePath(this, dlgFile);
    if (FileName.isEmpty())
        return;
    const VldResult written = WriteVldFile(localPath(FileName), data());
    if (!written)
        Seams().Message(this, QStringLiteral("Save Data"), QString::fromStdString(written.reason), MsgIcon::Warning);
    else
        rememberDataFile(true);
}

} // namespace valorin
