#pragma once
// The report set on pages: one layout for the report window, the PDF and
// the printer. Sections flow down the pages in the model's order; a table
// too wide for the page is split into column groups that repeat its first
// column, a table too long continues on the next page under its repeated
// header; the figure and its legend stay together. Every page carries a
// footer with the file name, the first 12 hex digits of the SHA-256,
// "page i of n" and the run's date.
//
// Coordinates are dots of 1/1200 inch from the paper's top-left corner; a
// device scales the painter from dots to its own resolution. Texts use fonts
// sized in dots (not points), so they come out the same size on the screen,
// in a PDF and on paper. Widget code (Qt Charts): GUI thread only.
#include <memory>
#include <vector>

#include <QLocale>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include "report/Report.h"

class QPainter;

namespace valorin::report {

struct PageOptions {
    QPageSize pageSize = QPageSize(QPageSize::A4);
    // The regional symbols: numbers are aligned on its decimal symbol and
    // the figure's axes are labelled with its symbols.
    QLocale locale = QLocale::c();
};

// The paper of a region: Letter where letter paper is the custom (the
// United States' measurement system, and Canada, Mexico, the Philippines,
// Chile, Colombia, Venezuela), A4 everywhere else.
QPageSize PageSizeFor(const QLocale& locale);

class ReportPages {
public:
    static constexpr double DotsPerInch = 1200;

    ReportPages(const Report& report, const PageOptions& options);
    ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    int count() const;
    QSizeF paperSize() const; // in dots
    const QPageSize& pageSize() const;

    // Paints page `index` (0-based) in dots with the paper's top-left corner
    // at the painter's origin; the background is left as it is.
    void paint(QPainter& p, int index) const;

    struct Page;
    struct Layout;

private:
    std::unique_ptr<Layout> layout_;
};

} // namespace valorin::report
