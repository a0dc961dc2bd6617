#include "ui/MainWindow.h"

namespace valorin {

// "Analyze" / "&Analyze".
void MainWindow::RunAnalysis()
{
    // Not built yet: the analysis run and the results window come later.
}

} // namespace valorin
