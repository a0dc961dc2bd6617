#include <QApplication>
#include <iostream>

#include "ui/MainWindow.h"
#include "ui/StartUp.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Valorin"));
    QApplication::setApplicationName(QStringLiteral("Valorin"));
    valorin::MainWindow w;
    valorin::StartMainWindow(w, QApplication::arguments().mid(1), std::cerr);
    return app.exec();
}
