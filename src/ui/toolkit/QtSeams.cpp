/*
 * Implements UiSeams with Qt's message box, file dialogs, print dialog and beep. A static instance
 * is the default: Seams() returns whichever implementation is installed, and SetSeams(nullptr)
 * returns to the default. The open and save forms share the filter conversion and the last folder
 * kept in QSettings; that folder is updated only when a path is actually chosen.
 */
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "ui/toolkit/Seams.h"

namespace valorin {

namespace {

// "A|a|B|b" -> "A;;B": the description already names its patterns.
QString qtFilter(const QString& classic)
{
    // Parts alternate between description and pattern. A trailing part without a partner is
    // dropped, so "A|a|B" gives just "A".
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

// The open and save dialogs start in the folder of the last file either
// returned, kept in the application's settings.
const QString LastFolderKey = QStringLiteral("dialogs/lastFolder");

void startInLastFolder(QFileDialog& dlg)
{
    const QString folder = QSettings().value(LastFolderKey).toString();
    // A stored folder that no longer exists is ignored, and the dialog keeps its default folder.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dlg.setDirectory(folder);
}

QString chosenPath(QFileDialog& dlg)
{
    // On cancel or an empty selection, returns an empty path and leaves the settings alone.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    const QString path = dlg.selectedFiles().first();
    QSettings().setValue(LastFolderKey, QFileInfo(path).absolutePath());
    return path;
}

class QtSeams final : public UiSeams {
public:
    void Beep() override { QApplication::beep(); }

    void Message(QWidget* parent, const QString& title, const QString& text, MsgIcon icon) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        // Message lines are joined with carriage returns; the box breaks lines on "\n".
        QString lines = text;
        // Replaces CRLF first; otherwise each pair would become two line breaks.
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(lines);
        box.setStandardButtons(QMessageBox::Ok);
        // MsgIcon::None, like any value other than Warning and Information, shows no icon.
        box.setIcon(icon == MsgIcon::Warning ? QMessageBox::Warning
                    : icon == MsgIcon::Information ? QMessageBox::Information
                                                   : QMessageBox::NoIcon);
        box.exec();
    }

    QString OpenPath(QWidget* parent, const FileDialogSettings& s) override
    {
        QFileDialog dlg(parent);
        dlg.setObjectName(QStringLiteral("dlgFile"));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setNameFilter(qtFilter(s.filter));
        // The suffix is added when the typed name has none.
        dlg.setDefaultSuffix(s.defaultExt);
        startInLastFolder(dlg);
        return chosenPath(dlg);
    }

    QString SavePath(QWidget* parent, const FileDialogSettings& s) override
    {
        QFileDialog dlg(parent);
        dlg.setObjectName(QStringLiteral("dlgFile"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setNameFilter(qtFilter(s.filter));
        dlg.setDefaultSuffix(s.defaultExt); // overwrite confirmation is the save form's default
        startInLastFolder(dlg);
        // Preselects the proposed name, which may be a bare name or a path.
        if (!s.defaultName.isEmpty())
            dlg.selectFile(s.defaultName);
        return chosenPath(dlg);
    }

    bool HasPrinter() override { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

    bool PrintDialog(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dlg(&printer, parent);
        dlg.setObjectName(QStringLiteral("dlgPrint"));
        return dlg.exec() == QDialog::Accepted;
    }
};

QtSeams qtSeams;
// SetSeams stores the pointer without taking ownership, so an installed object must outlive its
// use.
UiSeams* current = &qtSeams;

} // namespace

UiSeams& Seams() { return *current; }
void SetSeams(UiSeams* seams) { current = seams ? seams : &qtSeams; }

} // namespace valorin
