#pragma once
// The report's two paper outputs: a PDF file and a printer. Both lay the
// report out with ReportPages, so they show the very pages of the report
// window. GUI thread only (Qt Charts).
#include <QLocale>
#include <QString>

#include "report/Report.h"
#include "report/render/ReportPages.h"

class QPrinter;

namespace valorin::report {

// Writes the report as a PDF at path on the options' paper. Selectable
// text, the figure as vectors; document title = the report's title (the
// data file's name), creator "Valorin <version>". Written safely: the pages
// go to a temporary file in the same folder, which is renamed over path only
// when complete; on failure nothing is left behind, an existing file at path
// is untouched, and `error` gets the reason (the system's words).
bool WriteReportPdf(const Report& report, const PageOptions& options, const QString& path, QString* error);

// Prints the report on a printer set up by the print dialog, on the
// printer's paper (not the options'); the dialog's page range is respected. False, with the reason, when
// the printer cannot be started.
bool PrintReport(const Report& report, const QLocale& locale, QPrinter& printer, QString* error);

} // namespace valorin::report
