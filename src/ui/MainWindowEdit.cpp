#include "ui/CommandGuard.h"
#include "ui/MainWindow.h"
#include "ui/RawDataEditor.h"

namespace valorin {

// "Edit Data" / "&Edit": close the results window, capture the layout, open
// the editor on the standard's page.
void MainWindow::EditRawData()
{
    RunCommand(this, QStringLiteral("Edit Data"), [this] {
        closeResults();
        valorin::EditRawData(rawEditor_, readForm(), data(), this);
    });
}

void MainWindow::closeEditor()
{
    if (rawEditor_)
        rawEditor_->close();
    rawEditor_ = nullptr;
}

} // namespace valorin
