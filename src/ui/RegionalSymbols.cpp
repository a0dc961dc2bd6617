/*
 * Takes the default QLocale's decimal point and group separator as a DisplaySymbols pair.
 */
#include "ui/RegionalSymbols.h"

#include <QLocale>

namespace valorin {

DisplaySymbols RegionalSymbols()
{
    const QLocale loc;
    return DisplaySymbols{loc.decimalPoint().toStdString(), loc.groupSeparator().toStdString()};
}

} // namespace valorin
