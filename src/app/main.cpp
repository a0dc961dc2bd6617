/*
 * Ignores the file-size signal, names the application for Qt, passes the main window and the
 * arguments after the program name to the startup routine, then runs the event loop.
 */
#include <QApplication>
#include <iostream>

#include "datafile/VldFile.h"
#include "ui/MainWindow.h"
#include "ui/StartUp.h"

int main(int argc, char* argv[])
{
    valorin::IgnoreFileSizeSignal(); // a save past ulimit -f fails with a message
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Valorin"));
    QApplication::setApplicationName(QStringLiteral("Valorin"));
    valorin::MainWindow w;
    valorin::StartMainWindow(w, QApplication::arguments().mid(1), std::cerr);
    return app.exec();
}
