#include "ui/MainWindow.h"

namespace valorin {

// "Load Data" / "&Open".
void MainWindow::LoadAssayFile()
{
    // Not built yet: reading a .vld file comes with the data file.
}

// "Save Data" / "&Save...".
void MainWindow::SaveAssayFile()
{
    // Not built yet: writing a .vld file comes with the data file.
}

} // namespace valorin
