/*
 * Turns the argument list into a StartRequest and starts the main window from it; a named file is
 * opened only after the window is shown, from a zero-delay timer.
 */
#include "ui/StartUp.h"

#include <QPointer>
#include <QTimer>

#include "ui/MainWindow.h"

namespace valorin {

StartRequest ReadCommandLine(const QStringList& arguments)
{
    StartRequest r;
    if (arguments.isEmpty())
        return r;
    // Exactly one argument that is neither empty nor starts with '-' names a file; two arguments,
    // or '-h', only set usage.
    if (arguments.size() == 1 && !arguments[0].isEmpty() && !arguments[0].startsWith(QLatin1Char('-')))
        r.file = arguments[0];
    else
        r.usage = true;
    return r;
}

void StartMainWindow(MainWindow& w, const QStringList& arguments, std::ostream& err)
{
    const StartRequest r = ReadCommandLine(arguments);
    if (r.usage)
        err << StartUsage << std::endl;
    w.show();
    if (!r.file.isEmpty()) {
        // The QPointer lets the queued call skip the open if the window was destroyed before the
        // event loop ran it.
        QPointer<MainWindow> window(&w);
        QTimer::singleShot(0, &w, [window, file = r.file] {
            if (window)
                window->OpenAssayFile(file);
        });
    }
}

} // namespace valorin
