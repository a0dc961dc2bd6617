#pragma once
// Figure 1 as a Qt Charts chart in a scene of its own: each preparation's
// responses as small hollow marks, its dose means as larger filled marks and
// its fitted line, in the preparation's style (FigureStyle.h); axis titles
// from the model; no legend inside the plot (the page carries it below, so
// it never covers data). Rendered onto any painter as vectors.
// Qt Charts is widget code: build and render on the GUI thread only.
#include <memory>

#include <QLocale>
#include <QRectF>

#include "report/Report.h"

class QPainter;

namespace valorin::report {

class FigureChart {
public:
    // The chart laid out for a plot of `sizePt` points (fonts, pens and
    // marks are sized for print at that size); numbers on the axes in the
    // locale's symbols.
    FigureChart(const Figure& figure, QSizeF sizePt, const QLocale& locale);
    ~FigureChart();
    FigureChart(const FigureChart&) = delete;
    FigureChart& operator=(const FigureChart&) = delete;

    // Draws the whole chart into target (painter coordinates), keeping its
    // aspect ratio.
    void render(QPainter& p, const QRectF& target) const;

    // False when no response, mean or line is finite: the plot is empty.
    bool hasData() const { return hasData_; }

private:
    struct Scene;
    std::unique_ptr<Scene> scene_;
    bool hasData_ = false;
};

} // namespace valorin::report
