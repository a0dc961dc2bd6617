#include "ui/MainWindow.h"

namespace valorin {

// "Edit Data" / "&Edit".
void MainWindow::EditRawData()
{
    // Not built yet: opening the raw-data editor comes with the editor.
}

} // namespace valorin
