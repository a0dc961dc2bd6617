#include "report/render/FigureChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QFont>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPen>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include "report/render/FigureStyle.h"

namespace valorin::report {

namespace {

// The scene is laid out at 300 units per inch, so that Qt Charts measures
// its texts at sizes where hinting plays no part; everything is sized in
// points and converted here.
constexpr double Unit = 300.0 / 72.0;

QFont chartFont(double pt, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(int(std::lround(pt * Unit)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "fi" drawn as one glyph would read back from the PDF as
    // one character, and a search for "Confidence" would miss it.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

QPen pen(const QColor& c, double pt, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(c, pt * Unit, style);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v)
    {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    bool valid() const { return lo <= hi; }
};

// A step of 1, 2, 2.5 or 5 times a power of ten giving about `ticks` ticks
// over span; the decimals its labels need.
double niceStep(double span, int ticks, int* decimals)
{
    const double raw = span / ticks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / mag;
    const double f = m < 1.5 ? 1 : m < 2.25 ? 2 : m < 3.5 ? 2.5 : m < 7.5 ? 5 : 10;
    const double step = f * mag;
    int d = std::max(0, -int(std::floor(std::log10(step) + 1e-9)));
    if (f == 2.5 && step < 10)
        ++d;
    *decimals = std::min(d, 12);
    return step;
}

// An axis over the range with a margin of 4 % each side, ticks on multiples
// of a nice step.
void setAxis(QValueAxis* axis, Range r)
{
    if (!r.valid()) {
        r.lo = 0;
        r.hi = 1;
    }
    double span = r.hi - r.lo;
    if (!(span > 0) || !std::isfinite(span)) {
        const double half = r.lo != 0 && std::isfinite(r.lo) ? std::abs(r.lo) * 0.1 : 1;
        r.lo -= half;
        r.hi += half;
        span = r.hi - r.lo;
    }
    if (!std::isfinite(span)) { // values near the double range: no ticks worth having
        axis->setRange(r.lo, r.hi);
        axis->setTickCount(2);
        axis->setLabelFormat(QStringLiteral("%.3g"));
        return;
    }
    const double lo = r.lo - 0.04 * span, hi = r.hi + 0.04 * span;
    int decimals = 0;
    const double step = niceStep(hi - lo, 6, &decimals);
    axis->setRange(lo, hi);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(std::ceil(lo / step) * step);
    axis->setTickInterval(step);
    axis->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QStringLiteral("f"));
}

void styleAxis(QValueAxis* axis, const std::string& title)
{
    axis->setTitleText(QString::fromStdString(title));
    axis->setTitleFont(chartFont(9));
    axis->setTitleBrush(QColor(0x22, 0x22, 0x22));
    axis->setLabelsFont(chartFont(8));
    axis->setLabelsColor(QColor(0x22, 0x22, 0x22));
    axis->setLinePen(pen(QColor(0x44, 0x44, 0x44), 0.6));
    axis->setGridLinePen(pen(QColor(0xE2, 0xE2, 0xE2), 0.4));
    axis->setMinorGridLineVisible(false);
    axis->setShadesVisible(false);
}

} // namespace

struct FigureChart::Scene {
    QGraphicsScene scene;
    QChart* chart = nullptr; // owned by the scene
};

FigureChart::FigureChart(const Figure& figure, QSizeF sizePt, const QLocale& locale)
    : scene_(std::make_unique<Scene>())
{
    // The finite points of every series, and the ranges they span.
    Range rx, ry;
    auto finite = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
        QList<QPointF> pts;
        pts.reserve(qsizetype(std::min(xs.size(), ys.size())));
        for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k)
            if (std::isfinite(xs[k]) && std::isfinite(ys[k])) {
                pts.append(QPointF(xs[k], ys[k]));
                rx.add(xs[k]);
                ry.add(ys[k]);
            }
        return pts;
    };
    const int n = int(figure.series.size());
    std::vector<QList<QPointF>> lines(n), responses(n), means(n);
    for (int i = 0; i < n; ++i) {
        const FigureSeries& fs = figure.series[i];
        if (fs.hasLine) {
            lines[i] = finite({fs.lineX0, fs.lineX1}, {fs.lineY0, fs.lineY1});
            if (lines[i].size() != 2)
                lines[i].clear();
        }
        responses[i] = finite(fs.px, fs.py);
        means[i] = finite(fs.mx, fs.my);
    }
    hasData_ = rx.valid() && ry.valid();

    // Thousands of marks: an index of the scene's items costs more to build
    // than the one render it would serve.
    scene_->scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    // A fixed scene rectangle: else the scene measures all its items after
    // every change to grow its own.
    const QRectF area(0, 0, sizePt.width() * Unit, sizePt.height() * Unit);
    scene_->scene.setSceneRect(area);
    auto* chart = new QChart;
    scene_->chart = chart;
    scene_->scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setLocalizeNumbers(true);
    chart->setLocale(locale);

    auto* ax = new QValueAxis;
    auto* ay = new QValueAxis;
    styleAxis(ax, figure.xTitle);
    styleAxis(ay, figure.yTitle);
    setAxis(ax, rx);
    setAxis(ay, ry);
    chart->addAxis(ax, Qt::AlignBottom);
    chart->addAxis(ay, Qt::AlignLeft);
    chart->setGeometry(area);
    chart->layout()->activate();

    // Each series joins the laid-out chart and gets its marks at once. A
    // scatter series makes its marks twice the first time (once more when
    // it learns its shape), and removing a mark the scene has not polished
    // yet searches the scene's list of every unpolished item: the scene's
    // queued polish is delivered after each series, so that list stays
    // short (it is the scene's own call; nothing else runs).
    auto attach = [&](QXYSeries* s, const QList<QPointF>& pts) {
        chart->addSeries(s);
        s->attachAxis(ax);
        s->attachAxis(ay);
        s->replace(pts);
        QCoreApplication::sendPostedEvents(&scene_->scene, QEvent::MetaCall);
    };
    // Drawn in this order: the lines under the responses under the means.
    for (int i = 0; i < n; ++i) {
        if (lines[i].isEmpty())
            continue;
        auto* line = new QLineSeries;
        line->setPen(pen(StyleOf(i).colour, 1.1, StyleOf(i).line));
        attach(line, lines[i]);
    }
    for (int i = 0; i < n; ++i) {
        auto* pts = new QScatterSeries;
        pts->setMarkerShape(StyleOf(i).shape);
        pts->setMarkerSize(4.2 * Unit);
        pts->setPen(pen(StyleOf(i).colour, 0.6));
        pts->setBrush(Qt::NoBrush);
        attach(pts, responses[i]);
    }
    for (int i = 0; i < n; ++i) {
        auto* m = new QScatterSeries;
        m->setMarkerShape(StyleOf(i).shape);
        m->setMarkerSize(7.0 * Unit);
        m->setPen(pen(Qt::white, 0.5));
        m->setBrush(StyleOf(i).colour);
        attach(m, means[i]);
    }
    chart->layout()->activate();
}

FigureChart::~FigureChart() = default;

void FigureChart::render(QPainter& p, const QRectF& target) const
{
    const QRectF source = scene_->chart->geometry();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    scene_->scene.render(&p, target, source, Qt::KeepAspectRatio);
    p.restore();
}

} // namespace valorin::report
