#pragma once
// The desktop program's command line: "valorin" starts with the main window;
// "valorin FILE" (as a file manager runs it for a .vld file) opens FILE once
// the main window is shown, exactly as "Load Data" of that file would. Any
// other argument list gives a one-line usage message and starts normally.
#include <QString>
#include <QStringList>
#include <ostream>

namespace valorin {

class MainWindow;

inline constexpr char StartUsage[] = "usage: valorin [FILE.vld]";

struct StartRequest {
    QString file; // the file to open; empty for none
    bool usage = false;
};

// The arguments after the program's name (Qt's own already taken out).
StartRequest ReadCommandLine(const QStringList& arguments);

// Shows the main window; then, from the event loop, opens the file that the
// arguments name. The usage message goes to err.
void StartMainWindow(MainWindow& w, const QStringList& arguments, std::ostream& err);

} // namespace valorin
