/*
 * Formats the run's local time with its UTC offset, and finds the login name from the environment
 * or, on Unix, from the password database.
 */
#include "report/render/RunStamp.h"

#include <QDateTime>

#if defined(Q_OS_UNIX)
#include <pwd.h>
#include <unistd.h>
#endif

namespace valorin::report {

std::string RunTimeNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    // The sign is handled separately, so an offset of -16200 seconds gives h 4, m 30 and "-04:30".
    const int h = std::abs(offset) / 3600, m = std::abs(offset) % 3600 / 60;
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(h, 2, 10, QLatin1Char('0'))
                             .arg(m, 2, 10, QLatin1Char('0'));
    return (now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + zone).toStdString();
}

std::string LoginName()
{
    // The first non-empty variable in this order wins.
    for (const char* var : {"USER", "USERNAME", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v.toStdString();
    }
#if defined(Q_OS_UNIX)
    // Used only when none of the variables is set: the entry of the effective user id.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return pw->pw_name;
#endif
    return {};
}

} // namespace valorin::report
