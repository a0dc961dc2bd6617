#include "ui/CommandGuard.h"

#include <exception>
#include <new>

#include "ui/toolkit/Seams.h"

namespace valorin {

namespace {

void Report(QWidget* parent, const QString& caption, const QString& what) noexcept
{
    try {
        Seams().Message(parent, caption,
                        QStringLiteral("\"%1\" stopped: %2. The program goes on with the assay as it is.")
                            .arg(caption, what),
                        MsgIcon::Warning);
    } catch (...) {
        // Not even the message could be shown (no memory left for it): the
        // command still ends here and the program goes on.
    }
}

} // namespace

void RunCommand(QWidget* parent, const QString& caption, const std::function<void()>& body) noexcept
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        Report(parent, caption, QStringLiteral("there is not enough memory"));
    } catch (const std::exception& e) {
        Report(parent, caption, QStringLiteral("an unexpected error (%1)").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Report(parent, caption, QStringLiteral("an unexpected error"));
    }
}

} // namespace valorin
