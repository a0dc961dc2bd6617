#include <QApplication>

#include "datafile/VldFile.h"
#include "ui/MainWindow.h"

int main(int argc, char* argv[])
{
    valorin::IgnoreFileSizeSignal(); // a save past ulimit -f fails with a message
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Valorin"));
    valorin::MainWindow w;
    w.show();
    return app.exec();
}
