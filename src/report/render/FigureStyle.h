#pragma once
// How each preparation looks in Figure 1: a colour of the Okabe-Ito palette
// (safe for colour-blind readers), a marker shape and a line pattern, so
// that a grey print still separates the preparations. The standard comes
// first, in black. Seven colours and six shapes cycle independently, so the
// first 42 preparations all differ in their colour-and-shape pair.
#include <QColor>
#include <QPointF>
#include <QtCharts/QScatterSeries>

class QPainter;

namespace valorin::report {

struct SeriesStyle {
    QColor colour;
    QScatterSeries::MarkerShape shape = QScatterSeries::MarkerShapeCircle;
    Qt::PenStyle line = Qt::SolidLine;
};

SeriesStyle StyleOf(int preparation);

// Draws one mark of the style centred at c, `size` wide, as the chart draws
// its markers (for the legend): filled, or hollow with a pen of penWidth.
void DrawMark(QPainter& p, QPointF c, double size, const SeriesStyle& s, bool filled, double penWidth);

} // namespace valorin::report
