/*
 * Maps a preparation index to a colour, a marker shape and a line pattern. It also paints one such
 * marker with a QPainter, so that marks drawn outside the chart match the chart's scatter markers.
 * StyleOf picks each part from three fixed tables by the index. DrawMark builds its polygon shapes
 * with regular.
 */
#include "report/render/FigureStyle.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace valorin::report {

namespace {

// Okabe & Ito (2008), "Color Universal Design": the eight colours without
// the yellow, which is too pale on white paper.
const QColor Palette[] = {
    QColor(0x00, 0x00, 0x00), // black
    QColor(0x00, 0x72, 0xB2), // blue
    QColor(0xD5, 0x5E, 0x00), // vermillion
    QColor(0x00, 0x9E, 0x73), // bluish green
    QColor(0xCC, 0x79, 0xA7), // reddish purple
    QColor(0xE6, 0x9F, 0x00), // orange
    QColor(0x56, 0xB4, 0xE9), // sky blue
};

const QScatterSeries::MarkerShape Shapes[] = {
    QScatterSeries::MarkerShapeCircle,   QScatterSeries::MarkerShapeRectangle,
    QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
    QScatterSeries::MarkerShapePentagon, QScatterSeries::MarkerShapeStar,
};

// Each pattern serves seven preparations in turn: indices 0 to 6 are solid, 7 to 13 dashed, and so
// on, back to solid at 28.
const Qt::PenStyle Lines[] = {Qt::SolidLine, Qt::DashLine, Qt::DashDotLine, Qt::DashDotDotLine};

// A regular polygon (or a star when inner > 0) of radius r around c, first
// vertex straight up.
QPolygonF regular(QPointF c, double r, int n, double inner = 0)
{
    QPolygonF poly;
    const int vertices = inner > 0 ? 2 * n : n;
    for (int i = 0; i < vertices; ++i) {
        // Qt's y axis points down, so the first angle, -π/2, puts vertex 0 above the centre; a
        // star's odd vertices sit at the inner radius.
        const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / vertices;
        const double rr = (inner > 0 && i % 2 == 1) ? inner : r;
        poly << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    return poly;
}

} // namespace

SeriesStyle StyleOf(int preparation)
{
    // A negative index gets the standard's style; index 8, for one, gives colour 1, shape 2 (the
    // triangle) and the dashed line.
    const int i = preparation < 0 ? 0 : preparation;
    return {Palette[i % 7], Shapes[i % 6], Lines[(i / 7) % 4]};
}

void DrawMark(QPainter& p, QPointF c, double size, const SeriesStyle& s, bool filled, double penWidth)
{
    p.save();
    p.setPen(QPen(s.colour, penWidth));
    p.setBrush(filled ? QBrush(s.colour) : QBrush(Qt::NoBrush));
    const double r = size / 2;
    switch (s.shape) {
    case QScatterSeries::MarkerShapeCircle:
        p.drawEllipse(c, r, r);
        break;
    case QScatterSeries::MarkerShapeRectangle:
        p.drawRect(QRectF(c.x() - r, c.y() - r, size, size));
        break;
    case QScatterSeries::MarkerShapeRotatedRectangle:
        // A square of radius r√2 stood on its corner has sides of 2r, the same as the upright
        // rectangle's.
        p.drawPolygon(regular(c, r * std::numbers::sqrt2, 4).translated(0, 0));
        break;
    case QScatterSeries::MarkerShapeTriangle:
        // The vertices reach 1.15r above c but only 0.575r below it, so the shift down by 0.2r
        // evens the triangle about c.
        p.drawPolygon(regular(c, r * 1.15, 3).translated(0, r * 0.2));
        break;
    case QScatterSeries::MarkerShapePentagon:
        p.drawPolygon(regular(c, r * 1.05, 5));
        break;
    case QScatterSeries::MarkerShapeStar:
        p.drawPolygon(regular(c, r * 1.2, 5, r * 0.5));
        break;
    }
    p.restore();
}

} // namespace valorin::report
